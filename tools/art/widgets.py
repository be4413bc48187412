"""Pieces the popups are built from, in canvas units: panels, ribbons, buttons, boxes, ticks."""
import math

from PIL import ImageChops

import ui_icons
from style import COLOURS, OUTLINE, Art
from vector import (Circle, Poly, RRect, Stroke, Text, arc_points, shape, star_points,
                    text_width)

OUTLINE_W = 5.0
SOFT = (5, 5, 0.28)   # drop shadow of small pieces: offset, blur radius, opacity
# A shadow all round, for layers that carry run-time text at their centre: the trimmed frame
# then stays centred on the piece itself.
AROUND = (0, 4, 0.3)


def panel(art, box, colour, radius=44, shadow=True, stitch=(255, 255, 255, 170)):
    x0, y0, x1, y1 = box
    body = shape(RRect(x0, y0, x1, y1, radius))
    if shadow:
        art.shadow(body, OUTLINE_W + 2, dy=12, radius=10, opacity=0.35)
    art.sticker(body, colour, outline=OUTLINE_W + 1, lip=10, gloss=0.0)
    if stitch:
        dashed_rrect(art, (x0 + 13, y0 + 13, x1 - 13, y1 - 13), radius - 11, stitch)


def panel_shadow(art, box, radius=44):
    """The panel's shadow alone, for layouts that keep it in a layer of its own."""
    x0, y0, x1, y1 = box
    art.shadow(shape(RRect(x0, y0, x1, y1, radius)), OUTLINE_W + 2, dy=12, radius=10, opacity=0.4)


def rrect_outline_points(box, r, step=1.0):
    x0, y0, x1, y1 = box
    pts = []
    corners = ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180))
    for cx, cy, start in corners:
        pts += arc_points(cx, cy, r, start, start + 90, 12)
    pts.append(pts[0])
    # Resample evenly so dashes come out the same length along straights and corners.
    out, carry = [pts[0]], 0.0
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        seg = math.hypot(bx - ax, by - ay)
        t = step - carry
        while t <= seg:
            out.append((ax + (bx - ax) * t / seg, ay + (by - ay) * t / seg))
            t += step
        carry = seg - (t - step)
    return out


def dashed_rrect(art, box, r, colour, dash=14, gap=10, width=4):
    pts = rrect_outline_points(box, r)
    period = dash + gap
    parts, i = [], 0
    while i + dash < len(pts):
        parts.append(Stroke(pts[i:i + dash], width))
        i += period
    art.paint(art.mask(shape(*parts)), colour[:3], colour[3] / 255 if len(colour) > 3 else 1)


def label(art, text, size, cx, cy, colour="white", outline=OUTLINE_W, shadow=True):
    """A line of lettering: light body, dark outline, soft shadow."""
    shp = shape(Text(text, size, cx, cy))
    if shadow:
        art.shadow(shp, outline, dy=3, radius=2, opacity=0.3)
    art.sticker(shp, colour, outline=outline, lip=max(1.5, size * 0.07), gloss=0.0)


def fit_size(text, size, width):
    """The size at which text fits width, or `size` when it already does."""
    return min(size, size * width / text_width(text, size))


def ribbon(art, cx, cy, width, height, text, colour="orange", text_size=34):
    """A title banner with folded tails, its text (when given) in white."""
    tail_w, drop, tail_h = height * 0.62, height * 0.26, height * 0.78
    tails = []
    for side in (-1, 1):
        inner = cx + side * (width / 2 - 24)
        outer = cx + side * (width / 2 + tail_w)
        top = cy - tail_h / 2 + drop
        bottom = top + tail_h
        notch = outer - side * tail_w * 0.4
        tails.append(Poly([(inner, top), (outer, top), (notch, (top + bottom) / 2),
                           (outer, bottom), (inner, bottom)], round_=3))
    lip = COLOURS[colour][2]
    dark = tuple(int(v * 0.78) for v in lip)
    art.shadow(shape(*tails), OUTLINE_W, dy=5, radius=4, opacity=0.3)
    art.sticker(shape(*tails), (lip, dark, dark), outline=OUTLINE_W, lip=0, gloss=0)
    band = shape(RRect(cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2,
                       height * 0.3))
    art.shadow(band, OUTLINE_W, dy=5, radius=4, opacity=0.3)
    art.sticker(band, colour, outline=OUTLINE_W, lip=height * 0.12, gloss=0.3)
    if text:
        size = fit_size(text, text_size, width - 30)
        label(art, text, size, cx, cy - height * 0.04, shadow=False)


def round_button(art, cx, cy, r, colour, symbol_shape, symbol_scale=1.0):
    body = shape(Circle(cx, cy, r))
    art.sticker(body, colour, outline=OUTLINE_W, lip=r * 0.16, gloss=0.35, shadow=SOFT)
    icon = symbol_shape.fitted(ui_icons.UNITS, cx, cy - r * 0.04, r * 2 * symbol_scale)
    art.sticker(icon, "white", outline=OUTLINE_W - 1, lip=r * 0.07, gloss=0)


def close_button(art, cx, cy, r=32):
    round_button(art, cx, cy, r, "red", ui_icons.close(), 1.05)


def plate(art, box, colour, radius=None, lip=None, gloss=0.32, shadow=SOFT):
    x0, y0, x1, y1 = box
    r = radius if radius is not None else min(x1 - x0, y1 - y0) * 0.28
    body = shape(RRect(x0, y0, x1, y1, r))
    art.sticker(body, colour, outline=OUTLINE_W, lip=lip if lip is not None else (y1 - y0) * 0.12,
                gloss=gloss, shadow=shadow)


def sunken_field(art, box, colour, radius=24):
    """A field pressed into the panel: plain fill, thin rim, shade along its top edge."""
    x0, y0, x1, y1 = box
    body = shape(RRect(x0, y0, x1, y1, radius))
    top, bottom, rim = COLOURS[colour] if isinstance(colour, str) else colour
    art.paint(art.mask(body, 3), rim)
    m = art.mask(body)
    art.paint_gradient(m, top, bottom)
    inner = shape(RRect(x0, y0 + 7, x1, y1 + 40, radius))
    art.paint(ImageChops.subtract(m, art.mask(inner)), OUTLINE, 0.16)


def check_box(art, cx, cy, size=46):
    h = size / 2
    body = shape(RRect(cx - h, cy - h, cx + h, cy + h, size * 0.24))
    top = COLOURS["white"][0]
    art.paint(art.mask(body, OUTLINE_W), OUTLINE)
    m = art.mask(body)
    art.paint_gradient(m, (226, 232, 248), top)


def tick(art, cx, cy, size=58):
    shp = ui_icons.tick().fitted(ui_icons.UNITS, cx + size * 0.08, cy - size * 0.12, size * 1.5)
    art.sticker(shp, "green", outline=OUTLINE_W, lip=3, gloss=0, shadow=(3, 2, 0.25))


def star(art, cx, cy, outer, colour="gold", turn=-90):
    pts = star_points(cx, cy, outer * 0.88, outer * 0.43, turn=turn)
    shp = shape(Poly(pts, round_=outer * 0.12))
    art.sticker(shp, colour, outline=OUTLINE_W, lip=outer * 0.1, gloss=0.45, shadow=SOFT)


def padlock(art, cx, cy, size):
    """A gold padlock with a steel shackle, about `size` units tall."""
    bw, bh = size * 0.8, size * 0.58
    top = cy + size / 2 - bh
    arm = bw * 0.3
    bar = size * 0.13
    shackle = shape(Stroke(arc_points(cx, top - size * 0.02, arm, 180, 360, 20)
                           + [(cx + arm, top + 8)], bar),
                    Stroke([(cx - arm, top - size * 0.02), (cx - arm, top + 8)], bar))
    art.sticker(shackle, "steel", outline=OUTLINE_W, lip=2.5, gloss=0.0, shadow=SOFT)
    body = shape(RRect(cx - bw / 2, top, cx + bw / 2, cy + size / 2, size * 0.16))
    art.sticker(body, "gold", outline=OUTLINE_W, lip=size * 0.08, gloss=0.4, shadow=SOFT)
    hole_y = top + bh * 0.42
    keyhole = shape(Circle(cx, hole_y, size * 0.08),
                    Poly([(cx - size * 0.035, hole_y), (cx + size * 0.035, hole_y),
                          (cx + size * 0.055, hole_y + size * 0.17),
                          (cx - size * 0.055, hole_y + size * 0.17)], round_=1.5))
    art.paint(art.mask(keyhole), OUTLINE)


def new_layer(canvas, k=4):
    return Art(canvas[0], canvas[1], k)
