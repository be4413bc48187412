"""The daily free pictures the local server hands out: a whale, a hot-air balloon, a snail and a
kite, each over its own scene, in the look of the game's own pictures (tools/art)."""
import math
import random

from vec import (DARK, custom, drop_shadow, ellipse, fill, fill_gradient, glow, line, linear, paint, paint_union, poly, rrect,
                 stroke, col, darken, lighten, ink)
import faces
import scenery

W, H = scenery.W, scenery.H


def sea(cv, seed):
    rng = random.Random(seed)
    scenery.sky(cv, "#3fb7ff", "#d4f3ff")
    scenery.sun(cv, 262, 66, 28)
    scenery.cloud(cv, 70, 84, 0.9)
    scenery.cloud(cv, 170, 150, 0.6)
    horizon = 250
    linear(cv, (0, horizon, W, H - horizon), [(0, "#35b6f2"), (0.5, "#1f8fe0"), (1, "#1568c4")])
    line(cv, [(-10, horizon), (W + 10, horizon)], "#bff0ff", 2.5)
    for _ in range(18):
        x, y = rng.uniform(0, W), rng.uniform(horizon + 12, H - 10)
        w = rng.uniform(14, 30) * (0.6 + (y - horizon) / (H - horizon))
        ctx = cv.ctx
        ctx.new_path()
        ctx.move_to(x - w, y)
        ctx.curve_to(x - w / 2, y - 6, x, y - 6, x, y)
        ctx.curve_to(x + w / 2, y - 6, x + w, y - 6, x + w, y)
        ctx.set_source_rgba(1, 1, 1, 0.55)
        ctx.set_line_width(2.2)
        ctx.stroke()


def whale(cv):
    sea(cv, 21)
    blue, belly = "#3f8cf0", "#cfeeff"
    # the spout first, so the head covers its foot
    for dx, lean in ((-1, -1), (1, 1)):
        pts = [(148, 196), (148 + 4 * lean, 170), (148 + 14 * lean, 150), (148 + 34 * lean, 146)]
        line(cv, pts, "#ffffff", 12, curve=True)
        line(cv, pts, "#8fdcff", 6, curve=True)
    for x, y, r in ((110, 146, 9), (186, 146, 9), (132, 128, 7), (164, 126, 7), (148, 116, 8)):
        paint(cv, ellipse(x, y, r), "#bfeeff", outline="#5ab8e8", width=2, shade=0.15, gloss=0.5)

    def tail(c):
        c.move_to(238, 312)
        c.curve_to(262, 300, 272, 268, 270, 236)
        c.curve_to(286, 236, 306, 222, 312, 200)
        c.curve_to(296, 204, 282, 206, 268, 214)
        c.curve_to(262, 196, 250, 184, 232, 180)
        c.curve_to(236, 206, 246, 226, 250, 240)
        c.curve_to(250, 266, 240, 290, 222, 300)
        c.close_path()
    paint(cv, custom(tail), blue, width=3.5)

    def body(c):
        c.move_to(36, 300)
        c.curve_to(30, 226, 92, 196, 150, 196)
        c.curve_to(216, 196, 252, 246, 250, 300)
        c.curve_to(248, 352, 200, 376, 142, 376)
        c.curve_to(80, 376, 40, 350, 36, 300)
        c.close_path()
    paint(cv, custom(body), blue, width=3.5)
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()

    def under(c):
        c.move_to(30, 306)
        c.curve_to(90, 330, 190, 330, 260, 300)
        c.line_to(260, 390)
        c.line_to(30, 390)
        c.close_path()
    paint(cv, custom(under), belly, outline=False, shade=0.15, gloss=0)
    for i in range(5):
        y = 332 + i * 9
        line(cv, [(70 + i * 8, y), (200 - i * 10, y - 6 * (1 - i / 5))], "#9fd2f2", 2.2)
    ctx.restore()
    stroke(cv, custom(body), ink(col(blue)), 3.5)
    paint(cv, ellipse(150, 340, 26, 12, angle=-20), blue, width=3)
    faces.eye(cv, 96, 268, 17, look=(-0.05, 0.15))
    faces.cheeks(cv, 70, 132, 304, 13, "#ff7b9c", 0.6)
    faces.smile(cv, 86, 298, 24, 3)
    fill(cv, ellipse(158, 206, 5, 3), ink(col(blue)))
    for x, y in ((186, 236), (204, 258), (174, 262)):
        fill(cv, ellipse(x, y, 4), lighten(col(blue), 0.35), 0.8)
    # the sea in front of the whale's lower edge, so it floats in the water
    def front(c):
        c.move_to(-10, 364)
        for i in range(9):
            x0 = -10 + i * 42
            c.curve_to(x0 + 10, 356, x0 + 30, 356, x0 + 42, 364)
        c.line_to(W + 10, H + 10)
        c.line_to(-10, H + 10)
        c.close_path()
    fill_gradient(cv, custom(front), [(0, "#2aa2ea", 0.92), (1, "#1568c4", 1)], (0, 356), (0, H))
    stroke(cv, custom(front), "#e6f8ff", 2.6)
    for x, y, w in ((40, 404, 20), (200, 424, 26), (120, 452, 18), (270, 400, 16)):
        line(cv, [(x - w, y), (x + w, y)], "#bff0ff", 2.2)


def balloon(cv):
    rng = random.Random(33)
    scenery.sky(cv, "#52c3ff", "#e2f6ff")
    scenery.sun(cv, 58, 64, 24)
    for x, y, s in ((236, 60, 0.9), (40, 190, 0.7), (270, 250, 0.8), (120, 300, 0.55)):
        scenery.cloud(cv, x, y, s)
    scenery.hill(cv, 392, 26, "#a6e36a", phase=0.6, waves=1.6)
    scenery.hill(cv, 420, 16, "#8bd24f", phase=2.2, waves=1.2)
    scenery.meadow(cv, 440, "#72d43f")
    for x, y in ((40, 404), (264, 408)):
        scenery.tree(cv, x, y, 0.6)
    scenery.sprinkle(cv, rng, (8, 446, W - 8, H - 6), 6)
    cx, cy, r = 160, 176, 100
    # ropes from the envelope's lower rim to the basket
    for x0, x1 in ((112, 138), (144, 152), (176, 168), (208, 182)):
        line(cv, [(x0, 262), (x1, 322)], "#7a4a2a", 2.4)

    def envelope(c):
        c.move_to(cx - r * 0.5, cy + r * 0.86)
        c.curve_to(cx - r * 1.15, cy + r * 0.4, cx - r * 1.05, cy - r, cx, cy - r)
        c.curve_to(cx + r * 1.05, cy - r, cx + r * 1.15, cy + r * 0.4, cx + r * 0.5, cy + r * 0.86)
        c.close_path()
    paint(cv, custom(envelope), "#ff5a6e", width=3.5)
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    envelope(ctx)
    ctx.clip()
    stripes = ["#ffd21f", "#2fc8ff", "#ffd21f"]
    for i, k in enumerate((-0.62, 0, 0.62)):
        def stripe(c, k=k):
            c.move_to(cx + k * r * 0.55 - 14, cy + r)
            c.curve_to(cx + k * r * 1.3 - 22, cy, cx + k * r * 0.8 - 16, cy - r * 0.8, cx + k * r * 0.3 - 6, cy - r)
            c.line_to(cx + k * r * 0.3 + 6, cy - r)
            c.curve_to(cx + k * r * 0.8 + 16, cy - r * 0.8, cx + k * r * 1.3 + 22, cy, cx + k * r * 0.55 + 14, cy + r)
            c.close_path()
        paint(cv, custom(stripe), stripes[i], outline=False, shade=0.12, gloss=0.2)
    glow(cv, cx - 40, cy - 50, 46, "#ffffff", 0.45)
    ctx.restore()
    stroke(cv, custom(envelope), ink(col("#ff5a6e")), 3.5)
    paint(cv, rrect(cx - 34, cy + r * 0.8, 68, 12, 5), "#c9863f", width=2.6)
    faces.eye(cv, cx - 28, cy + 4, 14, look=(0.05, 0.2))
    faces.eye(cv, cx + 28, cy + 4, 14, look=(0.05, 0.2))
    faces.cheeks(cv, cx - 52, cx + 52, cy + 34, 13, "#ff7b9c", 0.7)
    faces.smile(cv, cx, cy + 36, 22, 3)
    # the basket with a small flag
    paint(cv, poly([(130, 318), (190, 318), (184, 362), (136, 362)], 6), "#c9863f", width=3)
    for y in (332, 346):
        line(cv, [(134, y), (186, y)], darken(col("#c9863f"), 0.25), 2)
    for x in (148, 160, 172):
        line(cv, [(x, 320), (x - (x - 160) * 0.1, 360)], darken(col("#c9863f"), 0.25), 2)
    paint(cv, rrect(126, 312, 68, 10, 5), "#a8652e", width=2.6)
    line(cv, [(188, 314), (200, 290)], "#7a4a2a", 2.2)
    paint(cv, poly([(200, 290), (218, 296), (202, 304)], 1.5), "#5fd43a", width=2)
    for x, y, c in ((40, 110, "#ffffff"), (290, 150, "#ffffff"), (250, 330, "#ffffff")):
        fill(cv, ellipse(x, y, 2.5), c, 0.9)


def snail(cv):
    scenery.farm(cv, 44, sky_top="#48bdff", with_fence=False, horizon=300, sun_at=(60, 70))
    for x, y, cap in ((30, 446, "#ff5a6e"), (290, 450, "#ff8a1a")):
        mushroom(cv, x, y, cap)
    body, shell = "#b5e65a", "#ff9a3c"

    def foot(c):
        c.move_to(46, 392)
        c.curve_to(40, 366, 66, 352, 100, 354)
        c.line_to(240, 360)
        c.curve_to(270, 362, 290, 376, 304, 394)
        c.curve_to(220, 404, 120, 404, 46, 392)
        c.close_path()
    drop_shadow(cv, 170, 400, 134, 10, 0.3)
    # the eye stalks rise from the top of the head
    for base, tip in (((74, 270), (62, 212)), ((98, 268), (112, 208))):
        line(cv, [base, tip], ink(col(body)), 10)
        line(cv, [base, tip], body, 5.5)
        paint(cv, ellipse(*tip, 12), body, width=2.8)
        faces.eye(cv, tip[0], tip[1] - 1, 9, look=(0.12, 0.12))
    paint(cv, custom(foot), body, width=3.5)
    paint(cv, ellipse(86, 318, 42, 56), body, width=3.5)
    faces.cheeks(cv, 62, 110, 318, 10, "#ff7b9c", 0.7)
    faces.smile(cv, 86, 308, 18, 3)
    # the shell, a spiral of shrinking rings
    sx, sy = 192, 296
    paint(cv, ellipse(sx, sy, 76, 72), shell, width=3.5)
    spiral(cv, sx + 4, sy + 2, 60, darken(col(shell), 0.35))
    for x, y, r in ((156, 254, 6), (226, 258, 5), (238, 322, 7), (162, 336, 5)):
        fill(cv, ellipse(x, y, r), "#ffd21f", 0.85)
    glow(cv, sx - 26, sy - 36, 30, "#ffffff", 0.45)


def spiral(cv, x, y, r, color):
    ctx = cv.ctx
    ctx.new_path()
    turns = 2.6
    steps = 120
    for i in range(steps + 1):
        t = i / steps
        a = -math.pi / 2 + t * turns * 2 * math.pi
        rr = r * (1 - t * 0.92)
        px, py = x + math.cos(a) * rr, y + math.sin(a) * rr * 0.96
        if i == 0:
            ctx.move_to(px, py)
        else:
            ctx.line_to(px, py)
    ctx.set_source_rgb(*col(color))
    ctx.set_line_width(5)
    ctx.stroke()


def mushroom(cv, x, y, cap):
    paint(cv, rrect(x - 6, y - 16, 12, 22, 5), "#fff4e0", width=2.2, shade=0.15, gloss=0)

    def top(c):
        c.move_to(x - 20, y - 14)
        c.curve_to(x - 20, y - 38, x + 20, y - 38, x + 20, y - 14)
        c.close_path()
    paint(cv, custom(top), cap, width=2.4)
    for dx, dy, r in ((-9, -22, 3.2), (6, -28, 2.6), (10, -18, 2.2)):
        fill(cv, ellipse(x + dx, y + dy, r), "#ffffff")


def kite(cv):
    rng = random.Random(55)
    scenery.farm(cv, 55, sky_top="#3fb7ff", with_fence=True, horizon=340, sun_at=(264, 64))
    # the string from a child's hand off the bottom edge to the kite
    line(cv, [(60, 480), (90, 390), (130, 300), (160, 236)], "#ffffff", 2)
    kx, ky = 170, 150
    top, right, bottom, left = (kx, ky - 92), (kx + 74, ky - 6), (kx, ky + 96), (kx - 74, ky - 6)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(kx, ky)
    ctx.rotate(math.radians(-12))
    ctx.translate(-kx, -ky)
    tail = [(kx, ky + 96)]
    for i in range(1, 6):
        tail.append((kx - 20 * math.sin(i * 1.1) - i * 6, ky + 96 + i * 30))
    ctx.new_path()
    ctx.move_to(*tail[0])
    for p in tail[1:]:
        ctx.line_to(*p)
    ctx.set_source_rgb(*DARK)
    ctx.set_line_width(2)
    ctx.stroke()
    colours = ["#ffd21f", "#2fc8ff", "#ff5fa2", "#5fd43a", "#b26bff"]
    for (x, y), c in zip(tail[1:], colours):
        bow(cv, x, y, c)
    quarters = [(top, right, "#ff3b4e"), (right, bottom, "#ffd21f"), (bottom, left, "#ff3b4e"),
                (left, top, "#ffd21f")]
    for a, b, c in quarters:
        paint(cv, poly([a, b, (kx, ky)], 0), c, outline=False, shade=0.15, gloss=0.25)
    stroke(cv, poly([top, right, bottom, left], 4), ink(col("#ff3b4e")), 3.5)
    line(cv, [top, bottom], ink(col("#ff3b4e")), 2.2)
    line(cv, [left, right], ink(col("#ff3b4e")), 2.2)
    faces.eye(cv, kx - 22, ky - 22, 12, look=(0.05, 0.15))
    faces.eye(cv, kx + 22, ky - 22, 12, look=(0.05, 0.15))
    faces.cheeks(cv, kx - 36, kx + 36, ky + 8, 10, "#ff7b9c", 0.75)
    faces.smile(cv, kx, ky + 8, 18, 3)
    ctx.restore()
    for _ in range(4):
        x, y = rng.uniform(20, 300), rng.uniform(360, 470)
        scenery.flower(cv, x, y, 1.1, petal=rng.choice(["#ff5fa2", "#ffffff", "#b26bff"]))


def bow(cv, x, y, c):
    left = poly([(x, y), (x - 14, y - 8), (x - 14, y + 8)], 2)
    right = poly([(x, y), (x + 14, y - 8), (x + 14, y + 8)], 2)
    paint_union(cv, [left, right], c, width=1.6, shade=0.15, gloss=0.3)
    fill(cv, ellipse(x, y, 3), darken(col(c), 0.3))


# name: (drawing, top of the thumbnail's square in picture units)
PICTURES = {
    "whale": (whale, 120),
    "balloon": (balloon, 48),
    "snail": (snail, 160),
    "kite": (kite, 40),
}
