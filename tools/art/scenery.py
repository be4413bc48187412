"""Backgrounds for the pictures: skies, sun, clouds, hills, meadows, a pond, a road, rails."""
import math
import random

from vec import (DARK, custom, ellipse, fill, glow, line, linear, paint, paint_union, rrect, star,
                 col, lighten, darken, ink, poly)
import faces

W, H = 320, 480


def sky(cv, top="#3fb7ff", bottom="#c9f0ff"):
    linear(cv, (0, 0, W, H), [(0, top), (0.55, bottom), (1, bottom)])


def sun(cv, x, y, r, face=True, color="#ffd21f"):
    glow(cv, x, y, r * 2.4, "#fff3a0", 0.7)
    for i in range(12):
        a = math.radians(i * 30 + 8)
        pts = [(x + math.cos(a - 0.13) * r * 1.2, y + math.sin(a - 0.13) * r * 1.2),
               (x + math.cos(a) * r * 1.65, y + math.sin(a) * r * 1.65),
               (x + math.cos(a + 0.13) * r * 1.2, y + math.sin(a + 0.13) * r * 1.2)]
        paint(cv, poly(pts, 3), "#ffb81f", width=2.2, shade=0.1, gloss=0)
    paint(cv, ellipse(x, y, r), color, width=3, shade=0.25)
    if face:
        faces.closed_eye(cv, x - r * 0.35, y - r * 0.08, r * 0.16, r * 0.09)
        faces.closed_eye(cv, x + r * 0.35, y - r * 0.08, r * 0.16, r * 0.09)
        faces.cheeks(cv, x - r * 0.55, x + r * 0.55, y + r * 0.2, r * 0.2, "#ff8a3d", 0.6)
        faces.smile(cv, x, y + r * 0.22, r * 0.3, r * 0.08)


def cloud(cv, x, y, s=1.0, color="#ffffff"):
    parts = [ellipse(x - 22 * s, y + 4 * s, 16 * s), ellipse(x, y - 6 * s, 21 * s),
             ellipse(x + 22 * s, y + 2 * s, 17 * s), ellipse(x, y + 8 * s, 26 * s, 12 * s)]
    paint_union(cv, parts, color, width=1.4, outline="#9fd3f0", shade=0.18, gloss=0)


def hill(cv, y, amp, color, phase=0.0, waves=1.3, outline=True):
    def path(c):
        c.move_to(-10, H + 10)
        c.line_to(-10, y)
        n = 24
        for i in range(n + 1):
            x = -10 + (W + 20) * i / n
            c.line_to(x, y - amp * math.sin(phase + waves * math.pi * i / n))
        c.line_to(W + 10, H + 10)
        c.close_path()
    paint(cv, custom(path), color, outline=ink(col(color)) if outline else False, width=2.5,
          shade=0.0, gloss=0.35)


def meadow(cv, y, color="#6fd13f"):
    linear(cv, (0, y, W, H - y), [(0, lighten(col(color), 0.15)), (1, darken(col(color), 0.12))])


def grass_tuft(cv, x, y, s=1.0, color="#3fae2a"):
    pts = [(x - 9 * s, y), (x - 7 * s, y - 10 * s), (x - 3 * s, y - 3 * s), (x, y - 14 * s),
           (x + 3 * s, y - 3 * s), (x + 7 * s, y - 11 * s), (x + 9 * s, y)]
    paint(cv, poly(pts, 1.2 * s), color, width=1.6, shade=0.1, gloss=0)


def flower(cv, x, y, s=1.0, petal="#ff5fa2", heart="#ffd21f"):
    line(cv, [(x, y + 4 * s), (x, y + 14 * s)], "#2f9a2a", 2.2 * s)
    petals = [ellipse(x + math.cos(a) * 4.6 * s, y + math.sin(a) * 4.6 * s, 3.8 * s)
              for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5))]
    paint_union(cv, petals, petal, width=1.0, shade=0.15, gloss=0.2)
    paint(cv, ellipse(x, y, 2.8 * s), heart, width=1.0, shade=0.1, gloss=0.3)


def sprinkle(cv, rng, area, count, kinds=("tuft", "flower"), colors=("#ff5fa2", "#ffffff", "#ffd21f", "#b26bff")):
    x0, y0, x1, y1 = area
    items = []
    for _ in range(count):
        items.append((rng.uniform(y0, y1), rng.uniform(x0, x1), rng.choice(kinds), rng.choice(colors)))
    for y, x, kind, c in sorted(items):
        s = 0.7 + 0.6 * (y - y0) / max(1, y1 - y0)
        if kind == "tuft":
            grass_tuft(cv, x, y, s)
        else:
            flower(cv, x, y, s, petal=c)


def fence(cv, y, color="#f7f1e3", start=-6, end=W + 6, step=34):
    paint(cv, rrect(start, y + 10, end - start, 8, 3), color, width=2.2, shade=0.2, gloss=0)
    paint(cv, rrect(start, y + 28, end - start, 8, 3), color, width=2.2, shade=0.2, gloss=0)
    x = start + 8
    while x < end:
        paint(cv, poly([(x, y + 48), (x, y + 6), (x + 7, y - 2), (x + 14, y + 6), (x + 14, y + 48)], 2),
              color, width=2.2, shade=0.2, gloss=0.2)
        x += step


def farm(cv, seed, sky_top="#3fb7ff", grass="#72d43f", hills=("#a6e36a", "#8bd24f"), horizon=300,
         sun_at=(262, 70), with_fence=True):
    rng = random.Random(seed)
    sky(cv, sky_top)
    sun(cv, *sun_at, 30)
    left_sun = sun_at[0] < W / 2
    cloud(cv, 250 if left_sun else 70, 78, 1.0)
    cloud(cv, 130 if left_sun else 190, 140, 0.7)
    hill(cv, horizon - 60, 26, hills[0], phase=0.6, waves=1.6)
    hill(cv, horizon - 26, 20, hills[1], phase=2.2, waves=1.2)
    if with_fence:
        fence(cv, horizon - 50)
    meadow(cv, horizon, grass)
    hill(cv, horizon, 10, grass, phase=1.0, waves=2.0, outline=False)
    sprinkle(cv, rng, (8, horizon + 10, W - 8, H - 8), 16)


def pond(cv, seed):
    rng = random.Random(seed)
    sky(cv, "#45c0ff")
    sun(cv, 60, 68, 26)
    cloud(cv, 230, 70, 0.9)
    cloud(cv, 120, 130, 0.6)
    hill(cv, 236, 24, "#9fe060", phase=2.6, waves=1.4)
    meadow(cv, 262, "#6fd13f")
    hill(cv, 262, 8, "#6fd13f", phase=0.4, waves=2.2, outline=False)
    water = ellipse(160, 392, 200, 96)
    paint(cv, water, "#3ec6f0", outline="#1f7fb0", width=3, shade=0.25, gloss=0.2)
    for x, y, w in ((86, 372, 34), (210, 410, 42), (150, 440, 30), (250, 360, 24)):
        line(cv, [(x - w / 2, y), (x + w / 2, y)], "#bff0ff", 2.4)
    for x, y, s in ((40, 350, 1.0), (286, 420, 1.1), (120, 460, 0.8)):
        lily_pad(cv, x, y, s)
    for x in (18, 30, 300, 290):
        reed(cv, x, 330 if x < 100 else 340, rng.uniform(0.9, 1.2))
    sprinkle(cv, rng, (8, 270, W - 8, 296), 8)


def lily_pad(cv, x, y, s):
    def path(c):
        c.move_to(x, y)
        c.arc(x, y, 18 * s, math.radians(20), math.radians(340))
        c.close_path()
    ctx = cv.ctx
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1, 0.5)
    ctx.translate(-x, -y)
    paint(cv, custom(path), "#49c23a", width=2.4, shade=0.2, gloss=0.2)
    ctx.restore()


def reed(cv, x, y, s):
    line(cv, [(x, y + 40 * s), (x + 2, y - 10 * s)], "#2f8a2a", 3)
    paint(cv, rrect(x - 4 * s + 2, y - 34 * s, 8 * s, 26 * s, 4 * s), "#a8652e", width=2, shade=0.2, gloss=0.2)


def savanna(cv, seed):
    rng = random.Random(seed)
    linear(cv, (0, 0, W, H), [(0, "#ff9a3c"), (0.45, "#ffd66b"), (1, "#ffe9a6")])
    sun(cv, 254, 66, 30, color="#fff06b")
    cloud(cv, 70, 64, 0.8, "#fff6e0")
    hill(cv, 250, 18, "#f2b64b", phase=1.4, waves=1.2)
    acacia(cv, 18, 258, 0.7)
    acacia(cv, 300, 262, 0.6)
    meadow(cv, 276, "#f5c542")
    hill(cv, 276, 8, "#f5c542", phase=0.2, waves=2.4, outline=False)
    for _ in range(14):
        grass_tuft(cv, rng.uniform(10, W - 10), rng.uniform(300, H - 6), rng.uniform(0.8, 1.3), "#d9a21f")


def acacia(cv, x, y, s=1.0):
    ctx = cv.ctx
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    ctx.translate(-x, -y)
    _acacia(cv, x, y)
    ctx.restore()


def _acacia(cv, x, y):
    paint(cv, poly([(x - 5, y), (x - 3, y - 50), (x - 16, y - 68), (x - 12, y - 70), (x + 1, y - 56),
                    (x + 14, y - 72), (x + 18, y - 69), (x + 5, y - 50), (x + 6, y)], 2),
          "#8a5a2b", width=2.2, shade=0.2, gloss=0)
    tops = [ellipse(x - 20, y - 76, 26, 10), ellipse(x + 16, y - 80, 28, 11), ellipse(x - 2, y - 86, 22, 9)]
    paint_union(cv, tops, "#5aa83a", width=1.6, shade=0.2, gloss=0.2)


def road(cv, seed):
    rng = random.Random(seed)
    sky(cv, "#38b4ff")
    sun(cv, 268, 64, 26)
    cloud(cv, 80, 70, 0.9)
    cloud(cv, 170, 126, 0.6)
    hill(cv, 230, 30, "#a6e36a", phase=0.4, waves=1.3)
    for x, y in ((50, 226), (110, 214), (236, 222)):
        tree(cv, x, y, 0.8)
    meadow(cv, 250, "#6fd13f")
    hill(cv, 250, 8, "#6fd13f", phase=1.4, waves=2.6, outline=False)

    def street(c):
        c.move_to(-10, 326)
        c.curve_to(100, 312, 220, 312, W + 10, 326)
        c.line_to(W + 10, 430)
        c.curve_to(220, 418, 100, 418, -10, 430)
        c.close_path()
    paint(cv, custom(street), "#6d7387", outline="#3b3f52", width=3, shade=0.2, gloss=0.1)
    for x in range(-6, W, 46):
        fill(cv, rrect(x, 368, 26, 5, 2.5), "#ffffff", 0.95)
    sprinkle(cv, rng, (8, 262, W - 8, 300), 8)
    sprinkle(cv, rng, (8, 440, W - 8, H - 6), 6)


def tree(cv, x, y, s=1.0):
    paint(cv, rrect(x - 5 * s, y - 10 * s, 10 * s, 26 * s, 3 * s), "#9a6231", width=2, shade=0.2, gloss=0)
    crown = [ellipse(x, y - 26 * s, 20 * s), ellipse(x - 14 * s, y - 14 * s, 14 * s),
             ellipse(x + 14 * s, y - 14 * s, 14 * s)]
    paint_union(cv, crown, "#43b83a", width=1.6, shade=0.25, gloss=0.3)


def rails(cv, seed):
    rng = random.Random(seed)
    sky(cv, "#52c3ff", "#d8f4ff")
    sun(cv, 272, 70, 26)
    cloud(cv, 184, 52, 0.8)
    hill(cv, 222, 40, "#b3e877", phase=3.5, waves=1.2)
    hill(cv, 246, 20, "#94d85a", phase=0.5, waves=1.8)
    meadow(cv, 270, "#6fd13f")
    hill(cv, 270, 6, "#6fd13f", phase=0.9, waves=2.4, outline=False)
    for x in range(-10, W + 10, 22):
        paint(cv, rrect(x, 364, 12, 28, 3), "#a8703c", width=1.8, shade=0.2, gloss=0)
    for yy in (384, 367):
        paint(cv, rrect(-10, yy, W + 20, 6, 2), "#c2c8d6", outline="#4a4f63", width=1.8, shade=0.3, gloss=0.4)
    sprinkle(cv, rng, (8, 280, W - 8, 330), 9)
    sprinkle(cv, rng, (8, 420, W - 8, H - 6), 8)


def sparkle_room(cv, seed, inner, outer, cloth=("#ff5a6e", "#ffffff")):
    """A soft glowing backdrop with sparkles and a checked picnic cloth, for the fruit."""
    rng = random.Random(seed)
    ctx = cv.ctx
    import cairo
    g = cairo.RadialGradient(160, 200, 20, 160, 220, 360)
    g.add_color_stop_rgb(0, *col(inner))
    g.add_color_stop_rgb(1, *col(outer))
    ctx.set_source(g)
    ctx.rectangle(0, 0, W, H)
    ctx.fill()
    for _ in range(16):
        x, y, r = rng.uniform(10, W - 10), rng.uniform(10, 300), rng.uniform(4, 9)
        fill(cv, star(x, y, r, r * 0.42, 4, smooth=1), "#ffffff", rng.uniform(0.45, 0.8))
    for _ in range(12):
        x, y, r = rng.uniform(0, W), rng.uniform(0, 320), rng.uniform(8, 26)
        glow(cv, x, y, r, "#ffffff", 0.35)
    top = 352
    ctx.save()
    ctx.rectangle(0, top, W, H - top)
    ctx.clip()
    fill(cv, rrect(-10, top, W + 20, H, 0), cloth[1])
    size = 32
    for i in range(-1, W // size + 2):
        fill(cv, rrect(i * size, top, size / 2, H - top, 0), cloth[0], 0.55)
    for j in range(0, (H - top) // (size // 2) + 2):
        fill(cv, rrect(0, top + j * size, W, size / 2, 0), cloth[0], 0.55)
    linear(cv, (0, top, W, 40), [(0, DARK, 0.25), (1, DARK, 0)])
    ctx.restore()
    line(cv, [(-10, top), (W + 10, top)], darken(col(cloth[0]), 0.4), 3)
