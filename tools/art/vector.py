"""Shapes in design units that render as masks, grown by an exact distance (holes shrink).

A shape is a union of primitives minus a union of holes. Growing a union grows each part, so
thick outlines come out even everywhere without any pixel morphology.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
_fonts = {}


def font(px):
    if not os.path.isfile(FONT_PATH):
        raise SystemExit(f"{FONT_PATH} is missing: apt-get install fonts-dejavu-core")
    px = max(1, int(round(px)))
    if px not in _fonts:
        _fonts[px] = ImageFont.truetype(FONT_PATH, px)
    return _fonts[px]


class Poly:
    """A polygon; growing it sweeps a disc along its edges, so its corners come out round."""

    def __init__(self, points, round_=0.0):
        self.points, self.round = list(points), round_

    def moved(self, s, ox, oy):
        return Poly([(ox + x * s, oy + y * s) for x, y in self.points], self.round * s)

    def draw(self, d, k, grow):
        g = grow + self.round
        pts = [(x * k, y * k) for x, y in self.points]
        d.polygon(pts, fill=255)
        if g < 0:
            raise ValueError("a polygon cannot shrink")
        if g > 0:
            r = g * k
            for a, b in zip(pts, pts[1:] + pts[:1]):
                d.line([a, b], fill=255, width=max(1, int(round(2 * r))))
            for x, y in pts:
                d.ellipse([x - r, y - r, x + r, y + r], fill=255)


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def moved(self, s, ox, oy):
        return Circle(ox + self.cx * s, oy + self.cy * s, self.r * s)

    def draw(self, d, k, grow):
        r = (self.r + grow) * k
        if r > 0:
            d.ellipse([self.cx * k - r, self.cy * k - r, self.cx * k + r, self.cy * k + r], fill=255)


class Ellipse:
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def moved(self, s, ox, oy):
        return Ellipse(ox + self.cx * s, oy + self.cy * s, self.rx * s, self.ry * s)

    def draw(self, d, k, grow):
        rx, ry = (self.rx + grow) * k, (self.ry + grow) * k
        if rx > 0 and ry > 0:
            d.ellipse([self.cx * k - rx, self.cy * k - ry, self.cx * k + rx, self.cy * k + ry],
                      fill=255)


class RRect:
    def __init__(self, x0, y0, x1, y1, r):
        self.box, self.r = (x0, y0, x1, y1), r

    def moved(self, s, ox, oy):
        x0, y0, x1, y1 = self.box
        return RRect(ox + x0 * s, oy + y0 * s, ox + x1 * s, oy + y1 * s, self.r * s)

    def draw(self, d, k, grow):
        x0, y0, x1, y1 = self.box
        box = [(x0 - grow) * k, (y0 - grow) * k, (x1 + grow) * k, (y1 + grow) * k]
        if box[2] > box[0] and box[3] > box[1]:
            d.rounded_rectangle(box, radius=max(0.0, (self.r + grow) * k), fill=255)


class Stroke:
    """A polyline of the given width with round caps and joins."""

    def __init__(self, points, width):
        self.points, self.width = list(points), width

    def moved(self, s, ox, oy):
        return Stroke([(ox + x * s, oy + y * s) for x, y in self.points], self.width * s)

    def draw(self, d, k, grow):
        r = (self.width / 2 + grow) * k
        if r <= 0:
            return
        pts = [(x * k, y * k) for x, y in self.points]
        d.line(pts, fill=255, width=max(1, int(round(2 * r))))
        for x, y in pts:
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)


class Text:
    """A line of DejaVu Sans Bold centred on (cx, cy); growing strokes its outline."""

    def __init__(self, text, size, cx, cy):
        self.text, self.size, self.cx, self.cy = text, size, cx, cy

    def moved(self, s, ox, oy):
        return Text(self.text, self.size * s, ox + self.cx * s, oy + self.cy * s)

    def draw(self, d, k, grow):
        if grow < 0:
            raise ValueError("text cannot shrink")
        d.text((self.cx * k, self.cy * k), self.text, font=font(self.size * k), fill=255,
               anchor="mm", stroke_width=int(round(grow * k)), stroke_fill=255)


def text_width(text, size):
    return font(size * 8).getlength(text) / 8


def arc_points(cx, cy, r, start_deg, end_deg, steps=24):
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
            for a in (start_deg + (end_deg - start_deg) * i / steps for i in range(steps + 1))]


def star_points(cx, cy, outer, inner, tips=5, turn=-90):
    pts = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / tips)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, steps=96):
    """The classic heart curve, point down, about 2.1 x size wide, centred near (cx, cy)."""
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 16, cy - y * size / 16))
    return pts


def rotated_rect(cx, cy, w, h, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + x * c - y * s, cy + x * s + y * c)
            for x, y in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]


class Shape:
    def __init__(self, parts, holes=()):
        self.parts, self.holes = list(parts), list(holes)

    def __add__(self, other):
        return Shape(self.parts + other.parts, self.holes + other.holes)

    def moved(self, s, ox, oy):
        """The shape scaled by s and then shifted by (ox, oy)."""
        return Shape([p.moved(s, ox, oy) for p in self.parts],
                     [h.moved(s, ox, oy) for h in self.holes])

    def fitted(self, design, cx, cy, size):
        """A shape drawn on a design x design square, scaled to `size` and centred on (cx, cy)."""
        s = size / design
        return self.moved(s, cx - design / 2 * s, cy - design / 2 * s)

    def mask(self, size, k, grow=0.0):
        """An L mask of `size` pixels at k pixels per unit, every edge moved out by `grow`."""
        m = Image.new("L", size, 0)
        d = ImageDraw.Draw(m)
        for p in self.parts:
            p.draw(d, k, grow)
        for h in self.holes:
            # A hole shrinks when the shape grows, so the outline runs round its inside too.
            scratch = Image.new("L", size, 0)
            h.draw(ImageDraw.Draw(scratch), k, -grow)
            m.paste(0, (0, 0), scratch)
        return m


def shape(*parts, holes=()):
    return Shape(parts, holes)
