"""Buttons of the game scene, plates and symbols of the icon buttons, the mode-icon overlay."""
import math

import cairo

from vec import (DARK, custom, ellipse, fill, paint, poly, rrect, star, stroke, col, darken, ink)

WHITE = "#ffffff"


# Symbols are drawn on a 100 x 100 square, white with a dark outline and a soft drop shadow.

def _symbol(cv, path, color=WHITE, width=7, shadow=True):
    ctx = cv.ctx
    if shadow:
        ctx.save()
        ctx.translate(0, 4)
        fill(cv, path, DARK, 0.3)
        stroke(cv, path, DARK, width * 2, 0.3)
        ctx.restore()
    stroke(cv, path, DARK, width * 2)
    paint(cv, path, color, outline=False, shade=0.18, gloss=0)


def home_symbol(cv):
    _symbol(cv, poly([(50, 16), (86, 48), (76, 48), (76, 84), (58, 84), (58, 64), (42, 64), (42, 84),
                      (24, 84), (24, 48), (14, 48)], 4))


def restart_symbol(cv):
    def arc(c):
        c.new_sub_path()
        c.arc(50, 54, 30, math.radians(-10), math.radians(275))
        c.arc_negative(50, 54, 15, math.radians(275), math.radians(-10))
        c.close_path()
        a = math.radians(-85)
        mx, my = 50 + 22.5 * math.cos(a), 54 + 22.5 * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)
        rx, ry = math.cos(a), math.sin(a)
        c.new_sub_path()
        c.move_to(mx + rx * 19, my + ry * 19)
        c.line_to(mx + tx * 22, my + ty * 22)
        c.line_to(mx - rx * 19, my - ry * 19)
        c.close_path()
    _symbol(cv, custom(arc))


def wand_symbol(cv):
    ctx = cv.ctx
    ctx.save()
    ctx.translate(62, 38)
    ctx.rotate(math.radians(45))
    _symbol(cv, rrect(-7, 8, 14, 58, 5), "#ffffff", 6)
    fill(cv, rrect(-7, 48, 14, 18, 5), "#3b2a4a")
    ctx.restore()
    _symbol(cv, star(62, 38, 27, 12, smooth=3), "#ffe14a", 6)
    for x, y, r in ((22, 24, 8), (26, 56, 5.5), (86, 72, 6.5)):
        _symbol(cv, star(x, y, r, r * 0.4, 4, smooth=1), "#ffffff", 4, shadow=False)


def arrow_symbol(direction):
    def draw(cv):
        pts = [(18, 50), (52, 18), (52, 36), (84, 36), (84, 64), (52, 64), (52, 82)]
        if direction > 0:
            pts = [(100 - x, y) for x, y in pts]
        _symbol(cv, poly(pts, 5))
    return draw


def play_symbol(cv):
    _symbol(cv, poly([(36, 22), (80, 50), (36, 78)], 8), width=6)


def gear_symbol(cv):
    def gear(c):
        n = 8
        pts = []
        for i in range(n * 4):
            a = 2 * math.pi * i / (n * 4)
            r = 34 if (i % 4) in (0, 1) else 25
            pts.append((50 + r * math.cos(a - 0.1), 50 + r * math.sin(a - 0.1)))
        poly(pts, 2)(c)
        c.new_sub_path()
        c.arc_negative(50, 50, 11, 0, -2 * math.pi)
        c.close_path()
    _symbol(cv, custom(gear), width=6)


def star_symbol(color=WHITE):
    def draw(cv):
        _symbol(cv, star(50, 53, 36, 17, smooth=5), color, width=6)
    return draw


def close_symbol(cv):
    _symbol(cv, poly([(24, 34), (34, 24), (50, 40), (66, 24), (76, 34), (60, 50), (76, 66), (66, 76),
                      (50, 60), (34, 76), (24, 66), (40, 50)], 3), width=6)


def tick_symbol(cv):
    _symbol(cv, poly([(16, 52), (28, 40), (42, 54), (74, 20), (86, 32), (42, 78)], 4), "#5fd43a", width=6)


def puzzle_symbol(cv):
    def piece(c):
        c.move_to(22, 30)
        c.line_to(40, 30)
        c.arc(50, 26, 10, math.radians(140), math.radians(40))
        c.line_to(78, 30)
        c.line_to(78, 46)
        c.arc(82, 56, 10, math.radians(-130), math.radians(130))
        c.line_to(78, 78)
        c.line_to(22, 78)
        c.close_path()
    _symbol(cv, custom(piece), "#ffb81f", width=6)


def big_star(color, outline):
    def draw(cv):
        paint(cv, star(50, 52, 44, 21, smooth=6), color, outline=outline, width=6, shade=0.3, gloss=0.45)
    return draw


def star_shadow(cv):
    fill(cv, star(50, 52, 46, 23, smooth=6), DARK, 0.35)


# Plates: glossy discs, stretched to the button's box.

def plate(color):
    def draw(cv):
        c = col(color)
        paint(cv, ellipse(50, 50, 46), c, outline=ink(c), width=5, shade=0.35, gloss=0.5)
        ctx = cv.ctx
        g = cairo.LinearGradient(0, 8, 0, 50)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.55)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.set_source(g)
        ctx.new_path()
        ellipse(50, 30, 32, 20)(ctx)
        ctx.fill()
    return draw


def plate_shadow(cv):
    fill(cv, ellipse(50, 50, 48), DARK, 0.35)


def sticker(cv):
    paint(cv, star(50, 50, 47, 40, 12, smooth=5), "#ffffff", outline="#d0d6e6", width=4, shade=0.15, gloss=0)


def circle_small(cv):
    paint(cv, ellipse(50, 50, 44), "#ffffff", outline="#3b8a2a", width=6, shade=0.15, gloss=0)


# The game scene's square buttons: a coloured key that leaves the black backing as its rim.

def square_button(color, symbol):
    def draw(cv):
        c = col(color)
        ctx = cv.ctx
        key = rrect(3, 3, 94, 94, 12)
        paint(cv, key, c, outline=False, shade=0.4, gloss=0.55)
        g = cairo.LinearGradient(0, 6, 0, 50)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.45)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.set_source(g)
        ctx.new_path()
        rrect(10, 7, 80, 40, 10)(ctx)
        ctx.fill()
        stroke(cv, key, darken(c, 0.35), 2.5)
        ctx.save()
        ctx.translate(50, 50)
        ctx.scale(0.8, 0.8)
        ctx.translate(-50, -50)
        symbol(cv)
        ctx.restore()
    return draw


def selection_overlay(cv):
    """Frame for the mode tile (150 x 100 units): a bright border and a half-rubbed corner."""
    ctx = cv.ctx
    # square outer corners, so that no corner of the picture under it peeks out
    frame = custom(lambda c: (rrect(0, 0, 150, 100, 3)(c), rrect(7, 7, 136, 86, 9)(c)))
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.new_path()
    frame(ctx)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    stroke(cv, rrect(1.5, 1.5, 147, 97, 2), "#ff9a1a", 3)
    stroke(cv, rrect(7, 7, 136, 86, 9), "#ffc04a", 1.6)
    ctx.save()
    ctx.new_path()
    rrect(7, 7, 136, 86, 9)(ctx)
    ctx.clip()

    def foil(c):
        c.move_to(150, 40)
        pts = [(128, 48), (134, 58), (110, 66), (118, 76), (94, 84), (100, 94), (84, 100)]
        for p in pts:
            c.line_to(*p)
        c.line_to(150, 100)
        c.close_path()
    g = cairo.LinearGradient(90, 40, 150, 100)
    for t, v in ((0, 0.92), (0.4, 0.72), (0.6, 0.88), (1, 0.65)):
        g.add_color_stop_rgb(t, v, v, min(1, v + 0.06))
    ctx.new_path()
    foil(ctx)
    ctx.set_source(g)
    ctx.fill()
    stroke(cv, custom(foil), "#8a8fa6", 1.6)
    for x, y in ((134, 64), (120, 82)):
        fill(cv, star(x, y, 4, 1.5, 4, smooth=0.4), "#ffffff", 0.95)
    ctx.restore()
    paint(cv, ellipse(128, 84, 13), "#ffcf2e", width=2.4, shade=0.3, gloss=0.5)
    stroke(cv, ellipse(128, 84, 8.5), "#d9a21f", 1.6)
    fill(cv, star(128, 84, 4.5, 2, 5, smooth=0.4), "#fff3a0")
