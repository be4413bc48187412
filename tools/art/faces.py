"""Friendly faces: big glossy eyes, rosy cheeks, smiles and noses."""
import math

from vec import DARK, col, ellipse, fill, glow, paint, stroke, custom, darken

PUPIL = (0.14, 0.09, 0.18)


def eye(cv, x, y, r, look=(0.12, 0.1), iris=None, lid=None, white=True):
    """A big cartoon eye of radius r at (x, y); `look` moves the pupil in parts of r."""
    ry = r * 1.12
    if white:
        paint(cv, ellipse(x, y, r, ry), "#ffffff", outline=DARK, width=max(1.2, r * 0.16),
              shade=0.16, gloss=0)
    px, py = x + look[0] * r, y + look[1] * r
    pr = r * (0.7 if white else 1.0)
    if iris:
        fill(cv, ellipse(px, py, pr, pr * 1.08), iris)
        fill(cv, ellipse(px, py, pr * 0.62, pr * 0.68), PUPIL)
    else:
        fill(cv, ellipse(px, py, pr, pr * 1.08), PUPIL)
    fill(cv, ellipse(px - pr * 0.36, py - pr * 0.4, pr * 0.36), "#ffffff")
    fill(cv, ellipse(px + pr * 0.34, py + pr * 0.36, pr * 0.16), "#ffffff", 0.9)
    if lid:
        # an upper lid in the skin colour makes a sleepy, gentle look
        ctx = cv.ctx
        ctx.save()
        ctx.new_path()
        ellipse(x, y, r, ry)(ctx)
        ctx.clip()
        fill(cv, ellipse(x, y - ry * 1.25, r * 1.4, ry * 0.75), lid)
        ctx.restore()
        stroke(cv, ellipse(x, y, r, ry), DARK, max(1.2, r * 0.16))


def closed_eye(cv, x, y, r, width=None):
    """A happy closed eye (an upward arc)."""
    ctx = cv.ctx
    ctx.new_path()
    ctx.arc(x, y + r * 0.3, r, math.radians(200), math.radians(340))
    ctx.set_source_rgb(*DARK)
    ctx.set_line_width(width or r * 0.35)
    ctx.stroke()


def cheeks(cv, x1, x2, y, r, color="#ff7b9c", alpha=0.55):
    for x in (x1, x2):
        glow(cv, x, y, r, color, alpha)


def smile(cv, x, y, r, width=2.4, open_mouth=False, tongue="#ff7b8a"):
    """A smile centred at (x, y) of half-width r; `open_mouth` draws a laughing mouth."""
    ctx = cv.ctx
    if open_mouth:
        def mouth(c):
            c.move_to(x - r, y - r * 0.15)
            c.curve_to(x - r * 0.6, y + r * 1.2, x + r * 0.6, y + r * 1.2, x + r, y - r * 0.15)
            c.curve_to(x + r * 0.3, y + r * 0.05, x - r * 0.3, y + r * 0.05, x - r, y - r * 0.15)
            c.close_path()
        paint(cv, custom(mouth), "#8a1d3a", outline=DARK, width=width, shade=0.1, gloss=0)
        ctx.save()
        ctx.new_path()
        mouth(ctx)
        ctx.clip()
        fill(cv, ellipse(x, y + r * 0.8, r * 0.55, r * 0.4), tongue)
        ctx.restore()
        stroke(cv, custom(mouth), DARK, width)
        return
    ctx.new_path()
    ctx.move_to(x - r, y)
    ctx.curve_to(x - r * 0.5, y + r * 0.75, x + r * 0.5, y + r * 0.75, x + r, y)
    ctx.set_source_rgb(*DARK)
    ctx.set_line_width(width)
    ctx.stroke()


def cat_mouth(cv, x, y, r, width=2.2):
    """The 'w' mouth of cats, dogs and lions, hanging from the nose at (x, y)."""
    ctx = cv.ctx
    ctx.new_path()
    ctx.move_to(x, y - r * 0.2)
    ctx.line_to(x, y + r * 0.25)
    ctx.move_to(x - r, y + r * 0.1)
    ctx.curve_to(x - r * 0.8, y + r * 0.7, x - r * 0.05, y + r * 0.65, x, y + r * 0.25)
    ctx.curve_to(x + r * 0.05, y + r * 0.65, x + r * 0.8, y + r * 0.7, x + r, y + r * 0.1)
    ctx.set_source_rgb(*DARK)
    ctx.set_line_width(width)
    ctx.stroke()


def nose(cv, x, y, r, color="#3a2230"):
    def path(c):
        c.move_to(x - r, y - r * 0.45)
        c.curve_to(x - r, y - r * 0.95, x + r, y - r * 0.95, x + r, y - r * 0.45)
        c.curve_to(x + r * 0.8, y + r * 0.2, x + r * 0.2, y + r * 0.6, x, y + r * 0.6)
        c.curve_to(x - r * 0.2, y + r * 0.6, x - r * 0.8, y + r * 0.2, x - r, y - r * 0.45)
        c.close_path()
    paint(cv, custom(path), color, outline=DARK, width=r * 0.3, shade=0.1, gloss=0.5)
    fill(cv, ellipse(x - r * 0.3, y - r * 0.45, r * 0.28, r * 0.16), "#ffffff", 0.7)


def whiskers(cv, x, y, spread, length, width=1.6, color=None):
    ctx = cv.ctx
    c = col(color) if color else darken(DARK, 0)
    for side in (-1, 1):
        for k in (-1, 0, 1):
            ctx.new_path()
            ctx.move_to(x + side * spread, y + k * 4)
            ctx.curve_to(x + side * (spread + length * 0.5), y + k * 6 - 1,
                         x + side * (spread + length * 0.8), y + k * 8,
                         x + side * (spread + length), y + k * 10 + 1)
            ctx.set_source_rgba(*c, 0.8)
            ctx.set_line_width(width)
            ctx.stroke()
