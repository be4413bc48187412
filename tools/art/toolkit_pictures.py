"""The loose pictures of the older toolkit, each drawn on a design square or box in units: the
code-drawn popups' background (their close button is tools/art/paint_art.py's), the
rectangular difficulty buttons, the reward figures and their sheet, and the pack icons of the
pack picker demo."""

import ui_icons
import widgets as W
from vector import Circle, Ellipse, Poly, RRect, Stroke, arc_points, heart_points, shape, star_points


BACKGROUND = (420, 560)


def popup_background(art):
    """A cream panel with a stitched border."""
    w, h = BACKGROUND
    W.panel(art, (10, 10, w - 10, h - 22), "cream", radius=40)


def rectangle_button(colour):
    return lambda art: W.plate(art, (6, 6, 234, 84), colour, radius=26, lip=10, gloss=0.3)


def balloon(colour):
    def draw(art):
        string = shape(Stroke([(32, 46), (29, 52), (35, 57), (31, 63)], 1.6))
        art.paint(art.mask(string), (90, 80, 120))
        knot = shape(Poly([(29, 44), (35, 44), (32, 49)], round_=0.6))
        body = shape(Ellipse(32, 25, 17, 20))
        art.sticker(body + knot, colour, outline=2.4, lip=2.5, gloss=0.5)
    return draw


def heart(cx=32, cy=33, size=15):
    return shape(Poly(heart_points(cx, cy, size), round_=1))


def heart_figure(art):
    art.sticker(heart(), "red", outline=2.4, lip=2.5, gloss=0.5)


def star_figure(art):
    shp = shape(Poly(star_points(32, 34, 27, 12), round_=2))
    art.sticker(shp, "gold", outline=2.4, lip=2.5, gloss=0.5)


def gift(art):
    box = shape(RRect(12, 30, 52, 56, 4))
    lid = shape(RRect(9, 22, 55, 32, 3))
    art.sticker(box, "blue", outline=2.4, lip=2, gloss=0.2)
    art.sticker(lid, "blue", outline=2.4, lip=1.5, gloss=0.3)
    ribbon = shape(RRect(28, 22, 36, 56, 1))
    art.sticker(ribbon, "yellow", outline=1.6, lip=0, gloss=0)
    bow = shape(Ellipse(24, 17, 8, 5), Ellipse(40, 17, 8, 5))
    art.sticker(bow, "yellow", outline=2.0, lip=1, gloss=0.3)


def candy(art):
    wraps = shape(Poly([(18, 32), (5, 22), (8, 42)], round_=1.5), Poly([(46, 32), (59, 22), (56, 42)], round_=1.5))
    art.sticker(wraps, "pink", outline=2.2, lip=1, gloss=0.2)
    art.sticker(shape(Circle(32, 32, 15)), "pink", outline=2.4, lip=2, gloss=0.5)
    swirl = shape(Stroke(arc_points(32, 32, 8, 200, 520, 30), 2.6))
    art.paint(art.mask(swirl), (255, 255, 255), 0.85)


# name: (draw, side in units)
REWARDS = {
    "balloon_red.png": (balloon("red"), 64),
    "balloon_blue.png": (balloon("blue"), 64),
    "star.png": (star_figure, 64),
    "heart.png": (heart_figure, 64),
    "gift.png": (gift, 64),
    "candy.png": (candy, 64),
}

GEM_COLOURS = ("red", "orange", "yellow", "green", "blue", "purple")


def gem(colour):
    def draw(art):
        pts = [(20, 14), (44, 14), (56, 28), (32, 54), (8, 28)]
        art.sticker(shape(Poly(pts, round_=1.5)), colour, outline=2.2, lip=0, gloss=0.55)
        facets = shape(Stroke([(8, 28), (56, 28)], 1.4), Stroke([(20, 14), (26, 28), (32, 54)], 1.4),
                       Stroke([(44, 14), (38, 28), (32, 54)], 1.4))
        art.paint(art.mask(facets), (255, 255, 255), 0.5)
    return draw


def sheet_star(colour):
    def draw(art):
        shp = shape(Poly(star_points(32, 33, 26, 12), round_=2))
        art.sticker(shp, colour, outline=2.2, lip=2, gloss=0.5)
    return draw


def gem_sheet_layers():
    """Twelve frames on a 64 x 64 canvas each: six gems, then six stars, all centred."""
    layers = [(f"gem_{c}", gem(c)) for c in GEM_COLOURS]
    layers += [(f"star_{c}", sheet_star(c)) for c in GEM_COLOURS]
    return layers


# The pack picker demo's packs: folder name, plate colour, symbol.
def paw():
    return shape(Ellipse(64, 80, 22, 18), Circle(40, 56, 9), Circle(54, 42, 9), Circle(74, 42, 9),
                 Circle(88, 56, 9))


def car():
    return shape(RRect(26, 58, 102, 84, 10), Poly([(42, 58), (52, 40), (80, 40), (90, 58)], round_=4),
                 Circle(46, 86, 10), Circle(84, 86, 10))


def apple():
    return shape(Circle(52, 72, 22), Circle(76, 72, 22), Ellipse(64, 84, 26, 18),
                 Stroke([(64, 52), (68, 36)], 6), Ellipse(78, 40, 10, 5))


def rocket():
    return shape(Poly([(64, 24), (80, 48), (80, 86), (48, 86), (48, 48)], round_=6),
                 Poly([(48, 66), (34, 92), (48, 86)], round_=3), Poly([(80, 66), (94, 92), (80, 86)], round_=3),
                 holes=[Circle(64, 56, 8)])


def fish():
    return shape(Ellipse(58, 64, 30, 20), Poly([(84, 64), (104, 46), (104, 82)], round_=4),
                 holes=[Circle(44, 60, 4)])


def shapes_symbol():
    return shape(Circle(44, 48, 16), Poly([(84, 32), (102, 62), (66, 62)], round_=3), RRect(48, 70, 80, 100, 4))


PACKS = [
    ("animals", "orange", paw, "Animals"),
    ("vehicles", "red", car, "Vehicles"),
    ("fruits", "green", apple, "Fruits"),
    ("music", "pink", ui_icons.note, "Music"),
    ("space", "indigo", rocket, "Space"),
    ("sea", "blue", fish, "Sea"),
    ("shapes", "yellow", shapes_symbol, "Shapes"),
]
PACK_SIDE = 150


def pack_icon(colour, symbol, title):
    def draw(art):
        s = PACK_SIDE
        W.plate(art, (6, 6, s - 6, s - 6), colour, radius=30, lip=10, gloss=0.25)
        shp = symbol().fitted(ui_icons.UNITS, s / 2, s * 0.42, s * 0.72)
        art.sticker(shp, "white", outline=W.OUTLINE_W - 1, lip=3, gloss=0)
        size = W.fit_size(title, 26, s - 30)
        W.label(art, title, size, s / 2, s - 32)
    return draw
