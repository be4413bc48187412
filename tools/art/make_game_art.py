#!/usr/bin/python3
"""Draws every picture, figure and button of the scratch game into resources/.

Run from anywhere: /usr/bin/python3 tools/art/make_game_art.py [--only GROUP ...]
Groups: pictures, shows, splash, scene. Needs python3-cairo and python3-pil; pngquant and
optipng make the files smaller when they are installed."""
import argparse
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import backdrops  # noqa: E402
import farm  # noqa: E402
import output  # noqa: E402
import shows  # noqa: E402
import things  # noqa: E402
import ui_art  # noqa: E402
import wild  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RES = os.path.join(ROOT, "resources")
BLOCK = json.load(open(os.path.join(ROOT, "tools", "content", "images_block.json")))
IMAGES, NAMES = BLOCK["images"], BLOCK["files"]

PICTURE_W, PICTURE_H = 320, 480
THUMB = 200
# drawing and the top of the square that the thumbnail shows, in picture units
PICTURES = {
    "cat": (farm.cat, 94), "dog": (farm.dog, 104), "cow": (farm.cow, 92), "pig": (farm.pig, 104),
    "duck": (wild.duck, 110), "sheep": (wild.sheep, 110), "horse": (wild.horse, 80),
    "lion": (wild.lion, 100), "frog": (wild.frog, 110), "car": (things.car, 130),
    "train": (things.train, 62), "apple": (things.apple, 90), "banana": (things.banana, 72),
    "strawberry": (things.strawberry, 90),
}


def thumbnail(big, top):
    """A rounded card of the picture's middle square with a white rim and a soft shadow."""
    s = output.HIGH
    side = THUMB * s
    crop = big.crop((0, top * s, PICTURE_W * s, (top + PICTURE_W) * s))
    inset, rim, radius = 6 * s, 5 * s, 22 * s
    card_box = (inset, inset - 2 * s, side - inset, side - inset - 2 * s)
    card = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    shade = Image.new("L", (side, side), 0)
    ImageDraw.Draw(shade).rounded_rectangle((inset, inset + 2 * s, side - inset, side - inset + 2 * s),
                                            radius=radius, fill=110)
    shade = shade.filter(ImageFilter.GaussianBlur(3 * s))
    card.paste((30, 16, 40, 255), (0, 0), shade)
    frame = Image.new("L", (side, side), 0)
    ImageDraw.Draw(frame).rounded_rectangle(card_box, radius=radius, fill=255)
    card.paste((255, 255, 255, 255), (0, 0), frame)
    inner = (card_box[0] + rim, card_box[1] + rim, card_box[2] - rim, card_box[3] - rim)
    size = (inner[2] - inner[0], inner[3] - inner[1])
    hole = Image.new("L", (side, side), 0)
    ImageDraw.Draw(hole).rounded_rectangle(inner, radius=radius - rim, fill=255)
    placed = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    placed.paste(crop.resize(size, Image.LANCZOS), (inner[0], inner[1]))
    card.paste(placed, (0, 0), hole)
    ImageDraw.Draw(card).rounded_rectangle(card_box, radius=radius, outline=(60, 40, 70, 150), width=s)
    return card


FLASHCARD_IMAGE = "color.jpg"


def make_pictures(names):
    base = IMAGES["levelBase"]
    for name in names:
        if name not in PICTURES:
            raise SystemExit("no drawing for the picture %r" % name)
        draw, top = PICTURES[name]
        big = output.render(draw, PICTURE_W, PICTURE_H)
        folder = base + name + "/"
        output.save_image(RES, folder + IMAGES["level"], big, PICTURE_W, PICTURE_H)
        output.save_image(RES, folder + IMAGES["thumb"], thumbnail(big, top), THUMB, THUMB)
        # The flash cards show the same picture, opaque, from the same folder.
        output.save_image(RES, folder + FLASHCARD_IMAGE, big, PICTURE_W, PICTURE_H)


def make_shows(images):
    folder = NAMES["particles"]
    for name in sorted(images | {NAMES["burst"]}):
        if name not in shows.FIGURES:
            raise SystemExit("no drawing for the show image %r" % name)
        draw, size = shows.FIGURES[name]
        output.save(RES, folder + name, shows.scaled(draw, size), size, size)


def make_splash():
    s = NAMES["splash"]
    output.save(RES, s["background"], backdrops.splash_bg, 320, 568)
    output.save(RES, s["logo"], backdrops.logo, 240, 240)
    output.save(RES, s["lettering"], backdrops.lettering, 224, 76)


def make_scene():
    output.save(RES, NAMES["floor"], backdrops.floor, 360, 640)
    b = NAMES["buttons"]
    for role, colour, symbol in (("home", "#ff9a1a", ui_art.home_symbol),
                                 ("restart", "#3fc24a", ui_art.restart_symbol),
                                 ("effect", "#a45bff", ui_art.wand_symbol),
                                 ("previous", "#2f8cff", ui_art.arrow_symbol(-1)),
                                 ("next", "#2f8cff", ui_art.arrow_symbol(1))):
        output.save(RES, b[role], scaled(ui_art.square_button(colour, symbol), 40), 40, 40)
    output.save(RES, NAMES["selection"], ui_art.selection_overlay, 150, 100)
    s = NAMES["scratch"]
    output.save_image(RES, s["brush"], backdrops.brush(96), 48, 48, quality=None)
    output.save_image(RES, s["shadow"], backdrops.shadow(240, 360), 120, 180, quality=None)
    output.save(RES, s["spark"], shows.scaled(shows.spark, 32), 32, 32, quality=None)
    for kind, rel in s["patterns"].items():
        output.save(RES, rel, backdrops.pattern(kind), PICTURE_W, PICTURE_H)


def scaled(draw, size):
    return shows.scaled(draw, size)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--only", nargs="*", choices=["pictures", "shows", "splash", "scene"])
    args = parser.parse_args()
    groups = set(args.only or ["pictures", "shows", "splash", "scene"])
    content = json.load(open(os.path.join(ROOT, "tools", "content", "pictures.json")))
    if "pictures" in groups:
        make_pictures([p["name"] for p in content["pictures"]])
    if "shows" in groups:
        make_shows({img for imgs in content["shows"].values() for img in imgs})
    if "splash" in groups:
        make_splash()
    if "scene" in groups:
        make_scene()
    total = sum(os.path.getsize(p) for p in output.written)
    print("wrote %d files, %.1f KiB" % (len(output.written), total / 1024))


if __name__ == "__main__":
    main()
