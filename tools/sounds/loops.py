"""Seamless loops: the two rubbing sounds of the scratch game and the background tunes.

Every loop is built circularly (note tails, reverb and filtering wrap round to the start), so
the last sample flows straight into the first and no fade is needed at the seam.
"""
import numpy as np

import synth as s
from synth import hz

SCRAPE_SR = 22050


def scrape(seconds, strokes, lo, hi, seed, depth, tone_shift):
    """Soft rubbing: band-limited noise that swells once per stroke of the finger.

    Two noise layers with slightly different colour alternate, like a stroke forth and back.
    """
    sr = SCRAPE_SR
    n = int(seconds * sr)
    t = np.arange(n) / n
    a = s.spectral_filter(np.random.default_rng(seed).standard_normal(n), sr, lo=lo, hi=hi, tilt=-2)
    b = s.spectral_filter(np.random.default_rng(seed + 1).standard_normal(n), sr,
                          lo=lo * tone_shift, hi=hi * tone_shift, tilt=-2)
    a /= np.std(a)
    b /= np.std(b)
    stroke = 0.5 - 0.5 * np.cos(2 * np.pi * strokes * t)
    forth = 0.5 + 0.5 * np.cos(np.pi * strokes * t) ** 2
    env = (1 - depth) + depth * stroke ** 1.2
    return env * (forth * a + (1 - forth) * b), sr


def swipe_loop():
    return scrape(1.6, 4, 280, 2200, seed=101, depth=0.7, tone_shift=1.25)


def spray_loop():
    return scrape(1.2, 2, 700, 3200, seed=111, depth=0.35, tone_shift=1.15)


# --- background tunes ---------------------------------------------------------------------

def chord_notes(name, octave):
    """'C' -> [C, E, G] in the given octave; 'Am' minor; triads only."""
    minor = name.endswith("m")
    root = name[:-1] if minor else name
    base = hz(f"{root}{octave}")
    return [base, base * 2 ** ((3 if minor else 4) / 12), base * 2 ** (7 / 12)]


def parse_melody(text):
    """'E5:1 G5:.5 -:1' -> [(note or None for a rest, beats)]."""
    out = []
    for token in text.split():
        note, beats = token.split(":")
        out.append((None if note == "-" else note, float(beats)))
    return out


def render_tune(tune):
    """Builds one looping tune from a description dict (see TUNES)."""
    sr = s.SR
    beat = 60.0 / tune["bpm"]
    per_bar = tune["meter"]
    bars = tune["chords"]
    length = len(bars) * per_bar * beat
    mix = np.zeros(int(round(length * sr)))

    for i, bar in enumerate(bars):
        # A bar may hold one chord or two ("F/G": first half, second half).
        halves = bar.split("/")
        span = per_bar * beat / len(halves)
        for j, chord in enumerate(halves):
            start = i * per_bar * beat + j * span
            for f in chord_notes(chord, 4):
                s.place(mix, s.pad(f, span + 0.6, att=0.3, rel=0.6), start, gain=tune["pad"], wrap=True)
            root = chord_notes(chord, 2)[0]
            for k, step in enumerate(tune["bass"]):
                if step * beat < span:
                    f = root * (1.5 if k % 2 else 1.0)
                    s.place(mix, s.pluck(f, 1.0, 0.5, brightness=1.8), start + step * beat,
                            gain=tune["bass_gain"], wrap=True)
            if tune.get("arp"):
                notes = chord_notes(chord, 5)
                pattern = [0, 1, 2, 1]
                for k in range(int(span / (beat / 2))):
                    f = notes[pattern[k % 4]]
                    s.place(mix, s.marimba(f, 0.3, 0.12), start + k * beat / 2, gain=tune["arp"], wrap=True)

    t = 0.0
    for note, beats in parse_melody(tune["melody"]):
        if note:
            voice = {"bell": s.bell, "glock": s.glock, "pluck": s.pluck}[tune["lead"]]
            s.place(mix, voice(hz(note), max(0.6, beats * beat + 0.5), 0.6), t, gain=tune["lead_gain"],
                    wrap=True)
        t += beats * beat
    if abs(t - length) > 1e-6:
        raise ValueError(f"{tune['file']}: melody lasts {t / beat} beats, chords {length / beat}")

    total_beats = len(bars) * per_bar
    for k in range(total_beats):
        if k % per_bar in tune["kick"]:
            s.place(mix, s.kick(), k * beat, gain=tune["kick_gain"], wrap=True)
        if k % per_bar in tune.get("block", []):
            s.place(mix, s.woodblock(), k * beat, gain=tune["block_gain"], wrap=True)
    shaker = s.spectral_filter(s.noise(0.05, 5), sr, lo=4000, hi=9000) * np.exp(-s.times(0.05) / 0.012)
    for k in range(total_beats * 2):
        s.place(mix, shaker, k * beat / 2, gain=tune["shaker"] * (1.0 if k % 2 else 0.6), wrap=True)

    mix = s.spectral_filter(mix, sr, lo=40, hi=9000)
    return s.reverb(mix, sr, seconds=1.4, mix=0.2, circular=True), sr


TUNES = [
    {   # bright and bouncy, 19.2 s
        "file": "assets/music/sunny_meadow.mp3", "bpm": 100, "meter": 4,
        "chords": ["C", "G", "Am", "F", "C", "G", "F/G", "C"],
        "melody": "E5:1 G5:1 C6:1 G5:1  D5:1 G5:1 B5:2  C6:1 B5:.5 A5:.5 E5:2  F5:1 A5:1 C6:1 A5:1 "
                  "G5:1.5 E5:.5 C5:1 E5:1  D5:1 E5:1 D5:1 B4:1  A5:1 F5:1 G5:1 B5:1  C6:3 -:1",
        "lead": "bell", "lead_gain": 0.34, "pad": 0.05, "bass": [0, 2], "bass_gain": 0.3,
        "kick": [0, 2], "kick_gain": 0.35, "block": [1, 3], "block_gain": 0.06, "shaker": 0.025,
    },
    {   # bubbly marimba tune, 16.6 s
        "file": "assets/music/bubble_parade.mp3", "bpm": 116, "meter": 4,
        "chords": ["F", "Dm", "Bb", "C", "F", "Dm", "Gm/C", "F"],
        "melody": "A5:.5 C6:.5 A5:1 F5:2  D5:.5 F5:.5 A5:1 D6:2  D6:1 C6:1 Bb5:1 F5:1  E5:1 G5:1 C6:2 "
                  "A5:.5 C6:.5 F6:1 C6:2  A5:1 F5:1 D5:2  D5:1 G5:1 E5:1 G5:1  F5:3 -:1",
        "lead": "pluck", "lead_gain": 0.3, "pad": 0.04, "bass": [0, 2], "bass_gain": 0.28,
        "arp": 0.06, "kick": [0, 2], "kick_gain": 0.3, "block": [3], "block_gain": 0.05, "shaker": 0.03,
    },
    {   # gentle music-box waltz, 20 s
        "file": "assets/music/little_waltz.mp3", "bpm": 144, "meter": 3,
        "chords": ["G", "G", "Em", "Em", "C", "C", "D", "D", "G", "G", "Em", "Em", "C", "D", "G", "G"],
        "melody": "B5:2 D6:1  G6:3  E6:2 B5:1  G5:3  C6:2 E6:1  G6:2 E6:1  D6:3  A5:3 "
                  "B5:2 D6:1  G6:2 B6:1  A6:2 G6:1  E6:3  E6:2 C6:1  A5:2 F#5:1  G5:3  -:3",
        "lead": "glock", "lead_gain": 0.3, "pad": 0.045, "bass": [0], "bass_gain": 0.3,
        "kick": [0], "kick_gain": 0.22, "block": [], "block_gain": 0.0, "shaker": 0.018,
    },
]
