"""Images of the house-ad catalogue: the app icons (the square "1x1" creatives), the wide "2x1"
banners, the install button and the "NEW" badge, in the game's glossy sticker look."""
import math

import cairo

from vec import (DARK, custom, ellipse, fill, glow, line, paint, paint_union, poly, rrect, star,
                 stroke, col, darken, lighten, ink)
import faces

FONT = "DejaVu Sans"


# Icons are drawn on a 100 x 100 square.

def icon(top, bottom, symbol):
    def draw(cv):
        ctx = cv.ctx
        tile = rrect(3, 3, 94, 94, 22)
        g = cairo.LinearGradient(0, 3, 0, 97)
        g.add_color_stop_rgb(0, *col(top))
        g.add_color_stop_rgb(1, *col(bottom))
        ctx.new_path()
        tile(ctx)
        ctx.set_source(g)
        ctx.fill()
        ctx.save()
        ctx.new_path()
        tile(ctx)
        ctx.clip()
        for i in range(12):
            a0 = math.radians(i * 30)
            ctx.new_path()
            ctx.move_to(50, 56)
            ctx.arc(50, 56, 90, a0, a0 + math.radians(14))
            ctx.close_path()
            ctx.set_source_rgba(1, 1, 1, 0.08)
            ctx.fill()
        glow(cv, 50, 50, 46, "#ffffff", 0.25)
        ctx.restore()
        symbol(cv)
        gloss = cairo.LinearGradient(0, 5, 0, 44)
        gloss.add_color_stop_rgba(0, 1, 1, 1, 0.4)
        gloss.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.new_path()
        rrect(8, 6, 84, 38, 18)(ctx)
        ctx.set_source(gloss)
        ctx.fill()
        stroke(cv, tile, darken(col(bottom), 0.35), 2.5)
    return draw


def puzzle_symbol(cv):
    def piece(c):
        c.move_to(24, 34)
        c.line_to(42, 34)
        c.arc_negative(50, 28, 10, math.radians(140), math.radians(40))
        c.line_to(76, 34)
        c.line_to(76, 52)
        c.arc(82, 60, 10, math.radians(-130), math.radians(130))
        c.line_to(76, 80)
        c.line_to(24, 80)
        c.close_path()
    ctx = cv.ctx
    ctx.save()
    ctx.translate(0, 3)
    fill(cv, custom(piece), DARK, 0.25)
    ctx.restore()
    paint(cv, custom(piece), "#ffd21f", outline=DARK, width=3.5, shade=0.3, gloss=0.5)
    faces.eye(cv, 40, 54, 7, look=(0.1, 0.15))
    faces.eye(cv, 60, 54, 7, look=(0.1, 0.15))
    faces.cheeks(cv, 33, 67, 66, 5, "#ff7b9c", 0.7)
    faces.smile(cv, 50, 66, 9, 2.4)


def paint_symbol(cv):
    def palette(c):
        c.move_to(50, 18)
        c.curve_to(80, 18, 90, 40, 86, 56)
        c.curve_to(82, 70, 66, 66, 62, 74)
        c.curve_to(58, 84, 48, 86, 38, 82)
        c.curve_to(18, 76, 12, 56, 16, 42)
        c.curve_to(20, 26, 34, 18, 50, 18)
        c.close_path()
    paint(cv, custom(palette), "#fff3d6", outline=DARK, width=3.5, shade=0.25, gloss=0.4)
    fill(cv, ellipse(46, 66, 7, 6), "#d9b98a")
    stroke(cv, ellipse(46, 66, 7, 6), DARK, 2.4)
    for (x, y), c in zip(((32, 44), (46, 32), (63, 32), (74, 47), (28, 60)),
                         ("#ff3b4e", "#ffd21f", "#5fd43a", "#2f8cff", "#b26bff")):
        paint(cv, ellipse(x, y, 6.5), c, outline=DARK, width=2, shade=0.25, gloss=0.5)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(70, 70)
    ctx.rotate(math.radians(40))
    paint(cv, rrect(-4, -4, 8, 30, 4), "#ff8a1a", outline=DARK, width=2.6)
    paint(cv, rrect(-5, -12, 10, 9, 2), "#c9ced9", outline=DARK, width=2.4)
    paint(cv, poly([(-5, -12), (5, -12), (0, -26)], 2), "#ff5fa2", outline=DARK, width=2.4)
    ctx.restore()


def memo_symbol(cv):
    ctx = cv.ctx
    for angle, x, face_up in ((-14, 38, False), (10, 60, True)):
        ctx.save()
        ctx.translate(x, 52)
        ctx.rotate(math.radians(angle))
        card = rrect(-20, -27, 40, 54, 7)
        ctx.save()
        ctx.translate(1, 3)
        fill(cv, card, DARK, 0.25)
        ctx.restore()
        if face_up:
            paint(cv, card, "#ffffff", outline=DARK, width=3, shade=0.15, gloss=0)
            heart = custom(lambda c: (c.move_to(0, 14), c.curve_to(-22, 0, -12, -18, 0, -8),
                                      c.curve_to(12, -18, 22, 0, 0, 14), c.close_path()))
            paint(cv, heart, "#ff3b4e", outline=DARK, width=2.4, shade=0.25, gloss=0.5)
        else:
            paint(cv, card, "#8a5cf0", outline=DARK, width=3, shade=0.25, gloss=0.3)
            stroke(cv, rrect(-14, -21, 28, 42, 4), "#d8c8ff", 2)
            paint(cv, star(0, 0, 10, 4.5, smooth=1.2), "#ffd21f", outline=False, shade=0.1, gloss=0.3)
        ctx.restore()


def band_symbol(cv):
    for x0, y0, x1, y1 in ((24, 22, 48, 50), (78, 22, 56, 50)):
        line(cv, [(x0, y0), (x1, y1)], DARK, 7)
        line(cv, [(x0, y0), (x1, y1)], "#f2c07c", 4)
        paint(cv, ellipse(x0, y0, 5), "#fff3d6", outline=DARK, width=2.2)
    paint(cv, rrect(22, 52, 56, 30, 6), "#ff3b4e", outline=DARK, width=3.2)
    for x in (30, 42, 54, 66):
        line(cv, [(x, 56), (x + 6, 78)], "#fff3a0", 2.2)
    paint(cv, ellipse(50, 52, 28, 8), "#ffffff", outline=DARK, width=3, shade=0.2, gloss=0)
    paint(cv, rrect(20, 76, 60, 7, 3.5), "#ffd21f", outline=DARK, width=2.4)
    for x, y, s in ((16, 46, 0.8), (84, 42, 0.9)):
        note(cv, x, y, s)


def note(cv, x, y, s):
    paint(cv, ellipse(x, y, 5 * s, 4 * s, angle=-20), "#ffffff", outline=DARK, width=2, shade=0.1, gloss=0)
    line(cv, [(x + 4 * s, y - 1 * s), (x + 4 * s, y - 18 * s)], DARK, 2.2)
    line(cv, [(x + 4 * s, y - 18 * s), (x + 11 * s, y - 13 * s)], DARK, 2.6)


def zoo_symbol(cv):
    for x in (28, 72):
        paint(cv, ellipse(x, 30, 12), "#3b3a4a", outline=DARK, width=3, shade=0.2, gloss=0.4)
    paint(cv, ellipse(50, 56, 34, 30), "#ffffff", outline=DARK, width=3.5, shade=0.2, gloss=0)
    for side in (-1, 1):
        paint(cv, ellipse(50 + side * 14, 52, 9, 12, angle=side * -30), "#3b3a4a", outline=False,
              shade=0.1, gloss=0.2)
        faces.eye(cv, 50 + side * 13, 51, 5, look=(0.05, 0.1), white=False)
    faces.cheeks(cv, 28, 72, 66, 6, "#ff7b9c", 0.7)
    faces.nose(cv, 50, 64, 5)
    faces.smile(cv, 50, 70, 7, 2.2)
    # a leaf in its paw
    leaf = custom(lambda c: (c.move_to(66, 86), c.curve_to(70, 70, 82, 66, 88, 66),
                             c.curve_to(86, 78, 78, 86, 66, 86), c.close_path()))
    paint(cv, leaf, "#5fd43a", outline=DARK, width=2.2)


# Banners: 200 x 100 units, the app's icon on the left and its name on the right.

def banner(top, bottom, symbol, title, text):
    def draw(cv):
        ctx = cv.ctx
        back = rrect(2, 2, 196, 96, 14)
        g = cairo.LinearGradient(0, 0, 200, 100)
        g.add_color_stop_rgb(0, *col(top))
        g.add_color_stop_rgb(1, *col(bottom))
        ctx.new_path()
        back(ctx)
        ctx.set_source(g)
        ctx.fill()
        ctx.save()
        ctx.new_path()
        back(ctx)
        ctx.clip()
        for x, y, r in ((150, 20, 5), (186, 78, 4), (112, 86, 3.5), (176, 30, 3)):
            fill(cv, star(x, y, r, r * 0.42, 4, smooth=0.6), "#ffffff", 0.7)
        ctx.restore()
        stroke(cv, back, darken(col(bottom), 0.35), 2.5)
        ctx.save()
        ctx.translate(6, 12)
        ctx.scale(0.76, 0.76)
        icon(top, bottom, symbol)(cv)
        ctx.restore()
        lettering(cv, title, 136, 42, 108, 20)
        lettering(cv, text, 136, 68, 108, 11, outline=2.4)
    return draw


def lettering(cv, text, cx, cy, max_w, size, colour="#ffffff", outline=4.0):
    """White bold text with a dark outline, shrunk to fit max_w, centred at (cx, cy)."""
    ctx = cv.ctx
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    ext = ctx.text_extents(text)
    if ext.width > max_w:
        ctx.set_font_size(size * max_w / ext.width)
        ext = ctx.text_extents(text)
    ctx.new_path()
    ctx.move_to(cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing)
    ctx.text_path(text)
    ctx.set_source_rgb(*DARK)
    ctx.set_line_width(outline)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*col(colour))
    ctx.fill()


# The install graphic: 100 x 32 units.

def install_button(cv):
    ctx = cv.ctx
    pill = rrect(2, 2, 96, 28, 14)
    ctx.save()
    ctx.translate(0, 1.5)
    fill(cv, pill, DARK, 0.3)
    ctx.restore()
    paint(cv, pill, "#3fc24a", outline=darken(col("#3fc24a"), 0.45), width=2.4, shade=0.35, gloss=0.5)
    g = cairo.LinearGradient(0, 4, 0, 16)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.45)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.new_path()
    rrect(8, 4, 84, 11, 6)(ctx)
    ctx.set_source(g)
    ctx.fill()
    arrow = poly([(14, 9), (20, 9), (20, 15), (24, 15), (17, 23), (10, 15), (14, 15)], 1)
    stroke(cv, arrow, DARK, 3)
    fill(cv, arrow, "#ffffff")
    lettering(cv, "INSTALL", 59, 16.5, 62, 14, outline=3)


# The "NEW" badge: 48 x 48 units.

def new_badge(cv):
    paint(cv, star(24, 24, 22, 17, n=12, smooth=1.5), "#ff3b4e", outline=DARK, width=2.4,
          shade=0.3, gloss=0.4)
    lettering(cv, "NEW", 24, 24.5, 30, 12, colour="#ffd21f", outline=3)


SYMBOLS = {
    "puzzles": puzzle_symbol, "paint": paint_symbol, "memo": memo_symbol,
    "band": band_symbol, "zoo": zoo_symbol,
}
