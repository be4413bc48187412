"""Spoken titles and playful calls of the scratch pictures, made with espeak-ng and sox."""
import os
import subprocess
import tempfile
from xml.sax.saxutils import escape

import numpy as np

import synth as s
from audio_io import read_wav, sox_process, write_wav

VOICE_SR = 22050
TITLE_VOICE = ["-v", "en-us+f3", "-p", "62", "-s", "130", "-a", "120"]
CALL_VOICE = ["-v", "en-us+f4", "-p", "78", "-s", "118", "-a", "120"]


def espeak(text, options, ssml=False):
    """Runs espeak-ng on the text (passed as an argument, never through a shell) -> samples."""
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        subprocess.run(["espeak-ng", *options, *(["-m"] if ssml else []), "-w", raw, "--", text],
                       check=True)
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
    """The picture's name, said clearly and warmly with a touch of room."""
    x = espeak(text, TITLE_VOICE)
    return polish(x, "highpass", "90", "lowpass", "7500", "equalizer", "2800", "1q", "2",
                  "pad", "0", "0.25", "reverb", "15", "50", "40", "100", "0", "-4")


def sing_song(call):
    """SSML that lifts every other word, so repeated calls bounce ("meow MEOW")."""
    words = call.split()
    lifted = []
    for i, word in enumerate(words):
        pitch = "+35%" if i % 2 else "+10%"
        lifted.append(f'<prosody pitch="{pitch}">{escape(word)}</prosody>')
    return "<speak>" + " ".join(lifted) + "</speak>"


def call_sound(call, extra=None):
    """The picture's call, higher and bouncier than the title, in a friendly reverb."""
    x = espeak(sing_song(call), CALL_VOICE, ssml=True)
    x = polish(x, "pitch", "220", "tempo", "-s", "0.95", "highpass", "110", "lowpass", "7500",
               "pad", "0", "0.35", "reverb", "35", "45", "55", "100", "10", "-3")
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
