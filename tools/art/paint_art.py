#!/usr/bin/python3
"""Draws the painting modes' content: the pixel-painting levels (their data and thumbnails,
from the character maps below), the "pixel" entry of configuration/app.json, the colour
choosers' palette tamsel/material-colors.json, and their small images (swatch disc, outline,
random swatch, paint button, tick, close button).

Usage: /usr/bin/python3 tools/art/paint_art.py
"""
import colorsys
import json
import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RESOURCES = os.path.join(ROOT, "resources")
TRANSPARENT = "#00000000"

# --- Levels --------------------------------------------------------------------------------------
# Each level is a character map, one text per row; each character names a colour of its
# palette, "." a transparent pixel.

CAT = [
    "................",
    "..K..........K..",
    "..KK........KK..",
    "..KOK......KOK..",
    "..KOOKKKKKKOOK..",
    "..KOOOOOOOOOOK..",
    ".KOOWWOOOOWWOOK.",
    ".KOOWKOOOOWKOOK.",
    ".KOOOOOPPOOOOOK.",
    ".KOOOOOKKOOOOOK.",
    "..KOOOKOOKOOOK..",
    "...KOOOOOOOOK...",
    "....KKOOOOKK....",
    ".....KOOOOK.....",
    ".....KOKKOK.....",
    ".....KK..KK.....",
]
CAT_COLORS = {"K": "#2b2b2b", "O": "#f39c34", "W": "#ffffff", "P": "#f48fb1"}

FISH = [
    "BBBBBBBBBBBBBBBB",
    "BBBBBBBBBBBBLBBB",
    "BBBBBBYYYYBBBBBB",
    "BBBBBYYYYYYBBLBB",
    "BOBBYYYYYYKYBBBB",
    "BOOYYYYYYYYYYBBB",
    "BOOYYYYYYYYYYBBB",
    "BOBBYYYYYYYYBBBB",
    "BBBBBYYYYYYBBBBB",
    "BBBBBBYYYYBBBBBB",
    "GGBBBBBBBBBBBGGB",
    "GGGBBBBBBBGBGGGG",
]
FISH_COLORS = {"B": "#4aa3df", "L": "#bfe6ff", "Y": "#ffd23f", "K": "#2b2b2b", "O": "#ff7f2a", "G": "#3fae5a"}

HEART = [
    ".RR...RR.",
    "RRRR.RRRR",
    "RWRRRRRRR",
    "RRRRRRRRR",
    ".RRRRRRR.",
    "..RRRRR..",
    "...RRR...",
    "....R....",
]
HEART_COLORS = {"R": "#e8344e", "W": "#ffc9d2"}

HOUSE = [
    "SSSSSSSSSSSSSSSS",
    "SSSSSSSRRSSSSSSS",
    "SSSSSSRRRRSSCCSS",
    "SSSSSRRRRRRSCCSS",
    "SSSSRRRRRRRRCCSS",
    "SSSRRRRRRRRRRSSS",
    "SSRRRRRRRRRRRRSS",
    "SRRRRRRRRRRRRRRS",
    "SSWWWWWWWWWWWWSS",
    "SSWWBBWWWWBBWWSS",
    "SSWWBBWWWWBBWWSS",
    "SSWWWWWDDWWWWWSS",
    "SSWWWWWDDWWWWWSS",
    "SSWWWWWDDWWWWWSS",
    "GGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGG",
]
HOUSE_COLORS = {"S": "#9fd8ff", "R": "#d9463b", "C": "#7a4a2a", "W": "#fff1cf", "B": "#3d7fd6",
                "D": "#8b5a2b", "G": "#55b84a"}

TRAIN = [
    "SSSSSSSSSSSSSSSSSSSSSSSSWWSSSS",
    "SSSSSSSSSSSSSSSSSSSSSSSWWWWSSS",
    "SSSSSSSSSSSSSSSSSSSSSSSSWWSSSS",
    "SSSSSSSSSSSSSSSSSSSSSSSSKKSSSS",
    "SSSSSSSSSSSSSSSSRRRRRSSSKKSSSS",
    "SSYYYYYYYYYYSSSSRBBBRSSSKKSSSS",
    "SSYYYYYYYYYYSSSSRBBBRRRRRRRRSS",
    "SSYOOYYOOYYYSSSSRRRRRRRRRRRRRS",
    "SSYOOYYOOYYYSKKSRRRRRRRRRRRRRR",
    "SSYYYYYYYYYYKKKKRRRRRRRRRRRRRR",
    "SSSKKSSSSKKSSSSSSKKSSSKKSSKKSS",
    "SSKKKKSSKKKKSSSSKKKKSKKKKKKKKS",
    "GGGKKGGGGKKGGGGGGKKGGGKKGGKKGG",
    "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
]
TRAIN_COLORS = {"S": "#a8dcff", "W": "#eeeeee", "K": "#2b2b2b", "R": "#d63a3a", "B": "#3d7fd6",
                "Y": "#ffcf3f", "O": "#ff8a2a", "G": "#55b84a", "T": "#8b5a2b"}

LEVEL_DIR = "assets/pixel"
CATEGORIES = [
    ("Animals", [("cat", CAT, CAT_COLORS), ("fish", FISH, FISH_COLORS)]),
    ("Things", [("heart", HEART, HEART_COLORS), ("house", HOUSE, HOUSE_COLORS), ("train", TRAIN, TRAIN_COLORS)]),
]
THUMB_SIDE = 96  # units: the thumbnail's longer side


def colour_text(hex6):
    return hex6.lower() + "ff"


def level_data(rows, colours):
    """pixelToColor by column then row (both from 1, as texts) and colorToPixels in the order
    in which the colours first appear, row by row."""
    width = len(rows[0])
    assert all(len(r) == width for r in rows), "every row of a map has the same length"
    text = {ch: colour_text(c) for ch, c in colours.items()}
    text["."] = TRANSPARENT
    pixel_to_color = {str(x + 1): {str(y + 1): text[rows[y][x]] for y in range(len(rows))} for x in range(width)}
    color_to_pixels = {}
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            color_to_pixels.setdefault(text[ch], []).append([x + 1, y + 1])
    return {"pixelToColor": pixel_to_color, "colorToPixels": color_to_pixels}


def thumbnail(rows, colours, scale):
    width, height = len(rows[0]), len(rows)
    img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                h = colours[ch]
                img.putpixel((x, y), (int(h[1:3], 16), int(h[3:5], 16), int(h[5:7], 16), 255))
    cell = max(1, (THUMB_SIDE * scale) // max(width, height))
    return img.resize((width * cell, height * cell), Image.NEAREST)


def write_levels():
    entry = {"engineType": "pixel", "active": False, "categories": []}
    for category, levels in CATEGORIES:
        records = []
        for name, rows, colours in levels:
            folder = os.path.join(RESOURCES, LEVEL_DIR, category.lower())
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
                json.dump(level_data(rows, colours), f, separators=(",", ":"))
                f.write("\n")
            thumbnail(rows, colours, 1).save(os.path.join(folder, name + ".thumb.png"), optimize=True)
            thumbnail(rows, colours, 2).save(os.path.join(folder, name + ".thumb@2x.png"), optimize=True)
            records.append({"name": name, "path": f"{LEVEL_DIR}/{category.lower()}"})
        entry["categories"].append({"category": category, "levels": records})
    path = os.path.join(RESOURCES, "configuration", "app.json")
    with open(path, encoding="utf-8") as f:
        config = json.load(f)
    engines = [e for e in config["engines"] if e.get("engineType") != "pixel"]
    config["engines"] = engines + [entry]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(config, indent=2, ensure_ascii=False) + "\n")
    print(f"{sum(len(l) for _, l in CATEGORIES)} levels in {len(CATEGORIES)} categories")


# --- Palette -------------------------------------------------------------------------------------
# Our own families: a hue and a saturation each; the shades 50 ... 900 run from a pale tint to
# a deep tone, the accents A100 ... A700 are brighter and more saturated.

FAMILIES = [
    ("red", 2, 0.78), ("pink", 335, 0.72), ("purple", 285, 0.55), ("indigo", 232, 0.50),
    ("blue", 208, 0.80), ("cyan", 188, 0.85), ("green", 128, 0.48), ("lime", 70, 0.62),
    ("yellow", 50, 0.95), ("orange", 30, 0.95), ("brown", 20, 0.30),
]
SHADES = [(50, 0.95), (100, 0.89), (200, 0.80), (300, 0.70), (400, 0.62), (500, 0.54), (600, 0.48),
          (700, 0.41), (800, 0.34), (900, 0.26)]
ACCENTS = [("A100", 0.80), ("A200", 0.68), ("A400", 0.56), ("A700", 0.45)]


def hex_of(h, l, s):
    r, g, b = colorsys.hls_to_rgb(h / 360.0, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


def write_palette():
    palette = {}
    for name, hue, sat in FAMILIES:
        shades = {str(k): hex_of(hue, l, sat) for k, l in SHADES}
        if name != "brown":
            shades.update({k: hex_of(hue, l, min(1.0, sat + 0.2)) for k, l in ACCENTS})
        palette[name] = shades
    path = os.path.join(RESOURCES, "tamsel", "material-colors.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(palette, f, indent=2)
        f.write("\n")
    print(f"{len(palette)} colour families")


# --- Images --------------------------------------------------------------------------------------
K = 4  # drawn at K times the output size, then reduced


def canvas(size):
    return Image.new("RGBA", (size * K, size * K), (0, 0, 0, 0))


def disc(d, cx, cy, r, fill, outline=None, width=0):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill, outline=outline, width=width)


def draw_color(size):
    img = canvas(size)
    s = size * K
    disc(ImageDraw.Draw(img), s / 2, s / 2, 0.40 * s, (255, 255, 255, 255))
    return img


def draw_outline(size):
    img = canvas(size)
    s = size * K
    d = ImageDraw.Draw(img)
    disc(d, s / 2, s / 2 + 0.02 * s, 0.48 * s, (0, 0, 0, 70))
    disc(d, s / 2, s / 2, 0.47 * s, (255, 255, 255, 255), outline=(150, 150, 150, 255), width=max(1, int(0.025 * s)))
    return img


def draw_random(size):
    img = canvas(size)
    s = size * K
    d = ImageDraw.Draw(img)
    r = 0.40 * s
    for i in range(12):
        rgb = colorsys.hsv_to_rgb(i / 12.0, 0.85, 0.95)
        d.pieslice([s / 2 - r, s / 2 - r, s / 2 + r, s / 2 + r], i * 30 - 90, (i + 1) * 30 - 90,
                   fill=tuple(int(c * 255) for c in rgb) + (255,))
    disc(d, s / 2, s / 2, 0.16 * s, (255, 255, 255, 255))
    # A question mark of strokes: an arc and a dot.
    w = int(0.035 * s)
    d.arc([s / 2 - 0.07 * s, s / 2 - 0.11 * s, s / 2 + 0.07 * s, s / 2 + 0.03 * s], 180, 90, fill=(60, 60, 60, 255), width=w)
    d.line([s / 2, s / 2 + 0.03 * s, s / 2, s / 2 + 0.06 * s], fill=(60, 60, 60, 255), width=w)
    disc(d, s / 2, s / 2 + 0.10 * s, 0.022 * s, (60, 60, 60, 255))
    return img


def draw_paint(size):
    img = canvas(size)
    s = size * K
    d = ImageDraw.Draw(img)
    # A painter's palette: a wooden oval with a thumb hole and blobs of paint.
    d.ellipse([0.08 * s, 0.18 * s, 0.92 * s, 0.86 * s], fill=(90, 60, 35, 255))
    d.ellipse([0.11 * s, 0.21 * s, 0.89 * s, 0.83 * s], fill=(222, 178, 120, 255))
    disc(d, 0.62 * s, 0.66 * s, 0.07 * s, (0, 0, 0, 0))
    for (x, y), c in zip([(0.30, 0.38), (0.47, 0.31), (0.64, 0.36), (0.28, 0.58), (0.76, 0.52)],
                         [(229, 57, 53), (255, 202, 40), (67, 160, 71), (30, 136, 229), (142, 36, 170)]):
        disc(d, x * s, y * s, 0.075 * s, c + (255,), outline=(255, 255, 255, 200), width=int(0.012 * s))
    # The thumb hole goes right through.
    hole = Image.new("L", img.size, 255)
    ImageDraw.Draw(hole).ellipse([0.55 * s, 0.59 * s, 0.69 * s, 0.73 * s], fill=0)
    img.putalpha(Image.composite(img.getchannel("A"), Image.new("L", img.size, 0), hole))
    return img


def draw_tick(size):
    img = canvas(size)
    s = size * K
    d = ImageDraw.Draw(img)
    disc(d, s / 2, s / 2, 0.46 * s, (255, 255, 255, 255), outline=(46, 160, 67, 255), width=int(0.05 * s))
    pts = [(0.27 * s, 0.52 * s), (0.44 * s, 0.68 * s), (0.74 * s, 0.34 * s)]
    d.line(pts, fill=(46, 160, 67, 255), width=int(0.11 * s), joint="curve")
    for x, y in (pts[0], pts[2]):
        disc(d, x, y, 0.055 * s, (46, 160, 67, 255))
    return img


def draw_close(size):
    img = canvas(size)
    s = size * K
    d = ImageDraw.Draw(img)
    disc(d, s / 2, s / 2 + 0.03 * s, 0.46 * s, (0, 0, 0, 80))
    disc(d, s / 2, s / 2, 0.45 * s, (221, 64, 58, 255), outline=(255, 255, 255, 255), width=int(0.05 * s))
    a, w = 0.17 * s, int(0.09 * s)
    d.line([s / 2 - a, s / 2 - a, s / 2 + a, s / 2 + a], fill=(255, 255, 255, 255), width=w)
    d.line([s / 2 - a, s / 2 + a, s / 2 + a, s / 2 - a], fill=(255, 255, 255, 255), width=w)
    return img


IMAGES = [
    ("assets/color.png", draw_color, 64),
    ("assets/color_outline.png", draw_outline, 64),
    ("assets/color_random.png", draw_random, 64),
    ("assets/paint_outline.png", draw_paint, 64),
    ("assets/tick.png", draw_tick, 64),
    ("assets/close.png", draw_close, 64),
]


def write_images():
    for rel, draw, size in IMAGES:
        path = os.path.join(RESOURCES, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        stem, ext = os.path.splitext(path)
        for scale, out in ((1, path), (2, stem + "@2x" + ext)):
            # Each size drawn on its own, so neither is a blurred copy of the other.
            big = draw(size * scale)
            big.resize((size * scale, size * scale), Image.LANCZOS).save(out, optimize=True)
    print(f"{len(IMAGES)} images")


if __name__ == "__main__":
    write_levels()
    write_palette()
    write_images()
