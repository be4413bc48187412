"""Spoken titles and calls of the scratch pictures, made with Festival's HTS voice and sox."""
import os
import re
import subprocess
import tempfile

import numpy as np

import synth as s
from audio_io import read_wav, sox_process, write_wav

VOICE_SR = 22050
VOICE = "(voice_cmu_us_slt_arctic_hts)"
# Each call a little lower or higher than the voice (cents): big animals lower, small ones
# higher. Larger shifts blur the words.
CALL_PITCH = {"cat": 100, "cow": -400, "pig": -400, "duck": 100, "sheep": -200, "horse": -300,
              "lion": -500, "frog": 100}
# Calls as written for children, stretched letters and all, -> the word that is said.
STRETCHED = [(r"^mo+$", "moo"), (r"^ba+$", "baa"), (r"^ro+a+r$", "roar"), (r"^m+$", "mmm")]


def spoken_word(written):
    word = written.lower()
    for pattern, plain in STRETCHED:
        if re.match(pattern, word):
            return plain
    return word


def festival(text):
    """Festival's US English HTS voice says the text (handed over in a file, never through a
    shell) -> samples at VOICE_SR."""
    with tempfile.TemporaryDirectory() as tmp:
        source, raw = os.path.join(tmp, "text.txt"), os.path.join(tmp, "raw.wav")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        subprocess.run(["text2wave", "-eval", VOICE, "-o", raw, source], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return raw_to_samples(raw, tmp)


def raw_to_samples(raw, tmp, *effects):
    out = os.path.join(tmp, "fx.wav")
    sox_process(raw, out, "rate", str(VOICE_SR), *effects)
    x, sr = read_wav(out)
    if sr != VOICE_SR:
        raise ValueError(f"unexpected rate {sr}")
    return x


def polish(x, *effects):
    """Pushes samples through a sox effects chain and back."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src.wav")
        peak = np.max(np.abs(x))
        write_wav(src, x * (0.5 / peak), VOICE_SR)
        return raw_to_samples(src, tmp, *effects)


def title(text):
    """The picture's name, said plainly, with a touch of room."""
    x = festival(text + ".")
    return polish(x, "highpass", "90", "lowpass", "7500", "pad", "0", "0.2",
                  "reverb", "10", "50", "30", "100", "0", "-8")


def call_sound(name, call, extra=None):
    """The picture's call, said with a lively voice a little lower or higher than the title's;
    a call written with stretched letters ("moooooo") is said slower."""
    words = [spoken_word(w) for w in call.split()]
    x = festival(", ".join(words).capitalize() + "!")
    stretched = any(spoken_word(w) != w.lower() for w in call.split())
    x = polish(x, "pitch", str(CALL_PITCH.get(name, 0)), *(["tempo", "-s", "0.7"] if stretched else []),
               "highpass", "100", "lowpass", "7500", "pad", "0", "0.2",
               "reverb", "12", "45", "35", "100", "0", "-8")
    if extra:
        speech = x / np.max(np.abs(x))
        # Cut the speech's quiet reverb tail so the noise follows the words closely.
        loud = np.nonzero(np.abs(speech) > 0.02)[0]
        speech = speech[: loud[-1] + int(0.12 * VOICE_SR)]
        speech[-int(0.05 * VOICE_SR):] *= np.linspace(1, 0, int(0.05 * VOICE_SR))
        noise = extra()
        x = np.concatenate([speech, s.silence(0.05, VOICE_SR), noise / np.max(np.abs(noise)) * 0.8])
    return x


def horn():
    """Two soft toy-car beeps: a sweet major third, rounded by a low-pass."""
    sr = VOICE_SR
    beep = np.zeros(int(0.2 * sr))
    t = s.times(0.2, sr)
    for f, a in ((440.0, 1.0), (554.4, 0.8)):
        for n, g in ((1, 1.0), (2, 0.25), (3, 0.12)):
            beep += a * g * np.sin(2 * np.pi * f * n * t)
    beep *= s.attack(t, 0.015) * s.release(t, 0.2, 0.04)
    out = s.sequence([(0.0, beep, 1.0), (0.28, beep, 1.0)], sr)
    return s.lowpass(out, 2500, sr)


def whistle():
    """A toy steam whistle: three soft sines with vibrato and a breath of air."""
    sr = VOICE_SR
    dur = 0.8
    t = s.times(dur, sr)
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t)
    out = np.zeros_like(t)
    for f, a in ((587.3, 1.0), (740.0, 0.7), (880.0, 0.6)):
        out += a * np.sin(2 * np.pi * np.cumsum(f * vib) / sr)
    air = s.spectral_filter(s.noise(dur, 91, sr), sr, lo=1500, hi=4000)
    out += 0.08 * air / np.max(np.abs(air)) * out.max()
    return out * s.attack(t, 0.06) * s.release(t, dur, 0.2)


# Pictures whose call gets a synthesised noise after the spoken words.
EXTRAS = {"car": horn, "train": whistle}
