"""The short effects: button clicks, memory-game chimes, popup swooshes, pops and jingles.

EFFECTS maps a resource path to a function returning the raw signal at synth.SR; the caller
normalises, fades and encodes it.
"""
import numpy as np

import synth as s
from synth import hz


def click():
    # A tiny wooden tap with a hint of pitch drop: soft, short, never sharp.
    tap = s.sequence([(0.0, s.marimba(hz("A5"), 0.16, 0.045, bend=2.0), 1.0),
                      (0.0, s.bubble(700, 1100, 0.05, 0.015), 0.25)])
    return s.lowpass(tap, 7000)


def select():
    return s.reverb(s.sequence([(0.0, s.bell(hz("C6"), 0.5, 0.25), 0.8),
                                (0.08, s.bell(hz("G6"), 0.55, 0.3), 1.0)]), mix=0.15, seconds=0.5)


def back():
    return s.reverb(s.sequence([(0.0, s.pluck(hz("G5"), 0.3, 0.15), 1.0),
                                (0.09, s.pluck(hz("C5"), 0.4, 0.2), 1.0)]), mix=0.12, seconds=0.4)


def error():
    # "Uh-oh": two round, low mallet notes that sag a little, gentle rather than alarming.
    a = s.partials(hz("E5"), 0.3, [1, 2, 3], [1, 0.3, 0.08], [0.14, 0.06, 0.03], att=0.006, bend=1.0)
    b = s.partials(hz("C5"), 0.45, [1, 2, 3], [1, 0.3, 0.08], [0.2, 0.08, 0.04], att=0.006, bend=1.5,
                   bend_time=0.1)
    return s.lowpass(s.sequence([(0.0, a, 1.0), (0.17, b, 1.0)]), 3500)


def swish():
    return s.swoosh(0.38, 500, 2600, 1100, seed=11, q=1.4)


def swish2():
    return s.swoosh(0.5, 350, 2100, 900, seed=12, q=1.1)


def match():
    notes = ["C6", "E6", "G6", "C7"]
    parts = [(0.07 * i, s.bell(hz(n), 0.7, 0.35), 0.8 + 0.05 * i) for i, n in enumerate(notes)]
    return s.reverb(s.sequence(parts), mix=0.18, seconds=0.7)


def not_match():
    # Softer and slower than the error: a sung "oh-oh" with a sigh at the end.
    a = s.partials(hz("G5"), 0.28, [1, 2, 3], [1, 0.2, 0.05], [0.2, 0.08, 0.04], att=0.015)
    b = s.partials(hz("D5"), 0.42, [1, 2, 3], [1, 0.2, 0.05], [0.25, 0.1, 0.05], att=0.015, bend=1.5,
                   bend_time=0.12)
    return s.lowpass(s.sequence([(0.0, a, 0.9), (0.2, b, 1.0)]), 3000)


def sparkle(start, count, seed, lo="C7", hi="G7"):
    """A few quiet, quick glockenspiel notes from a major-pentatonic set, chosen by the seed."""
    rng = np.random.default_rng(seed)
    choices = [n for n in ["C7", "D7", "E7", "G7", "A7", "C8"] if hz(lo) <= hz(n) <= hz(hi)]
    return [(start + 0.045 * i + 0.01 * rng.random(), s.glock(hz(rng.choice(choices)), 0.35, 0.18),
             0.18 + 0.08 * rng.random()) for i in range(count)]


def badge():
    arp = [(0.05 * i, s.glock(hz(n), 0.5, 0.3), 0.6) for i, n in enumerate(["C6", "E6", "G6", "C7", "E7"])]
    chord = [(0.25, s.bell(hz(n), 1.2, 0.7), 0.45) for n in ["C5", "E5", "G5", "C6"]]
    return s.reverb(s.sequence(arp + chord + sparkle(0.4, 6, seed=21)), mix=0.2, seconds=0.9)


def complete():
    steps = [(0.14 * i, s.pluck(hz(n), 0.5, 0.3), 0.8) for i, n in enumerate(["G5", "C6", "E6"])]
    chord = [(0.42, s.bell(hz(n), 1.3, 0.75), 0.5) for n in ["C5", "G5", "C6", "E6", "G6"]]
    return s.reverb(s.sequence(steps + chord + sparkle(0.5, 5, seed=22)), mix=0.2, seconds=0.9)


def star(level):
    pairs = {1: ("C6", "E6"), 2: ("E6", "G6"), 3: ("G6", "C7")}[level]
    parts = [(0.0, s.glock(hz(pairs[0]), 0.6, 0.35), 0.8), (0.09, s.glock(hz(pairs[1]), 0.8, 0.45), 1.0)]
    return s.reverb(s.sequence(parts + sparkle(0.2, 2 + level, seed=30 + level)), mix=0.2, seconds=0.7)


def scratch_selected():
    return s.reverb(s.sequence([(0.0, s.bubble(420, 1300, 0.1, 0.03), 0.9),
                                (0.07, s.bell(hz("E6"), 0.45, 0.25), 0.7)]), mix=0.15, seconds=0.5)


def scratch_completed():
    steps = [(0.1 * i, s.marimba(hz(n), 0.4, 0.2), 0.9) for i, n in enumerate(["C5", "E5", "G5"])]
    chord = [(0.32, s.bell(hz(n), 1.4, 0.8), 0.55) for n in ["C6", "E6", "G6", "C5"]]
    return s.reverb(s.sequence(steps + chord + sparkle(0.4, 7, seed=41)), mix=0.22, seconds=1.0)


def navigation():
    return s.reverb(s.sequence([(0.0, s.marimba(hz("D6"), 0.18, 0.07), 0.8),
                                (0.0, s.bubble(500, 900, 0.08, 0.025), 0.35)]), mix=0.1, seconds=0.3)


def pop(f0, f1, seed):
    rng = np.random.default_rng(seed)
    main = s.bubble(f0, f1, 0.11, 0.03)
    echo = s.bubble(f0 * 1.5, f1 * 1.4, 0.07, 0.015)
    return s.sequence([(0.0, main, 1.0), (0.035 + 0.01 * rng.random(), echo, 0.35)])


def jingle():
    # Splash tune: a four-note rise, a bright chord that rings out, a music-box sparkle on top.
    beat = 0.18
    rise = [(beat * i, s.pluck(hz(n), 0.6, 0.35), 0.75) for i, n in enumerate(["G5", "C6", "E6", "G6"])]
    chord_t = beat * 4
    chord = [(chord_t, s.bell(hz(n), 1.8, 1.0), g) for n, g in
             [("C5", 0.45), ("E5", 0.4), ("G5", 0.4), ("C6", 0.5), ("E6", 0.35)]]
    bass = [(0.0, s.pluck(hz("C3"), 0.7, 0.4), 0.5), (chord_t, s.pluck(hz("C3"), 1.6, 0.8), 0.6)]
    tips = [(chord_t + 0.05, s.glock(hz("C7"), 1.0, 0.6), 0.35),
            (chord_t + 0.2, s.glock(hz("G7"), 0.8, 0.45), 0.22)]
    out = s.sequence(rise + chord + bass + tips + sparkle(chord_t + 0.35, 5, seed=51))
    return s.reverb(out, mix=0.22, seconds=1.0, tail=0.4)


def domino():
    # Pieces tumbling apart: a quick cascade of wooden taps, falling in pitch.
    notes = ["E6", "C6", "A5", "G5", "E5", "D5", "C5"]
    rng = np.random.default_rng(61)
    parts = [(0.07 * i + 0.012 * rng.random(), s.marimba(hz(n), 0.25, 0.08), 0.9 - 0.05 * i)
             for i, n in enumerate(notes)]
    return s.reverb(s.sequence(parts), mix=0.12, seconds=0.4)


def piece_placed():
    return s.reverb(s.sequence([(0.0, s.marimba(hz("G4"), 0.2, 0.06), 0.8),
                                (0.05, s.bell(hz("G6"), 0.45, 0.25), 0.55)]), mix=0.15, seconds=0.4)


def completed():
    steps = [(0.12 * i, s.bell(hz(n), 0.6, 0.3), 0.8) for i, n in enumerate(["F5", "A5", "C6"])]
    chord = [(0.36, s.bell(hz(n), 1.3, 0.75), 0.5) for n in ["F5", "A5", "C6", "F6"]]
    return s.reverb(s.sequence(steps + chord + sparkle(0.45, 5, seed=71)), mix=0.2, seconds=0.9)


SND = "assets/sounds/"

# resource path -> (maker, peak dBFS, fade-out seconds)
EFFECTS = {
    SND + "click.mp3": (click, -3, 0.02),
    SND + "select.mp3": (select, -3, 0.05),
    SND + "back.mp3": (back, -3, 0.05),
    SND + "error.mp3": (error, -3, 0.05),
    SND + "swish.mp3": (swish, -3, 0.03),
    SND + "swish2.mp3": (swish2, -3, 0.03),
    "tamsel/popups/audio/swish2.mp3": (swish2, -3, 0.03),
    SND + "match.mp3": (match, -3, 0.1),
    SND + "not_match.mp3": (not_match, -3, 0.05),
    SND + "badge.mp3": (badge, -3, 0.15),
    SND + "complete.mp3": (complete, -3, 0.15),
    SND + "star_achieved1.mp3": (lambda: star(1), -3, 0.1),
    SND + "star_achieved2.mp3": (lambda: star(2), -3, 0.1),
    SND + "star_achieved3.mp3": (lambda: star(3), -3, 0.1),
    SND + "scratchSelected.mp3": (scratch_selected, -3, 0.05),
    SND + "scratchCompleted.mp3": (scratch_completed, -3, 0.15),
    SND + "navigation.mp3": (navigation, -3, 0.03),
    SND + "domino.mp3": (domino, -3, 0.05),
    SND + "piecePlaced.mp3": (piece_placed, -3, 0.05),
    SND + "completed.mp3": (completed, -3, 0.15),
    "assets/game/Particles/pop1.mp3": (lambda: pop(380, 1100, 81), -3, 0.02),
    "assets/game/Particles/pop2.mp3": (lambda: pop(560, 1600, 82), -3, 0.02),
    "assets/game/Particles/pop3.mp3": (lambda: pop(760, 2200, 83), -3, 0.02),
    "tamsel/sound/jingle.mp3": (jingle, -3, 0.3),
}
