#!/usr/bin/python3
"""Draws the puzzle modes' content: the tile puzzle's pictures (one 3:2 and one square picture
per category, the figures of the scratch game over their own backdrops, recomposed for these
shapes), the drop shadow of a lifted tile, the sliding-tile prototype's letter tiles and the
piece factory's mask, border and highlight. Writes the "tile" entry of configuration/app.json
(inactive: no menu reaches the tile puzzle) and leaves the rest of that file as it is.

Usage: /usr/bin/python3 tools/art/make_tile_art.py
"""
import json
import math
import os
import string
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import cairo  # noqa: E402
from PIL import Image, ImageDraw, ImageFilter  # noqa: E402

import farm  # noqa: E402
import output  # noqa: E402
import scenery  # noqa: E402
import things  # noqa: E402
import wild  # noqa: E402
from vec import DARK, col, darken, ink, lighten, paint, rrect  # noqa: E402

RES = os.path.join(ROOT, "resources")
PACKAGES = "assets/packages/"
BACKDROPS = ("farm", "pond", "savanna", "road", "rails", "sparkle_room")

# Category, then per picture: file, drawing, shape ("wide" 480 x 320 or "square" 320 x 320).
CATEGORIES = [
    ("animals", [("cat_wide.png", farm.cat, "wide"), ("frog_square.png", wild.frog, "square")]),
    ("vehicles", [("car_wide.png", things.car, "wide"), ("train_square.png", things.train, "square")]),
    ("fruit", [("banana_wide.png", things.banana, "wide"), ("apple_square.png", things.apple, "square")]),
]
SHAPES = {
    # size, backdrop scale and the top of the backdrop's window (picture units), figure scale
    # and where the figure's ground (y 440 of its own drawing) lands
    "wide": ((480, 320), 1.5, 150, 0.78, 308),
    "square": ((320, 320), 1.0, 130, 0.78, 310),
}


def recomposed(figure, shape):
    """The figure of a 320 x 480 drawing over its backdrop, on a canvas of another shape: the
    backdrop is scaled to cover the width and the figure drawn smaller so that it fits."""
    (w, h), bg_scale, bg_top, fig_scale, ground = SHAPES[shape]

    def draw(cv):
        ctx = cv.ctx
        base = ctx.get_matrix()
        ctx.save()
        ctx.scale(bg_scale, bg_scale)
        ctx.translate(0, -bg_top)
        backdrop = ctx.get_matrix()
        ctx.restore()
        saved = {name: getattr(scenery, name) for name in BACKDROPS}

        def under(real):
            def call(*args, **kwargs):
                ctx.save()
                ctx.set_matrix(backdrop)
                real(*args, **kwargs)
                ctx.restore()
            return call

        for name, real in saved.items():
            setattr(scenery, name, under(real))
        try:
            ctx.save()
            ctx.set_matrix(base)
            ctx.translate(w / 2 - 160 * fig_scale, ground - 440 * fig_scale)
            ctx.scale(fig_scale, fig_scale)
            figure(cv)
            ctx.restore()
        finally:
            for name, real in saved.items():
                setattr(scenery, name, real)
    return draw, w, h


def make_pictures():
    levels = []
    for category, pictures in CATEGORIES:
        records = []
        for file, figure, shape in pictures:
            draw, w, h = recomposed(figure, shape)
            output.save(RES, PACKAGES + category + "/" + file, draw, w, h)
            records.append({"image": file})
        levels.append({"name": category, "levels": records})
    return {"engineType": "tile", "active": False, "levels": levels}


def write_entry(entry):
    path = os.path.join(RES, "configuration", "app.json")
    with open(path, encoding="utf-8") as f:
        config = json.load(f)
    engines = [e for e in config["engines"] if e.get("engineType") != "tile"]
    # Before the painting entry, so that entries added at the end do not touch this one.
    at = next((i for i, e in enumerate(engines) if e.get("engineType") == "pixel"), len(engines))
    config["engines"] = engines[:at] + [entry] + engines[at:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(config, indent=2, ensure_ascii=False) + "\n")


def level_shadow(side):
    """A soft dark shadow filling the lower part of its square, for a lifted tile."""
    img = Image.new("L", (side, side), 0)
    k = side / 256
    ImageDraw.Draw(img).rounded_rectangle((18 * k, 40 * k, 238 * k, 244 * k), radius=18 * k, fill=120)
    img = img.filter(ImageFilter.GaussianBlur(9 * k))
    out = Image.new("RGBA", (side, side), (24, 14, 30, 0))
    out.putalpha(img)
    return out


# Letter tiles of the sliding prototype, a to r, 70 units: a rounded wooden block with its letter.
LETTERS = string.ascii_lowercase[:18]
TILE_COLOURS = ["#ff8a3d", "#3fb7ff", "#6fd13f", "#ff5fa2", "#b26bff", "#ffd21f"]


def letter_tile(index, letter):
    colour = col(TILE_COLOURS[index % len(TILE_COLOURS)])

    def draw(cv):
        paint(cv, rrect(4, 4, 62, 62, 12), colour, width=3)
        ctx = cv.ctx
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(40)
        ext = ctx.text_extents(letter.upper())
        x = 35 - ext.width / 2 - ext.x_bearing
        y = 35 - ext.height / 2 - ext.y_bearing
        ctx.move_to(x, y)
        ctx.text_path(letter.upper())
        ctx.set_line_width(5)
        ctx.set_source_rgb(*ink(colour))
        ctx.stroke_preserve()
        ctx.set_source_rgb(*lighten(colour, 0.85))
        ctx.fill()
    return draw


# The piece factory's jigsaw-like piece, 100 units: a square with a tab on the right and the
# bottom and a notch on the left and the top.
PIECE = 100


def piece_path(ctx, inset=0.0):
    s, r, m = PIECE, 13.0, 22.0
    lo, hi = m + inset, s - m - inset
    mid = s / 2
    ctx.new_path()
    ctx.move_to(lo, lo)
    ctx.line_to(mid - r, lo)
    ctx.arc_negative(mid, lo, r - inset, math.pi, 0)
    ctx.line_to(hi, lo)
    ctx.line_to(hi, mid - r)
    ctx.arc(hi, mid, r - inset if False else r + inset * 0, -math.pi / 2, math.pi / 2)
    ctx.line_to(hi, hi)
    ctx.line_to(mid + r, hi)
    ctx.arc(mid, hi, r, 0, math.pi)
    ctx.line_to(lo, hi)
    ctx.line_to(lo, mid + r)
    ctx.arc_negative(lo, mid, r, math.pi / 2, -math.pi / 2)
    ctx.close_path()


def piece_mask(cv):
    ctx = cv.ctx
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    piece_path(ctx)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def piece_border(cv):
    ctx = cv.ctx
    piece_path(ctx)
    ctx.set_line_width(4)
    ctx.set_source_rgba(*ink(col("#f3c27a")), 1)
    ctx.stroke_preserve()
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.stroke()


def piece_highlight(cv):
    ctx = cv.ctx
    for width, alpha in ((12, 0.15), (8, 0.3), (4, 0.7)):
        piece_path(ctx)
        ctx.set_line_width(width)
        ctx.set_source_rgba(1, 0.93, 0.55, alpha)
        ctx.stroke()


def main():
    write_entry(make_pictures())
    output.save_image(RES, "assets/images/level_shadow.png", level_shadow(512), 256, 256, quality=None)
    for i, letter in enumerate(LETTERS):
        output.save(RES, "assets/game/tiles/%s.png" % letter, letter_tile(i, letter), 70, 70)
    folder = "engines/piece_puzzle_engine/"
    output.save_mask(RES, folder + "mask.png", piece_mask, PIECE, PIECE)
    output.save(RES, folder + "base_piece.png", piece_border, PIECE, PIECE)
    output.save(RES, folder + "hili.png", piece_highlight, PIECE, PIECE)
    total = sum(os.path.getsize(p) for p in output.written)
    print("wrote %d files, %.1f KiB" % (len(output.written), total / 1024))


if __name__ == "__main__":
    main()
