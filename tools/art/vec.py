"""Small vector toolkit over cairo: a canvas in content units, colours, and the
outlined, softly shaded shapes that every drawing of the game is built from."""
import math

import cairo
from PIL import Image

DARK = (0.16, 0.10, 0.22)


def rgb(hexcode):
    hexcode = hexcode.lstrip("#")
    return tuple(int(hexcode[i:i + 2], 16) / 255 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, (1, 1, 1), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


def ink(c):
    """Outline colour for a fill: a deep shade of it leaning to a dark plum."""
    return mix(darken(c, 0.55), DARK, 0.45)


def col(c):
    return rgb(c) if isinstance(c, str) else c


class Canvas:
    """A transparent drawing surface of w x h content units rendered at `scale` pixels per unit."""

    def __init__(self, w, h, scale):
        self.w, self.h, self.scale = w, h, scale
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, round(w * scale), round(h * scale))
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(scale, scale)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def image(self):
        self.surface.flush()
        s = self.surface
        return Image.frombuffer("RGBA", (s.get_width(), s.get_height()), bytes(s.get_data()),
                                "raw", "BGRa", s.get_stride(), 1).copy()


# Paths: each takes the context and adds a closed sub-path.

def ellipse(x, y, rx, ry=None, angle=0):
    ry = rx if ry is None else ry

    def path(ctx):
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(math.radians(angle))
        ctx.scale(rx, ry)
        ctx.new_sub_path()
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.close_path()
        ctx.restore()
    return path


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)

    def path(ctx):
        ctx.new_sub_path()
        ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
        ctx.close_path()
    return path


def poly(points, smooth=0.0):
    """A closed polygon; with `smooth` > 0 its corners are rounded by that many units."""
    points = clockwise(points)

    def path(ctx):
        n = len(points)
        if smooth <= 0:
            ctx.move_to(*points[0])
            for p in points[1:]:
                ctx.line_to(*p)
            ctx.close_path()
            return
        for i in range(n):
            p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
            a = _toward(p1, p0, smooth)
            b = _toward(p1, p2, smooth)
            if i == 0:
                ctx.move_to(*a)
            else:
                ctx.line_to(*a)
            ctx.curve_to(*mix(a, p1, 0.6), *mix(b, p1, 0.6), *b)
        ctx.close_path()
    return path


def clockwise(points):
    """Every closed path turns clockwise on screen, like arcs, so overlapping parts unite."""
    area = sum(points[i - 1][0] * points[i][1] - points[i][0] * points[i - 1][1] for i in range(len(points)))
    return list(points) if area >= 0 else list(reversed(points))


def _toward(p, q, d):
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1
    d = min(d, length / 2)
    return (p[0] + dx / length * d, p[1] + dy / length * d)


def star_points(x, y, r_out, r_in, n=5, angle=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(angle + i * 180 / n)
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return pts


def star(x, y, r_out, r_in=None, n=5, angle=-90, smooth=None):
    r_in = r_out * 0.5 if r_in is None else r_in
    return poly(star_points(x, y, r_out, r_in, n, angle), r_out * 0.12 if smooth is None else smooth)


def blob(points):
    """A smooth closed curve through `points` (Catmull-Rom turned into Bezier segments)."""
    points = clockwise(points)

    def path(ctx):
        n = len(points)
        ctx.move_to(*points[0])
        for i in range(n):
            p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
            ctx.curve_to(*c1, *c2, *p2)
        ctx.close_path()
    return path


def custom(fn):
    """A path drawn by `fn(ctx)` with ordinary cairo calls."""
    return fn


def union(*paths):
    def path(ctx):
        for p in paths:
            p(ctx)
    return path


# Painting

def shade_inside(ctx, path, color, dx, dy, alpha, steps=6):
    """A soft crescent of `color` along the edge of `path` opposite to the offset (dx, dy)."""
    ctx.save()
    ctx.new_path()
    path(ctx)
    ctx.clip()
    for i in range(1, steps + 1):
        t = i / steps
        ctx.push_group()
        ctx.set_source_rgba(*color, alpha / steps)
        ctx.paint()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.new_path()
        ctx.save()
        ctx.translate(dx * t, dy * t)
        path(ctx)
        ctx.restore()
        ctx.fill()
        ctx.pop_group_to_source()
        ctx.paint()
    ctx.restore()


def paint(cv, path, fill, outline=True, width=3.0, shade=0.22, gloss=0.35, flat=False, light=None):
    """Fills `path` with `fill` (hex or rgb), shades it softly and draws its outline.

    outline: True for the fill's own ink, a colour, or False. shade and gloss are the strengths of
    the dark lower-right rim and the bright upper-left rim; `flat` skips both."""
    ctx = cv.ctx
    fill = col(fill)
    ctx.new_path()
    path(ctx)
    x0, y0, x1, y1 = ctx.path_extents()
    size = max(x1 - x0, y1 - y0, 1)
    ctx.set_source_rgb(*fill)
    ctx.fill()
    if not flat:
        depth = min(size * 0.16, 14)
        shade_inside(ctx, path, darken(fill, 0.45), -depth, -depth, shade)
        if gloss:
            g = min(size * 0.09, 8)
            shade_inside(ctx, path, lighten(fill, 0.8) if light is None else col(light), g, g, gloss)
    if outline:
        stroke(cv, path, ink(fill) if outline is True else col(outline), width)


def stroke(cv, path, color, width, alpha=1.0):
    ctx = cv.ctx
    ctx.new_path()
    path(ctx)
    ctx.set_source_rgba(*col(color), alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def fill(cv, path, color, alpha=1.0):
    ctx = cv.ctx
    ctx.new_path()
    path(ctx)
    ctx.set_source_rgba(*col(color), alpha)
    ctx.fill()


def paint_union(cv, paths, fill_color, width=3.0, outline=True, shade=0.22, gloss=0.35):
    """Several overlapping shapes painted as one outlined body (clouds, manes, wool)."""
    fill_color = col(fill_color)
    line = ink(fill_color) if outline is True else col(outline)
    if outline:
        for p in paths:
            stroke(cv, p, line, width * 2)
    paint(cv, union(*paths), fill_color, outline=False, shade=shade, gloss=gloss)


def line(cv, pts, color, width, curve=False):
    ctx = cv.ctx
    ctx.new_path()
    ctx.move_to(*pts[0])
    if curve:
        for i in range(1, len(pts) - 2, 3):
            ctx.curve_to(*pts[i], *pts[i + 1], *pts[i + 2])
    else:
        for p in pts[1:]:
            ctx.line_to(*p)
    ctx.set_source_rgb(*col(color))
    ctx.set_line_width(width)
    ctx.stroke()


def glow(cv, x, y, r, color, alpha=1.0):
    """A radial glow fading from `color` at the centre to nothing at radius r."""
    ctx = cv.ctx
    g = cairo.RadialGradient(x, y, 0, x, y, r)
    c = col(color)
    g.add_color_stop_rgba(0, *c, alpha)
    g.add_color_stop_rgba(1, *c, 0)
    ctx.set_source(g)
    ctx.new_path()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.fill()


def linear(cv, rect, stops, vertical=True):
    """Fills rect (x, y, w, h) with a linear gradient of (offset, colour[, alpha]) stops."""
    ctx = cv.ctx
    x, y, w, h = rect
    g = cairo.LinearGradient(x, y, x, y + h) if vertical else cairo.LinearGradient(x, y, x + w, y)
    for s in stops:
        g.add_color_stop_rgba(s[0], *col(s[1]), s[2] if len(s) > 2 else 1)
    ctx.set_source(g)
    ctx.rectangle(x, y, w, h)
    ctx.fill()


def fill_gradient(cv, path, stops, p0, p1):
    ctx = cv.ctx
    g = cairo.LinearGradient(*p0, *p1)
    for s in stops:
        g.add_color_stop_rgba(s[0], *col(s[1]), s[2] if len(s) > 2 else 1)
    ctx.new_path()
    path(ctx)
    ctx.set_source(g)
    ctx.fill()


def drop_shadow(cv, x, y, rx, ry, alpha=0.28):
    """A soft oval shadow on the ground."""
    ctx = cv.ctx
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1, ry / rx)
    glow(cv, 0, 0, rx, DARK, alpha)
    ctx.restore()


def tube(cv, pts, width, color, outline=True, line_width=3.0, curve=True):
    """A thick rounded stroke with an outline (tails, legs, handles): pts as for `line`."""
    c = col(color)
    if outline:
        line(cv, pts, ink(c) if outline is True else col(outline), width + 2 * line_width, curve)
    line(cv, pts, c, width, curve)
    line(cv, _shift(pts, -width * 0.18), lighten(c, 0.35), width * 0.25, curve)


def _shift(pts, d):
    return [(x + d * 0.3, y + d) for x, y in pts]
