"""The icon buttons' plates and symbols, drawn on a square of 128 design units."""
import math

from style import COLOURS, OUTLINE, Art
from vector import (Circle, Ellipse, Poly, RRect, Stroke, arc_points, rotated_rect, shape,
                    star_points)

UNITS = 128
PLATE_COLOURS = ("yellow", "blue", "grey", "red", "green", "orange", "purple")
OUTLINE_W = 6.0


def plate_shape():
    return shape(RRect(9, 9, 119, 119, 30))


def draw_plate(art, colour):
    art.sticker(plate_shape(), colour, outline=OUTLINE_W, lip=9)


def draw_shadow_plate(art):
    # Same silhouette as a plate, including its outline; the button lays it 5 units lower.
    art.paint(art.mask(plate_shape(), OUTLINE_W), OUTLINE, 0.35)


def draw_circle_small(art):
    art.sticker(shape(Circle(64, 64, 56)), "green", outline=OUTLINE_W, lip=8)


def draw_sticker(art):
    art.shadow(plate_shape(), OUTLINE_W, dy=3, radius=2.5, opacity=0.3)
    art.sticker(plate_shape(), "white", outline=OUTLINE_W, lip=6, gloss=0.5)


def symbol(art, shp, colour="white", outline=OUTLINE_W):
    art.sticker(shp, colour, outline=outline, lip=4, gloss=0.0)


def gear():
    teeth = [Poly(rotated_rect(64 + 33 * math.cos(math.radians(a)),
                               64 + 33 * math.sin(math.radians(a)), 12, 12, a), round_=3.5)
             for a in range(0, 360, 45)]
    return shape(Circle(64, 64, 28), *teeth, holes=[Circle(64, 64, 14)])


def star(cx=64, cy=66, outer=40, inner=18, rounding=4):
    return shape(Poly(star_points(cx, cy, outer - rounding, inner - rounding * 0.5), round_=rounding))


def play():
    return shape(Poly([(50, 40), (50, 88), (90, 64)], round_=7))


def arrow_left():
    return shape(Poly([(30, 64), (62, 34), (62, 94)], round_=5),
                 RRect(56, 52, 98, 76, 10))


def close():
    return shape(Stroke([(42, 42), (86, 86)], 20), Stroke([(86, 42), (42, 86)], 20))


def tick():
    return shape(Stroke([(38, 66), (56, 84), (90, 44)], 20))


def puzzle():
    return shape(RRect(36, 42, 84, 90, 6), Circle(60, 38, 11), Circle(88, 66, 11),
                 holes=[Circle(34, 66, 14)])


def home():
    return shape(Poly([(64, 30), (100, 62), (28, 62)], round_=5), RRect(38, 56, 90, 96, 6),
                 holes=[RRect(53, 70, 75, 102, 5)])


def lock():
    return shape(Stroke(arc_points(64, 56, 18, 180, 360, 16) + [(82, 64)], 11),
                 Stroke([(46, 56), (46, 64)], 11), RRect(34, 58, 94, 102, 10),
                 holes=[Circle(64, 76, 7), RRect(61, 76, 67, 92, 2)])


def speaker():
    return shape(RRect(32, 52, 52, 76, 4), Poly([(44, 58), (70, 36), (70, 92), (44, 70)], round_=3),
                 Stroke(arc_points(70, 64, 16, -50, 50, 12), 8),
                 Stroke(arc_points(70, 64, 30, -50, 50, 16), 8))


def note():
    return shape(Ellipse(46, 86, 13, 10), Ellipse(84, 78, 13, 10),
                 Stroke([(56, 84), (56, 38)], 8), Stroke([(94, 76), (94, 30)], 8),
                 Poly([(52, 34), (98, 26), (98, 40), (52, 48)], round_=2))


SYMBOLS = {
    "settings": lambda a: symbol(a, gear()),
    "star": lambda a: symbol(a, star()),
    "play": lambda a: symbol(a, play()),
    "arrow_left": lambda a: symbol(a, arrow_left()),
    "close": lambda a: symbol(a, close()),
    "tick": lambda a: symbol(a, tick()),
    "puzzle": lambda a: symbol(a, puzzle()),
    "home": lambda a: symbol(a, home()),
    "sound": lambda a: symbol(a, speaker()),
    "music": lambda a: symbol(a, note()),
    "yellow_star": lambda a: a.sticker(big_star(), "gold", outline=OUTLINE_W, lip=6, gloss=0.45),
    "grey_star": lambda a: a.sticker(big_star(), "silver", outline=OUTLINE_W, lip=6, gloss=0.45),
    "star_shadow": lambda a: a.paint(a.mask(big_star(), OUTLINE_W), OUTLINE, 0.35),
}


def big_star():
    return star(64, 68, 58, 27, 7)


PLATES = {name: (lambda c: lambda a: draw_plate(a, c))(name) for name in PLATE_COLOURS}
PLATES.update({"circle_small": draw_circle_small, "shadow": draw_shadow_plate,
               "sticker": draw_sticker})


def render(draw, k=8):
    art = Art(UNITS, UNITS, k)
    draw(art)
    return art


assert set(COLOURS) >= set(PLATE_COLOURS)
