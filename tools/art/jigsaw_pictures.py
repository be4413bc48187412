#!/usr/bin/env python3
"""Draws the jigsaw's content: the bundled package's landscape level pictures (1500 x 1000
pixels, the size every jigsaw cut is given in) with their thumbnails and the package
background, and the jigsaw board's own background picture.

    /usr/bin/python3 tools/art/jigsaw_pictures.py

Each level is a wide scene (sky, hills, meadow or water) with two of the game's figures standing
in it, drawn on a canvas of 480 x 320 units with the same shapes as the scratch pictures. The
drawings are seeded, so a second run writes the same files. Writes under resources/:

    assets/packages/pellomar_base/levels/<name>.jpg        1500 x 1000 level picture
    assets/packages/pellomar_base/levels/<name>_thumb.png   240 x 160 thumbnail, rounded, white rim
    assets/packages/pellomar_base/background.jpg            960 x 960 the package's background
    engines/jigsaw_puzzle_engine/puzzleBackground2.jpg      960 x 960 the board's background (a table)

The pictures need no "@2x" twins: the board draws them scaled down from 1500 x 1000.
"""
import contextlib
import os
import random

from PIL import Image, ImageDraw, ImageFilter

import farm
import scenery
import things
import wild
from vec import Canvas, col, custom, darken, ellipse, fill, lighten, line, linear, paint, rrect

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
PACKAGE = os.path.join(ROOT, "assets", "packages", "pellomar_base")
BOARD = os.path.join(ROOT, "engines", "jigsaw_puzzle_engine")
UW, UH = 480, 320            # canvas units
SCALE = 1500 / UW            # pixels per unit: 1500 x 1000
FIGURE = 0.62                # a figure's 320 x 480 drawing on the wide canvas


@contextlib.contextmanager
def wide():
    """The scenery helpers fill the module's W x H: make it the wide canvas while they draw."""
    saved = scenery.W, scenery.H
    scenery.W, scenery.H = UW, UH
    try:
        yield
    finally:
        scenery.W, scenery.H = saved


@contextlib.contextmanager
def no_backdrop():
    """Each figure paints its own portrait scene first; on the wide canvas the level has one."""
    names = ("farm", "pond", "savanna", "road", "rails", "sparkle_room")
    saved = {n: getattr(scenery, n) for n in names}
    for n in names:
        setattr(scenery, n, lambda *a, **k: None)
    try:
        yield
    finally:
        for n, fn in saved.items():
            setattr(scenery, n, fn)


def figure(cv, draw, x, bottom=UH - 6, s=FIGURE):
    """Draws a figure made for the 320 x 480 pictures with its drawing's centre line at x."""
    ctx = cv.ctx
    ctx.save()
    ctx.translate(x, bottom - 462 * s)
    ctx.scale(s, s)
    ctx.translate(-160, 0)
    with no_backdrop():
        draw(cv)
    ctx.restore()


def farm_scene(cv):
    rng = random.Random(101)
    with wide():
        scenery.sky(cv, "#3fb7ff")
        scenery.sun(cv, 410, 58, 30)
        for x, y, s in ((90, 60, 1.0), (250, 44, 0.8), (330, 100, 0.6)):
            scenery.cloud(cv, x, y, s)
        scenery.hill(cv, 150, 24, "#a6e36a", phase=0.6, waves=2.4)
        scenery.hill(cv, 176, 18, "#8bd24f", phase=2.2, waves=1.8)
        scenery.fence(cv, 150, end=UW + 6)
        scenery.meadow(cv, 200, "#72d43f")
        scenery.hill(cv, 200, 8, "#72d43f", phase=1.0, waves=3.0, outline=False)
        scenery.sprinkle(cv, rng, (8, 212, UW - 8, UH - 8), 26)
    figure(cv, farm.cow, 130)
    figure(cv, farm.cat, 352)


def pond_scene(cv):
    rng = random.Random(202)
    with wide():
        scenery.sky(cv, "#45c0ff")
        scenery.sun(cv, 64, 58, 26)
        scenery.cloud(cv, 300, 58, 0.9)
        scenery.cloud(cv, 190, 104, 0.6)
        scenery.hill(cv, 150, 24, "#9fe060", phase=2.6, waves=2.0)
        scenery.meadow(cv, 176, "#6fd13f")
        scenery.hill(cv, 176, 8, "#6fd13f", phase=0.4, waves=3.0, outline=False)
        paint(cv, ellipse(240, 276, 300, 88), "#3ec6f0", outline="#1f7fb0", width=3, shade=0.25, gloss=0.2)
        for x, y, w in ((90, 252, 34), (200, 292, 42), (330, 262, 30), (410, 300, 24)):
            line(cv, [(x - w / 2, y), (x + w / 2, y)], "#bff0ff", 2.4)
        for x, y, s in ((30, 236, 1.0), (460, 250, 1.1), (250, 312, 0.8)):
            scenery.lily_pad(cv, x, y, s)
        for x in (14, 28, 452, 466):
            scenery.reed(cv, x, 214, rng.uniform(0.9, 1.2))
        scenery.sprinkle(cv, rng, (8, 182, UW - 8, 200), 10)
    figure(cv, wild.duck, 140)
    figure(cv, wild.frog, 345)


def savanna_scene(cv):
    rng = random.Random(303)
    with wide():
        linear(cv, (0, 0, UW, UH), [(0, "#ff9a3c"), (0.45, "#ffd66b"), (1, "#ffe9a6")])
        scenery.sun(cv, 240, 64, 32, color="#fff06b")
        scenery.cloud(cv, 80, 56, 0.8, "#fff6e0")
        scenery.cloud(cv, 400, 72, 0.7, "#fff6e0")
        scenery.hill(cv, 160, 18, "#f2b64b", phase=1.4, waves=2.0)
        for x, y, s in ((30, 176, 0.8), (250, 168, 0.55), (455, 180, 0.75)):
            scenery.acacia(cv, x, y, s)
        scenery.meadow(cv, 190, "#f5c542")
        scenery.hill(cv, 190, 8, "#f5c542", phase=0.2, waves=3.4, outline=False)
        for _ in range(22):
            scenery.grass_tuft(cv, rng.uniform(10, UW - 10), rng.uniform(204, UH - 6), rng.uniform(0.8, 1.3), "#d9a21f")
    figure(cv, wild.lion, 128)
    figure(cv, wild.horse, 350)


def road_scene(cv):
    rng = random.Random(404)
    with wide():
        scenery.sky(cv, "#38b4ff")
        scenery.sun(cv, 420, 56, 26)
        scenery.cloud(cv, 90, 62, 0.9)
        scenery.cloud(cv, 250, 100, 0.6)
        scenery.hill(cv, 140, 28, "#a6e36a", phase=0.4, waves=2.0)
        for x, y in ((40, 140), (170, 128), (300, 136), (446, 132)):
            scenery.tree(cv, x, y, 0.8)
        scenery.meadow(cv, 160, "#6fd13f")
        scenery.hill(cv, 160, 8, "#6fd13f", phase=1.4, waves=3.2, outline=False)

        def street(c):
            c.move_to(-10, 236)
            c.curve_to(150, 222, 330, 222, UW + 10, 236)
            c.line_to(UW + 10, 312)
            c.curve_to(330, 300, 150, 300, -10, 312)
            c.close_path()
        paint(cv, custom(street), "#6d7387", outline="#3b3f52", width=3, shade=0.2, gloss=0.1)
        for x in range(-6, UW, 46):
            fill(cv, rrect(x, 264, 26, 5, 2.5), "#ffffff", 0.95)
        scenery.sprinkle(cv, rng, (8, 170, UW - 8, 218), 14)
    figure(cv, things.car, 150, bottom=UH + 10)
    figure(cv, farm.dog, 360)


LEVELS = [("farm", farm_scene), ("pond", pond_scene), ("savanna", savanna_scene), ("road", road_scene)]


def render(draw, w, h, scale):
    cv = Canvas(w, h, scale)
    draw(cv)
    return cv.image()


def thumbnail(picture, w=240, h=160, rim=8, radius=22):
    inner = picture.convert("RGBA").resize((w - 2 * rim, h - 2 * rim), Image.LANCZOS)
    card = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shape = Image.new("L", (w, h), 0)
    ImageDraw.Draw(shape).rounded_rectangle((0, 0, w - 1, h - 1), radius, fill=255)
    white = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    card.paste(white, (0, 0), shape)
    hole = Image.new("L", inner.size, 0)
    ImageDraw.Draw(hole).rounded_rectangle((0, 0, inner.size[0] - 1, inner.size[1] - 1), radius - rim, fill=255)
    card.paste(inner, (rim, rim), hole)
    return card


def package_background(cv):
    linear(cv, (0, 0, 320, 320), [(0, "#7fd3ff"), (0.6, "#c9f0ff"), (1, "#e8fbff")])
    rng = random.Random(505)
    for _ in range(18):
        scenery.cloud(cv, rng.uniform(0, 320), rng.uniform(0, 320), rng.uniform(0.4, 0.9), "#ffffff")


def table(cv):
    """A wooden table top: planks with grain, seen from above."""
    rng = random.Random(606)
    base = col("#b98152")
    for i in range(6):
        y = i * 320 / 6
        tone = lighten(base, 0.06) if i % 2 else darken(base, 0.04)
        fill(cv, rrect(-4, y + 1, 328, 320 / 6 - 2, 3), tone)
        for _ in range(7):
            gy = y + rng.uniform(6, 320 / 6 - 6)
            x0 = rng.uniform(-20, 200)
            line(cv, [(x0, gy), (x0 + rng.uniform(60, 160), gy + rng.uniform(-2, 2))], darken(tone, 0.14), 1.2, curve=False)
        fill(cv, rrect(-4, y, 328, 1.4, 0.7), darken(base, 0.35))


def save_jpg(img, path, quality=86):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, progressive=False)
    print("wrote", os.path.relpath(path, ROOT))


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)
    print("wrote", os.path.relpath(path, ROOT))


def main():
    for name, draw in LEVELS:
        picture = render(draw, UW, UH, SCALE)
        assert picture.size == (1500, 1000), picture.size
        save_jpg(picture, os.path.join(PACKAGE, "levels", name + ".jpg"))
        save_png(thumbnail(picture), os.path.join(PACKAGE, "levels", name + "_thumb.png"))
    save_jpg(render(package_background, 320, 320, 3), os.path.join(PACKAGE, "background.jpg"))
    save_jpg(render(table, 320, 320, 3), os.path.join(BOARD, "puzzleBackground2.jpg"))


if __name__ == "__main__":
    main()
