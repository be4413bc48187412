#!/usr/bin/python3
"""Draws the memory game's art: the flat white icons of its popups (play, home, close, arrows,
music, sound, view, hide) and the small stack of cards beside the SIZE selector's count.

Usage: /usr/bin/python3 tools/art/make_memo_art.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from style import Art  # noqa: E402
from vector import Circle, Ellipse, Poly, RRect, Stroke, arc_points, rotated_rect, shape  # noqa: E402

RESOURCES = os.path.join(ROOT, "resources")
ICONS = "tamsel/ui/assets/vantrel/icons/"
CARDS = "assets/game/memo/cards.png"
UNITS = 128
OUTLINE_W = 6.0

# The memo entry's back colours, as gradient, top to bottom, with the lower lip.
BACKS = [((255, 196, 132), (244, 162, 89), (212, 124, 52)),
         ((132, 186, 166), (91, 142, 125), (64, 108, 94)),
         ((220, 120, 124), (188, 75, 81), (150, 50, 58))]
FACE = ((255, 255, 255), (240, 242, 250), (206, 212, 232))


def white(art, shp):
    art.sticker(shp, "white", outline=OUTLINE_W, lip=4, gloss=0.0)


def slash(art):
    art.sticker(shape(Stroke([(26, 102), (102, 26)], 14)), "red", outline=OUTLINE_W, lip=3, gloss=0.0)


def play():
    return shape(Poly([(42, 24), (42, 104), (106, 64)], round_=9))


def home():
    return shape(Poly([(64, 16), (116, 62), (12, 62)], round_=6), RRect(28, 54, 100, 112, 8),
                 holes=[RRect(52, 76, 76, 118, 6)])


def close():
    return shape(Stroke([(32, 32), (96, 96)], 26), Stroke([(96, 32), (32, 96)], 26))


def arrow(direction):
    pts = [(16, 64), (62, 20), (62, 108)]
    body = RRect(54, 48, 112, 80, 12)
    if direction > 0:
        pts = [(128 - x, y) for x, y in pts]
        body = RRect(16, 48, 74, 80, 12)
    return shape(Poly(pts, round_=6), body)


def note():
    return shape(Ellipse(38, 98, 18, 14), Ellipse(92, 88, 18, 14),
                 Stroke([(52, 96), (52, 30)], 11), Stroke([(106, 86), (106, 20)], 11),
                 Poly([(46, 24), (112, 12), (112, 32), (46, 44)], round_=3))


def speaker():
    return shape(RRect(14, 46, 44, 82, 5), Poly([(32, 52), (68, 20), (68, 108), (32, 76)], round_=4))


def waves():
    return shape(Stroke(arc_points(70, 64, 22, -48, 48, 12), 11),
                 Stroke(arc_points(70, 64, 44, -48, 48, 16), 11))


def eye():
    return shape(Poly(arc_points(64, 124, 84, -128, -52, 20) + arc_points(64, 4, 84, 52, 128, 20), round_=4),
                 holes=[Circle(64, 64, 22)])


def pupil():
    return shape(Circle(64, 64, 13))


ICON_SET = {
    "play.png": lambda a: white(a, play()),
    "home.png": lambda a: white(a, home()),
    "close.png": lambda a: white(a, close()),
    "arrow_left.png": lambda a: white(a, arrow(-1)),
    "arrow_right.png": lambda a: white(a, arrow(+1)),
    "music_on.png": lambda a: white(a, note()),
    "music_off.png": lambda a: (white(a, note()), slash(a)),
    "sound_on.png": lambda a: white(a, speaker() + waves()),
    "sound_off.png": lambda a: (white(a, speaker()),
                                white(a, shape(Stroke([(80, 46), (114, 82)], 11), Stroke([(114, 46), (80, 82)], 11)))),
    "view.png": lambda a: (white(a, eye()), white(a, pupil())),
    "hide.png": lambda a: (white(a, eye()), white(a, pupil()), slash(a)),
}


def cards(art):
    """Three cards fanned out: two backs in the board colours, a face with a star on top."""
    for (cx, cy, deg), colour in zip([(44, 54, -16), (70, 50, 12)], BACKS):
        card = shape(Poly(rotated_rect(cx, cy, 52, 52, deg), round_=6))
        art.sticker(card, colour, outline=4.0, lip=3, gloss=0.25, shadow=(2, 2, 0.25))
        dots = shape(Poly(rotated_rect(cx, cy, 24, 24, deg + 45), round_=3))
        art.paint(art.mask(dots), (255, 255, 255), 0.45)
    top = shape(Poly(rotated_rect(54, 62, 54, 54, -3), round_=6))
    art.sticker(top, FACE, outline=4.0, lip=3, gloss=0.3, shadow=(2, 2, 0.3))
    star = shape(Poly([(54 + 17 * x, 63 + 17 * y) for x, y in star_unit()], round_=2.5))
    art.sticker(star, "gold", outline=3.5, lip=2, gloss=0.4)


def star_unit():
    import math
    return [((1 if i % 2 == 0 else 0.45) * math.cos(math.radians(-90 + 36 * i)),
             (1 if i % 2 == 0 else 0.45) * math.sin(math.radians(-90 + 36 * i))) for i in range(10)]


def write(art, relative, factor_2x, factor_1x):
    path = os.path.join(RESOURCES, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    stem, ext = os.path.splitext(path)
    art.result(factor_2x).save(f"{stem}@2x{ext}", optimize=True)
    art.result(factor_1x).save(path, optimize=True)
    return path


def main():
    for name, draw in ICON_SET.items():
        art = Art(UNITS, UNITS, 8)
        draw(art)
        write(art, ICONS + name, 4, 8)
    print(f"{os.path.join(RESOURCES, ICONS)}: {len(ICON_SET)} icons")
    art = Art(108, 108, 8)
    cards(art)
    print(write(art, CARDS, 4, 8))


if __name__ == "__main__":
    main()
