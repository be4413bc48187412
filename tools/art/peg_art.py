#!/usr/bin/python3
"""Draws the peg puzzles and the art of their menus.

Every peg puzzle is an animal of the picture set (plus a chicken and a rabbit drawn here) cut into
four to six pieces over a backdrop with trays of spots at its sides, packed as a sprite sheet with
the frame names by role ("background", "position_<n>", "shadow_<piece>-shadow", "piece_<piece>").
It also writes the level thumbnails, the completion glow, the category cards, the category card
layout and the buttons and dots of the paged menus.

Usage: /usr/bin/python3 tools/art/peg_art.py [--only puzzles|menus] [--layers DIR]
"""
import argparse
import json
import math
import os
import shutil
import sys

import numpy as np
from PIL import Image, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "sheets"))

import pack_sheet  # noqa: E402
import faces  # noqa: E402
import farm  # noqa: E402
import scenery  # noqa: E402
import wild  # noqa: E402
from vec import (Canvas, blob, ellipse, fill, glow, paint, paint_union, poly, rrect, stroke, tube,  # noqa: E402
                 col, darken, ink, lighten)

RESOURCES = os.path.join(ROOT, "resources")
CANVAS = (512, 384)   # units of a puzzle's canvas
SCALE = 2             # pixels per unit of the layer images
SPOT = (92, 112)      # a spot's size
ANIMAL_BOX = (116, 14, 396, 372)  # where the animal stands on the canvas
SHADOW = (0.86, 0.84, 0.88)       # light, so the hover tint shows on it
INK = (0.17, 0.12, 0.22)


# Two animals that the picture set lacks, drawn like the others on a 320 x 480 canvas.

def chicken(cv):
    white, red, yellow = "#fffaf0", "#ff4a4a", "#ffb52e"
    for x in (138, 182):
        tube(cv, [(x, 380), (x, 400), (x, 414), (x, 432)], 10, yellow)
        paint(cv, poly([(x - 20, 436), (x + 20, 436), (x, 424)], 4), yellow, width=2.6)
    paint(cv, poly([(222, 290), (290, 240), (300, 300), (250, 340)], 16), white, width=3.5)
    paint(cv, ellipse(160, 330, 90, 74), white, width=3.5)
    paint(cv, blob([(120, 310), (176, 300), (196, 336), (160, 370), (116, 350)]), "#f3e6cf", width=3)
    paint_union(cv, [ellipse(140, 136, 16, 20), ellipse(160, 126, 16, 22), ellipse(180, 136, 16, 20)], red,
                width=3, shade=0.2, gloss=0.3)
    paint(cv, ellipse(160, 200, 64, 66), white, width=3.5)
    paint(cv, poly([(146, 214), (174, 214), (160, 244)], 5), yellow, width=3)
    paint(cv, ellipse(160, 254, 10, 14), red, width=2.6)
    faces.eye(cv, 136, 192, 15, look=(0.1, 0.1))
    faces.eye(cv, 184, 192, 15, look=(0.1, 0.1))
    faces.cheeks(cv, 118, 202, 214, 11)


def rabbit(cv):
    fur, inner, belly = "#d9d4de", "#ffa9c0", "#ffffff"
    paint(cv, ellipse(240, 390, 26), belly, width=3)
    paint(cv, ellipse(160, 360, 78, 80), fur, width=3.5)
    paint(cv, ellipse(160, 376, 44, 52), belly, outline=False, shade=0.12, gloss=0)
    for x in (124, 196):
        paint(cv, ellipse(x, 432, 30, 14), fur, width=3)
    for side in (-1, 1):
        paint(cv, ellipse(160 + side * 34, 118, 22, 70, angle=side * 8), fur, width=3.4)
        paint(cv, ellipse(160 + side * 34, 122, 11, 54, angle=side * 8), inner, outline=False, shade=0.1, gloss=0)
    paint(cv, ellipse(160, 238, 80, 70), fur, width=3.5)
    paint(cv, ellipse(160, 268, 36, 24), belly, outline=False, shade=0.1, gloss=0)
    faces.eye(cv, 126, 226, 19, look=(0.1, 0.1), iris="#5a3a2a")
    faces.eye(cv, 194, 226, 19, look=(0.1, 0.1), iris="#5a3a2a")
    faces.cheeks(cv, 104, 216, 258, 13)
    faces.nose(cv, 160, 256, 8, "#ff7b9c")
    faces.cat_mouth(cv, 160, 264, 12)
    faces.whiskers(cv, 160, 264, 30, 30)


def wave(a, amount=5.0, period=13.0):
    return amount * np.sin(a / period)


# The cuts: (piece name, test on x, y in the animal's own 320 x 480 units); the first that holds
# takes the pixel, the last piece takes the rest.
def cuts(head_y, feet_y, tail_x=None, split_x=160, top=None):
    rules = []
    if top:
        rules.append(("ears", lambda x, y: y < top + wave(x)))
    rules.append(("head", lambda x, y: y < head_y + wave(x)))
    if tail_x is not None:
        rules.append(("tail", lambda x, y: x > tail_x + wave(y)))
    rules.append(("feet", lambda x, y: y > feet_y + wave(x)))
    rules.append(("front", lambda x, y: x < split_x + wave(y, 6, 16)))
    rules.append(("back", None))
    return rules


DUCK_CUTS = [
    ("crest", lambda x, y: y < 196 + wave(x)),
    ("face", lambda x, y: y < 286 + wave(x)),
    ("tail", lambda x, y: x > 228 + wave(y)),
    ("wing", lambda x, y: x < 112 + wave(y)),
    ("side", lambda x, y: x > 196 + wave(y)),
    ("body", None),
]

LEFT_SPOTS = [(6, 6), (6, 136), (6, 266)]
RIGHT_SPOTS = [(414, 6), (414, 136), (414, 266)]

# name: (drawing, backdrop, cuts, spots)
PUZZLES = {
    "cat": (farm.cat, "farm", cuts(290, 408, tail_x=222), LEFT_SPOTS + RIGHT_SPOTS),
    "horse": (wild.horse, "farm", cuts(304, 418, tail_x=212), LEFT_SPOTS + RIGHT_SPOTS),
    "chicken": (chicken, "farm", cuts(262, 392, tail_x=232), LEFT_SPOTS + RIGHT_SPOTS),
    "pig": (farm.pig, "farm", cuts(292, 404, tail_x=226), LEFT_SPOTS + RIGHT_SPOTS),
    "dog": (farm.dog, "farm", cuts(286, 408, tail_x=220), LEFT_SPOTS + RIGHT_SPOTS),
    "rabbit": (rabbit, "farm", cuts(296, 412, top=170), LEFT_SPOTS + RIGHT_SPOTS),
    "frog": (wild.frog, "pond", cuts(272, 384), LEFT_SPOTS + RIGHT_SPOTS),
    # Fewer spots than pieces: its pieces come in a few at a time.
    "duck": (wild.duck, "pond", DUCK_CUTS, [LEFT_SPOTS[0], LEFT_SPOTS[2], RIGHT_SPOTS[1]]),
}

CATEGORIES = {"animals": ("#ffb74d", "cat", "dog"), "pond": ("#4fc3f7", "frog", "duck")}
LEVEL_CATEGORIES = {"frog": ["animals", "pond"], "duck": ["pond"]}


class AnimalOnly:
    """Draws an animal of the picture set without its scenery and ground shadow."""

    def __init__(self):
        self.saved = []

    def __enter__(self):
        none = lambda *a, **k: None  # noqa: E731
        for module, name in ((scenery, "farm"), (scenery, "pond"), (farm, "drop_shadow"),
                             (wild, "drop_shadow"), (wild, "ripple")):
            self.saved.append((module, name, getattr(module, name)))
            setattr(module, name, none)
        return self

    def __exit__(self, *exc):
        for module, name, value in self.saved:
            setattr(module, name, value)


def draw_animal(draw, scale, transform=None, size=(320, 480)):
    cv = Canvas(size[0], size[1], scale)
    if transform:
        cv.ctx.translate(*transform[:2])
        cv.ctx.scale(transform[2], transform[2])
    with AnimalOnly():
        draw(cv)
    img = np.array(cv.image())
    # The translucent water and soft glows under some animals are not part of a piece.
    img[..., 3] = np.where(img[..., 3] < 110, 0, img[..., 3])
    return img


def animal_bounds(draw):
    a = draw_animal(draw, 1)[..., 3] > 0
    ys, xs = np.nonzero(a)
    return xs.min(), ys.min(), xs.max() + 1, ys.max() + 1


def animal_transform(draw):
    x0, y0, x1, y1 = animal_bounds(draw)
    bx0, by0, bx1, by1 = ANIMAL_BOX
    s = min((bx1 - bx0) / (x1 - x0), (by1 - by0) / (y1 - y0))
    tx = (bx0 + bx1) / 2 - s * (x0 + x1) / 2
    ty = by1 - s * y1
    return tx, ty, s


def backdrop(kind, spots):
    cv = Canvas(CANVAS[0], CANVAS[1], SCALE)
    ctx = cv.ctx
    ctx.save()
    # The picture set's 320 x 480 scenes, enlarged so their horizon crosses the canvas.
    ctx.translate(0, -250)
    ctx.scale(1.6, 1.6)
    (scenery.farm(cv, 13) if kind == "farm" else scenery.pond(cv, 5))
    ctx.restore()
    for x in (2, 410):
        paint(cv, rrect(x, 2, 100, 380, 18), "#fff6e6", outline="#c9a87a", width=3, shade=0.12, gloss=0)
    for x, y in spots:
        stroke(cv, rrect(x + 2, y + 2, SPOT[0] - 4, SPOT[1] - 4, 12), "#e3cfa8", 2.5)
    return cv.image()


def spot_layer(x, y):
    cv = Canvas(CANVAS[0], CANVAS[1], SCALE)
    fill(cv, rrect(x, y, SPOT[0], SPOT[1], 12), "#ffffff", 0.5)
    return cv.image()


def cut_labels(rules, transform, shape):
    h, w = shape
    tx, ty, s = transform
    py, px = np.mgrid[0:h, 0:w].astype(float)
    x = (px / SCALE - tx) / s
    y = (py / SCALE - ty) / s
    label = np.full(shape, len(rules) - 1)
    free = np.ones(shape, bool)
    for i, (_, test) in enumerate(rules[:-1]):
        hit = free & test(x, y)
        label[hit] = i
        free &= ~hit
    return label


def piece_images(animal, mask):
    """The piece (the animal's pixels inside mask, rimmed along the cut) and its shadow."""
    alpha = np.where(mask, animal[..., 3], 0).astype(np.uint8)
    inside = Image.fromarray(np.where(alpha > 0, 255, 0).astype(np.uint8)).filter(ImageFilter.MinFilter(5))
    rim = (alpha > 0) & (np.array(inside) == 0)
    piece = animal.copy()
    piece[..., 3] = alpha
    piece[rim, :3] = np.array(INK) * 255
    shadow = np.zeros_like(animal)
    shadow[..., :3] = np.array(SHADOW) * 255
    shadow[rim, :3] = np.array(darken(SHADOW, 0.35)) * 255
    shadow[..., 3] = np.where(alpha > 0, 230, 0)
    return Image.fromarray(piece), Image.fromarray(shadow)


def make_puzzle(name, layer_root):
    draw, kind, rules, spots = PUZZLES[name]
    transform = animal_transform(draw)
    animal = draw_animal(draw, SCALE, transform, CANVAS)
    labels = cut_labels(rules, transform, animal.shape[:2])
    folder = os.path.join(layer_root, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    names = []

    def put(layer, img):
        img.save(os.path.join(folder, layer + ".png"))
        names.append(layer)

    put("background", backdrop(kind, spots))
    for i, (x, y) in enumerate(spots, 1):
        put(f"position_{i}", spot_layer(x, y))
    for i, (piece, _) in enumerate(rules):
        mask = labels == i
        if not (mask & (animal[..., 3] > 0)).any():
            raise SystemExit(f"peg_art: the piece {piece} of {name} is empty")
        image, shadow = piece_images(animal, mask)
        put(f"shadow_{piece}-shadow", shadow)
        put(f"piece_{piece}", image)
    with open(os.path.join(folder, pack_sheet.LAYER_LIST), "w", encoding="utf-8") as f:
        f.write("\n".join(names) + "\n")
    out = os.path.join(RESOURCES, "assets", "puzzles", name)
    description = pack_sheet.pack_folder(folder, CANVAS, out, scale=SCALE)
    print(f"{out}.json: {len(description['sheet']['frames'])} frames, {len(rules)} pieces, {len(spots)} spots")


def save_pair(rel, big):
    """Writes an image drawn at 2x and its 1x half."""
    path = os.path.join(RESOURCES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    stem, ext = os.path.splitext(path)
    big.save(f"{stem}@2x{ext}", optimize=True)
    big.convert("RGBa").reduce(2).convert("RGBA").save(path, optimize=True)


def fitted_animal(draw, side):
    """The whole animal, without scenery, fitted into side x side pixels."""
    img = Image.fromarray(draw_animal(draw, 4))
    img = img.crop(img.getchannel("A").getbbox())
    f = side / max(img.size)
    return img.resize((max(1, round(img.width * f)), max(1, round(img.height * f))), Image.LANCZOS)


def make_thumbnail(name):
    side = 256
    out = Image.new("RGBA", (side, side))
    animal = fitted_animal(PUZZLES[name][0], side - 24)
    out.alpha_composite(animal, ((side - animal.width) // 2, (side - animal.height) // 2))
    save_pair(f"assets/levels/{name}.png", out)


def make_category_card(category):
    colour, first, second = CATEGORIES[category]
    w, h = 256, 384
    cv = Canvas(w // 2, h // 2, 2)
    paint(cv, rrect(4, 4, 120, 184, 18), colour, width=4)
    paint(cv, rrect(14, 14, 100, 164, 12), lighten(col(colour), 0.55), outline=False, shade=0.1, gloss=0)
    card = cv.image()
    for draw, (x, y, side) in ((PUZZLES[second][0], (96, 150, 150)), (PUZZLES[first][0], (24, 40, 170))):
        a = fitted_animal(draw, side)
        card.alpha_composite(a, (x + (side - a.width) // 2, y + (side - a.height) // 2))
    save_pair(f"assets/categories/{category}.png", card)


def make_glow():
    side = 1024
    cv = Canvas(side // 2, side // 2, 2)
    ctx = cv.ctx
    c = side / 4
    rays = 16
    for i in range(rays):
        a0 = 2 * math.pi * i / rays
        a1 = a0 + math.pi / rays
        ctx.new_path()
        ctx.move_to(c, c)
        ctx.arc(c, c, c, a0, a1)
        ctx.close_path()
        import cairo
        g = cairo.RadialGradient(c, c, 0, c, c, c)
        g.add_color_stop_rgba(0, 1, 0.97, 0.7, 0.95)
        g.add_color_stop_rgba(0.6, 1, 0.86, 0.3, 0.5)
        g.add_color_stop_rgba(1, 1, 0.8, 0.2, 0)
        ctx.set_source(g)
        ctx.fill()
    glow(cv, c, c, c * 0.55, "#fffbe0", 0.9)
    save_pair("assets/glow4.png", cv.image())


# The category card layout: its sheet and frames are fixed by the pages that read it.
CATEGORY_FRAMES = [
    ("100_background border", 1, 1, 482, 700, 16, 34),
    ("101_background", 485, 1, 470, 686, 21, 40),
    ("102_shine", 957, 1, 470, 686, 21, 40),
    ("103_text", 1429, 443, 330, 100, 94, 602),
    ("104_ImageStack", 1429, 1, 436, 440, 38, 126),
]


def make_category_layout():
    sheet = Canvas(1866, 702, 1)
    for name, x, y, w, h, _, _ in CATEGORY_FRAMES:
        if name == "100_background border":
            paint(sheet, rrect(x + 2, y + 2, w - 4, h - 4, 40), "#ffffff", outline="#8a7a9a", width=4, gloss=0)
        elif name == "101_background":
            fill(sheet, rrect(x, y, w, h, 34), "#f0f0f0")
        elif name == "102_shine":
            ctx = sheet.ctx
            import cairo
            g = cairo.LinearGradient(x, y, x, y + h * 0.5)
            g.add_color_stop_rgba(0, 1, 1, 1, 0.55)
            g.add_color_stop_rgba(1, 1, 1, 1, 0)
            ctx.new_path()
            rrect(x, y, w, h * 0.5, 34)(ctx)
            ctx.set_source(g)
            ctx.fill()
        elif name == "103_text":
            paint(sheet, rrect(x + 2, y + 2, w - 4, h - 4, 24), "#ffffff", outline="#8a7a9a", width=3, gloss=0)
        else:
            for k in range(3):
                paint(sheet, rrect(x + 20 + k * 12, y + 20 + k * 12, w - 76, h - 76, 20),
                      ("#ffe082", "#ffcc80", "#ffffff")[k], width=3, gloss=0)
    folder = os.path.join(RESOURCES, "tamsel", "components", "category")
    os.makedirs(folder, exist_ok=True)
    sheet.image().save(os.path.join(folder, "category.png"), optimize=True)
    frames = [{"x": x, "y": y, "width": w, "height": h, "sourceX": sx, "sourceY": sy,
               "sourceWidth": 512, "sourceHeight": 768} for _, x, y, w, h, sx, sy in CATEGORY_FRAMES]
    description = {"sheet": {"frames": frames, "sheetContentWidth": 1866, "sheetContentHeight": 702},
                   "frameIndex": {name: i for i, (name, *_) in enumerate(CATEGORY_FRAMES, 1)}}
    with open(os.path.join(folder, "category.json"), "w", encoding="utf-8") as f:
        json.dump(description, f, indent=2)
        f.write("\n")


def icon(kind, name):
    path = os.path.join(RESOURCES, "tamsel", "ui", "assets", kind, name + "@2x.png")
    return Image.open(path).convert("RGBA")


def plate_with(symbol):
    plate = icon("icon_bg", "blue").copy()
    plate.alpha_composite(symbol.resize(plate.size, Image.LANCZOS))
    return plate


def level_symbol(side):
    cv = Canvas(side // 2, side // 2, 2)
    cell = side / 2 * 0.6 / 3
    x0 = side / 2 * 0.2
    for r in range(3):
        for c in range(3):
            paint(cv, rrect(x0 + c * cell + 2, x0 + r * cell + 2, cell - 4, cell - 4, 5), "#ffffff",
                  outline="#27476e", width=2, gloss=0)
    return cv.image()


def dot(active):
    cv = Canvas(32, 32, 2)
    if active:
        paint(cv, ellipse(16, 16, 11), "#ffb300", outline="#ffffff", width=3)
    else:
        paint(cv, ellipse(16, 16, 9), "#b0a8b9", outline="#ffffff", width=2.5, gloss=0)
    return cv.image()


def make_menu_art():
    left = plate_with(icon("icon_fg", "arrow_left"))
    save_pair("assets/ui/arrow_left_button.png", left)
    save_pair("assets/ui/arrow_right_button.png", plate_with(icon("icon_fg", "arrow_left").transpose(Image.FLIP_LEFT_RIGHT)))
    save_pair("assets/ui/blue.png", icon("icon_bg", "blue"))
    save_pair("assets/ui/settings.png", icon("icon_fg", "settings"))
    save_pair("assets/ui/level.png", level_symbol(icon("icon_bg", "blue").width))
    save_pair("assets/ui/circle_active.png", dot(True))
    save_pair("assets/ui/circle_inactive.png", dot(False))


def write_peg_entry():
    """The "peg" entry of configuration/app.json (inactive: only the mode gallery opens it)."""
    path = os.path.join(RESOURCES, "configuration", "app.json")
    with open(path, encoding="utf-8") as f:
        config = json.load(f)
    levels = [{"name": name, "thumb": f"assets/levels/{name}.png", "type": "peg_pieces", "base": "puzzles",
               "categories": LEVEL_CATEGORIES.get(name, ["animals"])} for name in PUZZLES]
    categories = [{"name": name, "thumb": f"assets/categories/{name}.png", "color": colour}
                  for name, (colour, _, _) in CATEGORIES.items()]
    entry = {"engineType": "peg", "active": False, "levels": levels, "categories": categories}
    engines = config["engines"]
    at = next((i for i, e in enumerate(engines) if e.get("engineType") == "peg"), len(engines))
    engines[at:at + 1] = [entry]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(config, indent=2, ensure_ascii=False) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", default=os.path.join(ROOT, "out", "peg-layers"),
                        help="where the unpacked layer images are kept (default out/peg-layers)")
    parser.add_argument("--only", choices=("puzzles", "menus"), help="make one part only")
    args = parser.parse_args()
    if args.only in (None, "puzzles"):
        for name in PUZZLES:
            make_puzzle(name, args.layers)
            make_thumbnail(name)
        make_glow()
    if args.only in (None, "menus"):
        for category in CATEGORIES:
            make_category_card(category)
        make_category_layout()
        make_menu_art()
        write_peg_entry()


if __name__ == "__main__":
    main()
