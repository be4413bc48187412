"""Small additive synthesiser for the game's sounds: soft instruments, noise shaping, reverb.

Every function returns a mono float64 numpy array at the given sample rate. Randomness always
comes from a seed, so a run produces the same samples every time.
"""
import numpy as np

SR = 44100
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(note):
    """'A4' -> 440.0; accepts sharps ('F#5') and flats ('Bb3')."""
    name, rest = note[0], note[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + NOTE_INDEX[name] + shift
    return 440.0 * 2 ** ((midi - 69) / 12)


def times(dur, sr=SR):
    return np.arange(int(round(dur * sr))) / sr


def attack(t, seconds):
    """Raised-sine ramp from 0 to 1 over `seconds`, so notes never start with a click."""
    if seconds <= 0:
        return np.ones_like(t)
    x = np.clip(t / seconds, 0.0, 1.0)
    return np.sin(0.5 * np.pi * x) ** 2


def release(t, dur, seconds):
    """Raised-sine ramp from 1 to 0 over the last `seconds` of `dur`."""
    x = np.clip((dur - t) / seconds, 0.0, 1.0)
    return np.sin(0.5 * np.pi * x) ** 2


def partials(freq, dur, ratios, amps, decays, att=0.003, sr=SR, bend=0.0, bend_time=0.05):
    """Sum of decaying sine partials; `bend` glides the pitch in semitones over `bend_time`."""
    t = times(dur, sr)
    out = np.zeros_like(t)
    glide = 2 ** ((bend * np.exp(-t / bend_time)) / 12) if bend else 1.0
    for ratio, amp, decay in zip(ratios, amps, decays):
        f = freq * ratio
        if f >= 0.45 * sr:
            continue
        phase = 2 * np.pi * np.cumsum(f * glide * np.ones_like(t)) / sr
        out += amp * np.sin(phase) * np.exp(-t / decay)
    return out * attack(t, att) * release(t, dur, min(0.02, dur / 4))


def bell(freq, dur=1.2, decay=0.9, sr=SR):
    """Soft celesta-like bell: almost harmonic, upper partials die quickly."""
    ratios = [1.0, 2.0, 3.0, 4.2]
    return partials(freq, dur, ratios, [1.0, 0.28, 0.08, 0.04],
                    [decay, decay / 2.5, decay / 5, decay / 8], att=0.002, sr=sr)


def glock(freq, dur=1.0, decay=0.6, sr=SR):
    """Glockenspiel chime with its bright inharmonic partials kept low."""
    ratios = [1.0, 2.76, 5.4, 8.93]
    return partials(freq, dur, ratios, [1.0, 0.22, 0.07, 0.025],
                    [decay, decay / 3, decay / 6, decay / 10], att=0.0015, sr=sr)


def marimba(freq, dur=0.5, decay=0.25, sr=SR, bend=0.0):
    """Warm wooden mallet note."""
    return partials(freq, dur, [1.0, 3.93, 9.2], [1.0, 0.12, 0.025],
                    [decay, decay / 4, decay / 10], att=0.002, sr=sr, bend=bend)


def pluck(freq, dur=0.8, decay=0.45, sr=SR, brightness=1.3):
    """Harp-like pluck: harmonic series whose upper harmonics fade first."""
    n = np.arange(1, 9)
    amps = 1.0 / n ** brightness * np.abs(np.sin(np.pi * n * 0.23))
    return partials(freq, dur, n, amps / amps[0], decay / n ** 0.8, att=0.003, sr=sr)


def pad(freq, dur, att=0.25, rel=0.5, sr=SR):
    """Gentle sustained tone: two slightly detuned sines and a faint octave, slow swells."""
    t = times(dur, sr)
    vib = 1 + 0.002 * np.sin(2 * np.pi * 4.5 * t)
    out = np.zeros_like(t)
    for detune, amp in ((1.0, 0.5), (1.004, 0.4), (2.0, 0.12)):
        out += amp * np.sin(2 * np.pi * np.cumsum(freq * detune * vib) / sr)
    return out * attack(t, att) * release(t, dur, rel)


def sweep(f0, f1, dur, sr=SR):
    """Phase-continuous exponential sine sweep from f0 to f1 Hz."""
    t = times(dur, sr)
    f = f0 * (f1 / f0) ** (t / dur)
    return np.sin(2 * np.pi * np.cumsum(f) / sr)


def bubble(f0, f1, dur=0.12, decay=0.035, sr=SR):
    """Bubbly pop: a sine whose pitch shoots upward while it dies away."""
    t = times(dur, sr)
    return sweep(f0, f1, dur, sr) * np.exp(-t / decay) * attack(t, 0.002) * release(t, dur, 0.01)


def kick(dur=0.3, sr=SR):
    """Soft round kick drum: low sine dropping in pitch."""
    t = times(dur, sr)
    return sweep(130, 45, dur, sr) * np.exp(-t / 0.09) * attack(t, 0.002) * release(t, dur, 0.05)


def woodblock(freq=950.0, dur=0.08, sr=SR):
    return partials(freq, dur, [1.0, 1.58], [1.0, 0.3], [0.018, 0.01], att=0.001, sr=sr)


def spectral_filter(x, sr, lo=None, hi=None, order=2, tilt=0.0):
    """Smooth band-pass by scaling the spectrum; circular, so periodic input stays periodic.

    lo/hi are corner frequencies in Hz (None: open); `tilt` dB per octave above 100 Hz.
    """
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / sr)
    gain = np.ones_like(f)
    if hi:
        gain /= np.sqrt(1 + (f / hi) ** (2 * order))
    if lo:
        with np.errstate(divide="ignore"):
            gain /= np.sqrt(1 + (lo / np.maximum(f, 1e-9)) ** (2 * order))
    if tilt:
        gain *= (np.maximum(f, 100) / 100) ** (tilt / 6.02)
    return np.fft.irfft(spectrum * gain, len(x))


def lowpass(x, cutoff, sr=SR, pad_s=0.05):
    """Non-circular low-pass (pads first so the tail does not wrap onto the start)."""
    n = int(pad_s * sr)
    y = spectral_filter(np.concatenate([x, np.zeros(n)]), sr, hi=cutoff)
    return y[: len(x)]


def noise(dur, seed, sr=SR):
    return np.random.default_rng(seed).standard_normal(int(round(dur * sr)))


def swoosh(dur, f_start, f_peak, f_end, seed, q=1.2, sr=SR):
    """Air moving past: white noise through a band-pass whose centre glides up and back down."""
    x = noise(dur, seed, sr)
    t = times(dur, sr)
    half = dur * 0.45
    centre = np.where(t < half,
                      f_start * (f_peak / f_start) ** (t / half),
                      f_peak * (f_end / f_peak) ** ((t - half) / (dur - half)))
    # Chamberlin state-variable filter; its coefficients follow the moving centre.
    out = np.empty_like(x)
    low = band = 0.0
    damp = 1.0 / q
    fc = 2 * np.sin(np.pi * np.minimum(centre, sr / 6) / sr)
    for i in range(len(x)):
        high = x[i] - low - damp * band
        band += fc[i] * high
        low += fc[i] * band
        out[i] = band
    env = np.sin(np.pi * np.clip(t / dur, 0, 1)) ** 1.6
    return lowpass(out * env, 4000, sr)


def reverb(x, sr=SR, seconds=1.0, mix=0.2, seed=7, circular=False, tail=None):
    """Room ambience by convolving with a decaying noise burst.

    circular=True keeps a loop seamless (tails wrap to the start); otherwise `tail` seconds
    (default: `seconds`) are appended so the echo can die away.
    """
    n_ir = int(seconds * sr)
    t = np.arange(n_ir) / sr
    ir = np.random.default_rng(seed).standard_normal(n_ir) * np.exp(-6.9 * t / seconds)
    ir = lowpass(ir, 4500, sr) * attack(t, 0.01)
    ir /= np.sqrt(np.sum(ir ** 2))
    if circular:
        n = len(x)
        kernel = np.zeros(n)
        kernel[: min(n, n_ir)] = ir[: min(n, n_ir)]
        wet = np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(kernel), n)
        dry = x
    else:
        extra = int((seconds if tail is None else tail) * sr)
        dry = np.concatenate([x, np.zeros(extra)])
        size = len(dry) + n_ir
        wet = np.fft.irfft(np.fft.rfft(dry, size) * np.fft.rfft(ir, size), size)[: len(dry)]
    wet *= np.max(np.abs(dry)) / max(np.max(np.abs(wet)), 1e-12)
    return (1 - mix) * dry + mix * wet


def place(buffer, sig, start_s, sr=SR, gain=1.0, wrap=False):
    """Adds `sig` into `buffer` at `start_s`; with wrap, overflow continues at the start."""
    i = int(round(start_s * sr))
    n = len(buffer)
    if wrap:
        idx = (i + np.arange(len(sig))) % n
        np.add.at(buffer, idx, gain * sig)
    else:
        end = min(n, i + len(sig))
        buffer[i:end] += gain * sig[: end - i]
    return buffer


def silence(dur, sr=SR):
    return np.zeros(int(round(dur * sr)))


def sequence(parts, sr=SR):
    """Mixes (start seconds, signal, gain) triples into one buffer just long enough."""
    length = max(int(round(s * sr)) + len(sig) for s, sig, _ in parts)
    out = np.zeros(length)
    for start, sig, gain in parts:
        place(out, sig, start, sr, gain)
    return out
