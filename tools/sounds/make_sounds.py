"""Regenerates every sound file of the game into resources/ and the proposed sound block.

Usage: /usr/bin/python3 tools/sounds/make_sounds.py [--only SUBSTRING]
Same inputs give the same files: all randomness is seeded and encoding is undithered.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep tools/sounds free of __pycache__
sys.path.insert(0, HERE)

import audio_io  # noqa: E402
import effects  # noqa: E402
import loops  # noqa: E402
import synth  # noqa: E402
import voices  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
RESOURCES = os.path.join(ROOT, "resources")
PICTURES = os.path.join(ROOT, "tools", "content", "pictures.json")
SOUND_BLOCK = os.path.join(ROOT, "tools", "content", "sound_block.json")

EFFECT_KBPS = 96
MUSIC_KBPS = 64
VOICE_KBPS = 64
MUSIC_PEAK_DB = -6.0    # under the effects and voices, which sit at -3 dBFS
SCRAPE_PEAK_DB = -6.0   # rubbing goes on for a while; keep it in the background

SFX_CATEGORIES = {
    "clicks": ["click", "error", "select", "back"],
    "effects": ["swish"],
    "memory": ["match", "not_match", "badge", "complete",
               "star_achieved1", "star_achieved2", "star_achieved3"],
}


def out(rel):
    return os.path.join(RESOURCES, rel)


def make_effects(wanted):
    for rel, (maker, peak, fade_out) in effects.EFFECTS.items():
        if wanted(rel):
            x = audio_io.finish(maker(), synth.SR, peak_db=peak, fade_out=fade_out, trim_db=-70)
            audio_io.write_mp3(out(rel), x, synth.SR, EFFECT_KBPS)
            yield rel


def make_scrapes(wanted):
    for rel, maker in (("engines/scratch/Swipe4.wav", loops.swipe_loop),
                       ("engines/scratch/spray.wav", loops.spray_loop)):
        if wanted(rel):
            x, sr = maker()
            audio_io.write_wav(out(rel), audio_io.normalise(x, SCRAPE_PEAK_DB), sr)
            yield rel


def make_music(wanted):
    for tune in loops.TUNES:
        if wanted(tune["file"]):
            x, sr = loops.render_tune(tune)
            audio_io.write_mp3(out(tune["file"]), audio_io.normalise(x, MUSIC_PEAK_DB), sr, MUSIC_KBPS)
            yield tune["file"]


def make_voices(wanted, pictures):
    for pic in pictures:
        name = pic["name"]
        if not name.replace("_", "").isalnum():
            raise ValueError(f"picture name {name!r} is not a plain folder name")
        base = f"assets/game/levels/{name}/"
        if pic.get("text") and wanted(base + f"voice_{name}.mp3"):
            x = audio_io.finish(voices.title(pic["text"]), voices.VOICE_SR, fade_out=0.08, trim_db=-45)
            audio_io.write_mp3(out(base + f"voice_{name}.mp3"), x, voices.VOICE_SR, VOICE_KBPS)
            yield base + f"voice_{name}.mp3"
        if pic.get("call") and wanted(base + f"{name}.mp3"):
            raw = voices.call_sound(name, pic["call"], voices.EXTRAS.get(name))
            x = audio_io.finish(raw, voices.VOICE_SR, fade_out=0.1, trim_db=-45)
            audio_io.write_mp3(out(base + f"{name}.mp3"), x, voices.VOICE_SR, VOICE_KBPS)
            yield base + f"{name}.mp3"


def sound_block():
    sfx = {"baseDir": "assets/sounds/"}
    for category, names in SFX_CATEGORIES.items():
        sfx[category] = {n: f"{n}.mp3" for n in names}
    music_dir = "assets/music/"
    background = [t["file"][len(music_dir):] for t in loops.TUNES]
    return {"sfx": sfx,
            "music": {"baseDir": music_dir, "background": background},
            "settings": {"recordedVoiceLanguages": ["en"]}}


def check_block(block):
    """Every file the block names must exist among the generated resources."""
    for category, names in block["sfx"].items():
        if category == "baseDir":
            continue
        for path in names.values():
            if not os.path.isfile(out(block["sfx"]["baseDir"] + path)):
                raise FileNotFoundError(f"{category}: {path} was not generated")
    for path in block["music"]["background"]:
        if not os.path.isfile(out(block["music"]["baseDir"] + path)):
            raise FileNotFoundError(f"music: {path} was not generated")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", help="make only the files whose path contains this text")
    args = parser.parse_args()
    wanted = (lambda rel: args.only in rel) if args.only else (lambda rel: True)
    with open(PICTURES, encoding="utf-8") as f:
        pictures = json.load(f)["pictures"]
    made = []
    for group in (make_effects(wanted), make_scrapes(wanted), make_music(wanted),
                  make_voices(wanted, pictures)):
        for rel in group:
            print("made", rel)
            made.append(rel)
    block = sound_block()
    if not args.only:
        check_block(block)
    with open(SOUND_BLOCK, "w", encoding="utf-8") as f:
        json.dump(block, f, indent=2)
        f.write("\n")
    print(f"{len(made)} files; sound block in {os.path.relpath(SOUND_BLOCK, ROOT)}")


if __name__ == "__main__":
    main()
