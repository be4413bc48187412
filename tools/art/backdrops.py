"""Splash art (background, logo, lettering), the floor, the cover patterns, brush and shadow."""
import math
import random

import cairo
from PIL import Image, ImageDraw, ImageFilter

from vec import (DARK, custom, ellipse, fill, glow, line, paint, rrect, star, stroke, col, darken,
                 lighten)
import farm

FONT = "DejaVu Sans"


def splash_bg(cv):
    """A sunburst in sky colours with floating confetti; it is stretched to the screen."""
    w, h = cv.w, cv.h
    ctx = cv.ctx
    g = cairo.RadialGradient(w / 2, h * 0.45, 10, w / 2, h * 0.45, h * 0.75)
    g.add_color_stop_rgb(0, *col("#8fe3ff"))
    g.add_color_stop_rgb(0.5, *col("#3fb7ff"))
    g.add_color_stop_rgb(1, *col("#2a6cf0"))
    ctx.set_source(g)
    ctx.paint()
    ctx.save()
    ctx.translate(w / 2, h * 0.45)
    for i in range(18):
        a0 = math.radians(i * 20)
        ctx.new_path()
        ctx.move_to(0, 0)
        ctx.arc(0, 0, h, a0, a0 + math.radians(10))
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.12)
        ctx.fill()
    ctx.restore()
    rng = random.Random(4)
    colours = ["#ffd21f", "#ff5fa2", "#5fd43a", "#ff8a1a", "#b26bff", "#ffffff"]
    for _ in range(34):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if abs(x - w / 2) < 110 and abs(y - h * 0.45) < 150:
            continue
        c = rng.choice(colours)
        kind = rng.random()
        if kind < 0.4:
            paint(cv, star(x, y, rng.uniform(6, 11), None, smooth=1.5), c, width=1.6, shade=0.2, gloss=0.3)
        elif kind < 0.7:
            paint(cv, ellipse(x, y, rng.uniform(3, 6)), c, width=1.4, shade=0.2, gloss=0.3)
        else:
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(rng.uniform(0, math.pi))
            paint(cv, rrect(-7, -2.5, 14, 5, 2.5), c, width=1.4, shade=0.2, gloss=0.3)
            ctx.restore()
    g = cairo.RadialGradient(w / 2, h / 2, h * 0.3, w / 2, h / 2, h * 0.8)
    g.add_color_stop_rgba(0, 0, 0, 0.2, 0)
    g.add_color_stop_rgba(1, 0, 0, 0.2, 0.35)
    ctx.set_source(g)
    ctx.paint()


def logo(cv):
    """A picture card whose cover is half rubbed off, revealing a happy cat; 240 x 240 units."""
    ctx = cv.ctx
    glow(cv, 120, 122, 118, "#fff6b0", 0.7)
    ctx.save()
    ctx.translate(120, 124)
    ctx.rotate(math.radians(-6))
    ctx.translate(-120, -124)
    card = rrect(34, 30, 172, 188, 26)
    ctx.save()
    ctx.translate(0, 7)
    fill(cv, card, DARK, 0.3)
    ctx.restore()
    paint(cv, card, "#ffffff", outline=DARK, width=5, shade=0.15, gloss=0)
    inner = rrect(46, 42, 148, 164, 16)
    ctx.save()
    ctx.new_path()
    inner(ctx)
    ctx.clip()
    ctx.save()
    ctx.translate(46, 42)
    ctx.scale(148 / 250, 148 / 250)
    ctx.translate(-35, -96)
    farm.cat(cv)
    ctx.restore()

    def foil(c):
        c.move_to(194, 120)
        for p in ((164, 136), (176, 150), (142, 166), (154, 180), (118, 194), (128, 206), (100, 214)):
            c.line_to(*p)
        c.line_to(200, 214)
        c.close_path()
    g = cairo.LinearGradient(110, 120, 200, 214)
    for t, v in ((0, 0.95), (0.35, 0.74), (0.55, 0.9), (0.8, 0.7), (1, 0.85)):
        g.add_color_stop_rgb(t, v, v, min(1, v + 0.07))
    ctx.new_path()
    foil(ctx)
    ctx.set_source(g)
    ctx.fill()
    stroke(cv, custom(foil), "#7d8298", 2.4)
    for x, y, r in ((180, 150, 6), (160, 186, 5), (186, 196, 4)):
        fill(cv, star(x, y, r, r * 0.38, 4, smooth=0.6), "#ffffff", 0.95)
    ctx.restore()
    stroke(cv, inner, "#ffb81f", 3)
    ctx.restore()
    paint(cv, ellipse(186, 196, 26), "#ffcf2e", outline=DARK, width=4.5, shade=0.3, gloss=0.5)
    stroke(cv, ellipse(186, 196, 17), "#d9941f", 3)
    paint(cv, star(186, 196, 10, 4.5, smooth=1), "#fff3a0", outline=False, shade=0.1, gloss=0)
    for x, y, r, c in ((30, 46, 13, "#ff5fa2"), (214, 36, 10, "#5fd43a"), (22, 170, 9, "#2f8cff"),
                       (112, 14, 8, "#ff8a1a")):
        paint(cv, star(x, y, r, r * 0.45, smooth=1.5), c, outline=DARK, width=2.4, shade=0.2, gloss=0.3)


def lettering(cv, text="Pellomar"):
    """The game's name in chunky letters of many colours, each with a thick outline; 224 x 76."""
    ctx = cv.ctx
    colours = ["#ff3b4e", "#ff8a1a", "#ffd21f", "#5fd43a", "#2fc8ff", "#2f8cff", "#b26bff", "#ff5fa2"]
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    size = 50
    ctx.set_font_size(size)
    widths = [ctx.text_extents(ch).x_advance for ch in text]
    gap = -1.0
    total = sum(widths) + gap * (len(text) - 1)
    scale = min(1.0, (cv.w - 16) / total)
    ctx.save()
    ctx.translate(cv.w / 2 - total * scale / 2, cv.h * 0.5)
    ctx.scale(scale, scale)
    x = 0
    glyphs = []
    for i, ch in enumerate(text):
        glyphs.append((ch, x, (-4 if i % 2 else 3), (-5 if i % 2 else 4), colours[i % len(colours)]))
        x += widths[i] + gap
    ext = ctx.text_extents("P")
    base = ext.height / 2
    for layer in ("shadow", "outline", "fill"):
        for ch, gx, dy, rot, c in glyphs:
            ctx.save()
            cx = gx + ctx.text_extents(ch).x_advance / 2
            ctx.translate(cx, dy + base)
            ctx.rotate(math.radians(rot))
            ctx.new_path()
            ctx.move_to(-ctx.text_extents(ch).x_advance / 2, 0)
            ctx.text_path(ch)
            path = ctx.copy_path()
            if layer == "shadow":
                ctx.translate(0, 4)
                ctx.new_path()
                ctx.append_path(path)
                ctx.set_source_rgba(*DARK, 0.35)
                ctx.set_line_width(13)
                ctx.stroke_preserve()
                ctx.fill()
            elif layer == "outline":
                ctx.set_source_rgb(*DARK)
                ctx.set_line_width(11)
                ctx.stroke_preserve()
                ctx.set_source_rgb(1, 1, 1)
                ctx.set_line_width(5)
                ctx.stroke()
            else:
                g = cairo.LinearGradient(0, -ext.height, 0, 0)
                g.add_color_stop_rgb(0, *lighten(col(c), 0.35))
                g.add_color_stop_rgb(0.55, *col(c))
                g.add_color_stop_rgb(1, *darken(col(c), 0.18))
                ctx.set_source(g)
                ctx.fill_preserve()
                ctx.save()
                ctx.clip()
                ctx.set_source_rgba(1, 1, 1, 0.22)
                ctx.rectangle(-40, -ext.height - 4, 80, ext.height * 0.3)
                ctx.fill()
                ctx.restore()
            ctx.restore()
    ctx.restore()


def floor(cv):
    """Light wooden planks under a soft vignette; the chooser and the game lie on it."""
    w, h = cv.w, cv.h
    ctx = cv.ctx
    rng = random.Random(8)
    tones = ["#f6cd8f", "#f2c07c", "#f8d49c", "#efbb76"]
    plank = 60
    for i in range(int(w // plank) + 2):
        x = i * plank - 12
        y = -rng.uniform(0, 200)
        while y < h:
            length = rng.uniform(220, 380)
            fill(cv, rrect(x, y, plank, length, 0), rng.choice(tones))
            for _ in range(5):
                gx = x + rng.uniform(8, plank - 8)
                line(cv, [(gx, y + 8), (gx + rng.uniform(-4, 4), y + length * 0.5), (gx, y + length - 8)],
                     "#d99a55", 1.0)
            if rng.random() < 0.5:
                kx, ky = x + rng.uniform(14, plank - 14), y + rng.uniform(40, length - 40)
                stroke(cv, ellipse(kx, ky, 5, 8), "#c98a48", 1.4)
                stroke(cv, ellipse(kx, ky, 9, 14), "#d99a55", 1.0, 0.7)
            line(cv, [(x, y + length), (x + plank, y + length)], "#b97a3f", 2)
            y += length
        line(cv, [(x, 0), (x, h)], "#b97a3f", 2.4)
        line(cv, [(x + 1.6, 0), (x + 1.6, h)], "#ffe2b0", 1.0)
    g = cairo.RadialGradient(w / 2, h / 2, h * 0.25, w / 2, h / 2, h * 0.75)
    g.add_color_stop_rgba(0, 1, 0.95, 0.85, 0.15)
    g.add_color_stop_rgba(1, 0.35, 0.18, 0.05, 0.35)
    ctx.set_source(g)
    ctx.paint()


def pattern(kind):
    """Light grey patterns: the game multiplies a random colour onto them."""
    def draw(cv):
        w, h = cv.w, cv.h
        ctx = cv.ctx
        ctx.set_source_rgb(*col("#f4f4f4"))
        ctx.paint()
        # 320 x 480 holds 5 x 8 cells exactly, so the pattern tiles without a seam
        step, step_y = 64, 60
        for row in range(int(h // step_y) + 2):
            for column in range(-1, int(w // step) + 2):
                x = column * step + (step / 2 if row % 2 else 0)
                y = row * step_y
                if kind == "stars":
                    paint(cv, star(x, y, 18, 8.5, smooth=2.5), "#c8c8c8", outline="#a8a8a8", width=2,
                          shade=0.15, gloss=0.4)
                    fill(cv, ellipse(x + step / 2, y + step_y / 2, 3.5), "#d2d2d2")
                elif kind == "paws":
                    paw(cv, x, y, -20 if row % 2 else 20)
                else:
                    cross(cv, x, y)
    return draw


def paw(cv, x, y, angle):
    ctx = cv.ctx
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(angle))
    tone = "#c6c6c6"
    paint(cv, ellipse(0, 6, 11, 9), tone, outline=False, shade=0.15, gloss=0.3)
    for tx, ty in ((-12, -6), (-4, -13), (4, -13), (12, -6)):
        paint(cv, ellipse(tx, ty, 4.5, 5.5), tone, outline=False, shade=0.15, gloss=0.3)
    ctx.restore()


def cross(cv, x, y):
    tone = "#c4c4c4"
    stroke(cv, ellipse(x, y, 17), tone, 3.4)
    stroke(cv, ellipse(x, y, 6), tone, 2.4)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        line(cv, [(x + dx * 9, y + dy * 9), (x + dx * 24, y + dy * 24)], tone, 3.4)


def brush(size_px):
    """White disc whose alpha is full up to 55 % of the radius and fades smoothly to the rim."""
    img = Image.new("RGBA", (size_px, size_px), (255, 255, 255, 0))
    px = img.load()
    c = (size_px - 1) / 2
    for yy in range(size_px):
        for xx in range(size_px):
            d = math.hypot(xx - c, yy - c) / (size_px / 2)
            t = min(1.0, max(0.0, (1.0 - d) / 0.45))
            a = t * t * (3 - 2 * t)
            px[xx, yy] = (255, 255, 255, round(255 * a))
    return img


def shadow(w_px, h_px):
    """A soft dark card shadow; the picture covers the middle 1/1.2 of it."""
    img = Image.new("L", (w_px, h_px), 0)
    d = ImageDraw.Draw(img)
    mx, my = w_px * 0.1, h_px * 0.1
    d.rounded_rectangle((mx, my, w_px - mx, h_px - my), radius=w_px * 0.04, fill=150)
    img = img.filter(ImageFilter.GaussianBlur(w_px * 0.035))
    out = Image.new("RGBA", (w_px, h_px), (22, 12, 30, 0))
    out.putalpha(img)
    return out
