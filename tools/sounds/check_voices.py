#!/usr/bin/python3
"""Listens to the spoken titles and calls of the scratch pictures with a speech recogniser and
prints how many it understood.

A rough listener, not a judge: pocketsphinx with its US English model hears each title among the
14 titles, and each call among the words of all calls. A title or call counts when the first
word the recogniser hears is its first word. The calls that end in a
synthesised noise (the car's horn, the train's whistle) are not scored, since the noise is not a
word. Usage:

    /usr/bin/python3 tools/sounds/check_voices.py [--verbose] [--levels DIR] [--min-titles N] [--min-calls N]

Needs sox and Debian's pocketsphinx and pocketsphinx-en-us. Exits non-zero when a score is below
its minimum (by default none is required)."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import voices  # noqa: E402

MODEL = "/usr/share/pocketsphinx/model/en-us"
RECOGNISER = "pocketsphinx_continuous"
# Call words that the model's dictionary lacks or spells out letter by letter.
OWN_WORDS = {"oink": "OY NG K", "mmm": "M", "baa": "B AA", "meow": "M IY AW"}
def dictionary(words):
    known = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for line in f:
            parts = line.split(maxsplit=1)
            if len(parts) == 2 and parts[0] in words and parts[0] not in known:
                known[parts[0]] = parts[1].strip()
    known.update({w: p for w, p in OWN_WORDS.items() if w in words})
    missing = sorted(set(words) - set(known))
    if missing:
        raise SystemExit(f"check_voices: no pronunciation for {', '.join(missing)}")
    return known


def recognise(wav, grammar, dict_path):
    result = subprocess.run([RECOGNISER, "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
                             "-jsgf", grammar, "-dict", dict_path, "-logfn", os.devnull],
                            check=True, capture_output=True, text=True)
    return result.stdout.split()


def score(items, words, tmp, name, verbose):
    """items: (label, mp3 path, expected word). Answers how many the recogniser got right: it
    hears any sequence of the words, and the first word it hears counts."""
    grammar = os.path.join(tmp, name + ".gram")
    with open(grammar, "w", encoding="utf-8") as f:
        f.write(f"#JSGF V1.0;\ngrammar {name};\npublic <{name}> = ( {' | '.join(sorted(words))} )+ ;\n")
    dict_path = os.path.join(tmp, name + ".dict")
    with open(dict_path, "w", encoding="utf-8") as f:
        for word, phones in sorted(dictionary(words).items()):
            f.write(f"{word} {phones}\n")
    right = 0
    for label, mp3, expected in items:
        wav = os.path.join(tmp, label + ".wav")
        # Half a second of silence around each sound, as a listener hears it in a quiet room; no
        # dither, so every run hears the same samples.
        subprocess.run(["sox", "-D", mp3, "-r", "16000", "-c", "1", "-b", "16", wav, "pad", "0.5", "0.5"], check=True)
        heard = recognise(wav, grammar, dict_path)
        ok = bool(heard) and heard[0] == expected
        right += ok
        if verbose:
            print(f"  {label:16s} want {expected:10s} heard {' '.join(heard) or '-':28s} {'ok' if ok else 'MISS'}")
    return right


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--verbose", action="store_true", help="print what was heard per file")
    parser.add_argument("--levels", default=os.path.join(ROOT, "resources", "assets", "game", "levels"),
                        help="the folder of the picture folders (default: the game's own)")
    parser.add_argument("--min-titles", type=int, default=0)
    parser.add_argument("--min-calls", type=int, default=0)
    args = parser.parse_args()
    for tool in (RECOGNISER, "sox"):
        if not shutil.which(tool):
            raise SystemExit(f"check_voices: '{tool}' is missing (apt-get install pocketsphinx "
                             "pocketsphinx-en-us sox)")
    pictures = json.load(open(os.path.join(ROOT, "tools", "content", "pictures.json")))["pictures"]
    base = args.levels
    titles = [(p["name"] + "-title", os.path.join(base, p["name"], f"voice_{p['name']}.mp3"),
               p["text"].lower()) for p in pictures]
    calls = [(p["name"] + "-call", os.path.join(base, p["name"], f"{p['name']}.mp3"),
              voices.spoken_word(p["call"].split()[0])) for p in pictures if p["name"] not in voices.EXTRAS]
    call_words = {voices.spoken_word(w) for p in pictures for w in p["call"].split()}
    with tempfile.TemporaryDirectory() as tmp:
        if args.verbose:
            print("titles:")
        t = score(titles, {w for _, _, w in titles}, tmp, "titles", args.verbose)
        if args.verbose:
            print("calls:")
        c = score(calls, call_words, tmp, "calls", args.verbose)
    print(f"titles {t}/{len(titles)}, calls {c}/{len(calls)}")
    if t < args.min_titles or c < args.min_calls:
        sys.exit(1)


if __name__ == "__main__":
    main()
