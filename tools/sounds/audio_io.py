"""Finishing and file output: peak normalisation, click-free ends, WAV and MP3 writing."""
import os
import subprocess
import tempfile
import wave

import numpy as np


def finish(x, sr, peak_db=-3.0, fade_in=0.004, fade_out=0.03, trim_db=None):
    """Removes DC, optionally trims near-silent ends, fades both ends and sets the peak level.

    trim_db: when given, leading/trailing audio quieter than this (dB below the peak) is cut.
    """
    x = np.asarray(x, dtype=np.float64)
    x = x - np.mean(x)
    if trim_db is not None:
        level = np.max(np.abs(x)) * 10 ** (trim_db / 20)
        loud = np.nonzero(np.abs(x) > level)[0]
        if len(loud):
            pad = int(0.01 * sr)
            x = x[max(0, loud[0] - pad): loud[-1] + pad]
    n_in, n_out = int(fade_in * sr), int(fade_out * sr)
    if n_in:
        x[:n_in] *= np.sin(0.5 * np.pi * np.arange(n_in) / n_in) ** 2
    if n_out:
        x[-n_out:] *= np.cos(0.5 * np.pi * np.arange(1, n_out + 1) / n_out) ** 2
    return normalise(x, peak_db)


def normalise(x, peak_db):
    peak = np.max(np.abs(x))
    if peak <= 0:
        raise ValueError("silent signal")
    return x * (10 ** (peak_db / 20) / peak)


def write_wav(path, x, sr):
    """16-bit PCM mono; the samples must already lie within [-1, 1]."""
    if np.max(np.abs(x)) > 1.0:
        raise ValueError(f"{path}: samples out of range, would clip")
    pcm = np.round(x * 32767).astype("<i2")
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """-> (float samples in [-1, 1], sample rate); mono 16-bit files only."""
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected mono 16-bit PCM")
        sr = w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.astype(np.float64) / 32768.0, sr


def write_mp3(path, x, sr, kbps=96):
    """Constant-bit-rate mono MP3 through LAME.

    LAME writes its info frame with the encoder delay and padding, so decoders that honour
    it (mpg123, which SDL_mixer uses) play the exact samples: loops stay seamless and effects
    start without the leading gap.
    """
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, x, sr)
        subprocess.run(["lame", "--quiet", "--cbr", "-b", str(kbps), "-m", "m", "-q", "2",
                        "--noreplaygain", src, path], check=True)


def sox_process(src, dst, *effects):
    """Runs sox with an effects chain from one WAV file to another (16-bit, no dither)."""
    subprocess.run(["sox", "-D", "-V1", src, "-b", "16", dst, *effects], check=True)
