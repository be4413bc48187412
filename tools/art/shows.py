"""Figures of the win shows, drawn on a 100 x 100 design square (scaled to the file's size)."""
import math

from vec import (DARK, blob, custom, ellipse, fill, glow, line, paint, poly, rrect, star, stroke,
                 tube, union, col, darken, ink)
import faces

LW = 4.0


def star_figure(cv):
    glow(cv, 50, 52, 50, "#fff3a0", 0.6)
    paint(cv, star(50, 54, 46, 22, smooth=7), "#ffd21f", width=LW, shade=0.3, gloss=0.4)
    faces.eye(cv, 40, 50, 7, look=(0.05, 0.1))
    faces.eye(cv, 60, 50, 7, look=(0.05, 0.1))
    faces.cheeks(cv, 33, 67, 62, 6, "#ff8a3d", 0.7)
    faces.smile(cv, 50, 62, 7, 2.4)


def bee(body="#ffd21f", stripe="#3b2a30", wing="#d9f3ff", cheek="#ff7b9c"):
    """A bee seen from above heading up, so that it flies head first."""
    def draw(cv):
        for side in (-1, 1):
            paint(cv, ellipse(50 + side * 24, 52, 20, 13, angle=side * -30), wing, outline="#6aa7c7",
                  width=3, shade=0.1, gloss=0.5)
        tube(cv, [(50, 86), (50, 90), (50, 94), (50, 97)], 4, DARK, outline=False)
        paint(cv, ellipse(50, 64, 24, 28), body, width=LW)
        ctx = cv.ctx
        ctx.save()
        ctx.new_path()
        ellipse(50, 64, 24, 28)(ctx)
        ctx.clip()
        for y in (62, 78):
            fill(cv, rrect(20, y, 60, 8, 3), stripe)
        ctx.restore()
        stroke(cv, ellipse(50, 64, 24, 28), ink(col(body)), LW)
        for side in (-1, 1):
            line(cv, [(50 + side * 6, 18), (50 + side * 12, 8)], DARK, 2.6)
            fill(cv, ellipse(50 + side * 13, 7, 4), DARK)
        paint(cv, ellipse(50, 32, 21, 19), body, width=LW)
        faces.eye(cv, 42, 30, 6.5, look=(0.05, 0.1))
        faces.eye(cv, 58, 30, 6.5, look=(0.05, 0.1))
        faces.cheeks(cv, 35, 65, 40, 5, cheek, 0.8)
        faces.smile(cv, 50, 40, 5, 2)
    return draw


def flake(arms=6, kind=0, color="#e9f8ff"):
    def draw(cv):
        edge = "#4aa8e0"
        glow(cv, 50, 50, 48, "#ffffff", 0.5)
        for width, c in ((11, edge), (6, color)):
            for i in range(arms):
                a = math.radians(i * 360 / arms - 90)
                ca, sa = math.cos(a), math.sin(a)
                pts = [(50, 50), (50 + ca * 42, 50 + sa * 42)]
                line(cv, pts, c, width)
                for t, length in ((0.5, 14), (0.75, 9)) if kind % 2 == 0 else ((0.62, 16),):
                    bx, by = 50 + ca * 42 * t, 50 + sa * 42 * t
                    for turn in (-0.8, 0.8):
                        line(cv, [(bx, by), (bx + math.cos(a + turn) * length,
                                             by + math.sin(a + turn) * length)], c, width * 0.8)
        if kind >= 2:
            paint(cv, star(50, 50, 16, 9, arms, smooth=2), color, outline=edge, width=3, shade=0.1, gloss=0)
        else:
            paint(cv, ellipse(50, 50, 9), color, outline=edge, width=3, shade=0.1, gloss=0)
        if kind == 4:
            faces.eye(cv, 45, 49, 3.2, look=(0, 0.1))
            faces.eye(cv, 55, 49, 3.2, look=(0, 0.1))
    return draw


COOKIE, ICING = "#c9803f", "#ffffff"


def icing_line(cv, path_fn, width=3.2):
    stroke(cv, path_fn, ICING, width)


def cookie(shape):
    def draw(cv):
        if shape == "heart":
            body = custom(lambda c: (c.move_to(50, 90), c.curve_to(8, 62, 6, 24, 30, 18),
                                     c.curve_to(42, 15, 50, 26, 50, 32), c.curve_to(50, 26, 58, 15, 70, 18),
                                     c.curve_to(94, 24, 92, 62, 50, 90), c.close_path()))
            paint(cv, body, COOKIE, width=LW, shade=0.3, gloss=0.3)
            icing_line(cv, custom(lambda c: (c.move_to(50, 80), c.curve_to(17, 58, 16, 30, 31, 27),
                                             c.curve_to(41, 25, 47, 33, 50, 40), c.curve_to(53, 33, 59, 25, 69, 27),
                                             c.curve_to(84, 30, 83, 58, 50, 80))))
            faces.eye(cv, 40, 46, 6)
            faces.eye(cv, 60, 46, 6)
            faces.smile(cv, 50, 58, 7, 2.4)
        elif shape == "star":
            paint(cv, star(50, 54, 46, 22, smooth=6), COOKIE, width=LW, shade=0.3, gloss=0.3)
            icing_line(cv, star(50, 54, 36, 17, smooth=5))
            for x, y, c in ((50, 54, "#ff3b4e"), (50, 30, "#3fb24a"), (28, 48, "#2f8cff"), (72, 48, "#ffd21f")):
                paint(cv, ellipse(x, y, 4), c, width=1.6, shade=0.2, gloss=0.5)
        elif shape == "tree":
            paint(cv, poly([(50, 6), (80, 44), (66, 44), (88, 76), (12, 76), (34, 44), (20, 44)], 6), COOKIE,
                  width=LW, shade=0.3, gloss=0.3)
            paint(cv, rrect(42, 74, 16, 18, 4), COOKIE, width=LW, shade=0.2, gloss=0)
            for y, half in ((40, 16), (70, 28)):
                icing_line(cv, custom(lambda c, y=y, h=half: (c.move_to(50 - h, y), c.curve_to(50 - h / 2, y + 8, 50 + h / 2, y - 4, 50 + h, y + 4))))
            for x, y, c in ((44, 30, "#ff3b4e"), (58, 52, "#ffd21f"), (36, 60, "#2f8cff"), (66, 64, "#ff3b4e")):
                paint(cv, ellipse(x, y, 4), c, width=1.6, shade=0.2, gloss=0.5)
        elif shape == "round":
            paint(cv, ellipse(50, 50, 44), COOKIE, width=LW, shade=0.3, gloss=0.3)
            icing_line(cv, custom(lambda c: _wavy(c, 50, 50, 34, 10, 4)))
            faces.eye(cv, 38, 46, 7)
            faces.eye(cv, 62, 46, 7)
            faces.cheeks(cv, 30, 70, 60, 6, "#ff7b9c", 0.8)
            faces.smile(cv, 50, 60, 9, 2.6)
        elif shape == "house":
            paint(cv, rrect(16, 44, 68, 48, 6), COOKIE, width=LW, shade=0.3, gloss=0.3)
            paint(cv, poly([(6, 50), (50, 10), (94, 50)], 6), darken(col(COOKIE), 0.1), width=LW, shade=0.3, gloss=0.3)
            icing_line(cv, custom(lambda c: (c.move_to(14, 46), c.line_to(50, 16), c.line_to(86, 46))))
            paint(cv, rrect(42, 64, 16, 28, 7), "#ff6a8e", width=2.6)
            for x in (26, 62):
                paint(cv, rrect(x, 54, 12, 12, 3), "#ffd21f", width=2.4)
        else:
            egg = ellipse(50, 50, 40, 46)
            paint(cv, egg, COOKIE, width=LW, shade=0.3, gloss=0.3)
            ctx = cv.ctx
            ctx.save()
            ctx.new_path()
            ellipse(50, 50, 33, 39)(ctx)
            ctx.clip()
            for k in range(5):
                y = 16 + k * 16
                icing_line(cv, custom(lambda c, y=y: (c.move_to(10, y + 8), c.line_to(90, y - 8))), 3.6)
            ctx.restore()
            faces.eye(cv, 40, 46, 6)
            faces.eye(cv, 60, 46, 6)
            faces.smile(cv, 50, 58, 7, 2.4)
    return draw


def _wavy(c, x, y, r, waves, amp):
    n = 120
    for i in range(n + 1):
        a = 2 * math.pi * i / n
        rr = r + amp * math.sin(waves * a)
        (c.move_to if i == 0 else c.line_to)(x + rr * math.cos(a), y + rr * math.sin(a))
    c.close_path()


def gingerbreadman(cv):
    shape = union_man()
    paint(cv, shape, COOKIE, width=LW, shade=0.3, gloss=0.3)
    for (x0, y0, x1, y1) in ((10, 44, 22, 44), (78, 44, 90, 44), (26, 86, 38, 86), (62, 86, 74, 86)):
        icing_line(cv, custom(lambda c, a=(x0, y0, x1, y1): (c.move_to(a[0], a[1] - 4), c.curve_to(a[0] + 4, a[1] + 4, a[2] - 4, a[3] - 4, a[2], a[3] + 4))))
    for y, c in ((50, "#ff3b4e"), (62, "#3fb24a"), (74, "#ffd21f")):
        paint(cv, ellipse(50, y, 4), c, width=1.6, shade=0.2, gloss=0.5)
    faces.eye(cv, 42, 20, 5)
    faces.eye(cv, 58, 20, 5)
    faces.cheeks(cv, 36, 64, 28, 4, "#ff7b9c", 0.9)
    faces.smile(cv, 50, 28, 6, 2.2)


def union_man():
    parts = [ellipse(50, 22, 19), rrect(32, 36, 36, 40, 12),
             poly([(36, 42), (6, 36), (6, 52), (36, 58)], 7), poly([(64, 42), (94, 36), (94, 52), (64, 58)], 7),
             poly([(34, 68), (20, 94), (40, 96), (50, 74)], 7), poly([(66, 68), (80, 94), (60, 96), (50, 74)], 7)]
    return union(*parts)


def rocket(cv):
    """Points left: the slide show flies it from the right edge towards the left."""
    for r, c in ((16, "#ff8a1a"), (10, "#ffd21f")):
        paint(cv, poly([(76, 50 - r * 0.7), (98, 50), (76, 50 + r * 0.7)], 4), c, width=2.6, shade=0.1, gloss=0.3)
    paint(cv, poly([(62, 34), (84, 16), (82, 38)], 4), "#ff3b4e", width=LW)
    paint(cv, poly([(62, 66), (84, 84), (82, 62)], 4), "#ff3b4e", width=LW)
    body = custom(lambda c: (c.move_to(4, 50), c.curve_to(18, 28, 44, 30, 80, 34),
                             c.line_to(80, 66), c.curve_to(44, 70, 18, 72, 4, 50), c.close_path()))
    paint(cv, body, "#f4f6ff", width=LW, shade=0.3, gloss=0.4)
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    fill(cv, rrect(-2, 20, 20, 60, 0), "#ff3b4e")
    fill(cv, rrect(66, 20, 16, 60, 0), "#2f8cff")
    ctx.restore()
    stroke(cv, body, ink(col("#f4f6ff")), LW)
    paint(cv, ellipse(40, 50, 11), "#8fdcff", outline="#3b4a6a", width=3.4, shade=0.2, gloss=0.6)
    faces.eye(cv, 37, 49, 3.4, look=(-0.2, 0))
    faces.eye(cv, 45, 49, 3.4, look=(-0.2, 0))


def penguin(cv):
    paint(cv, ellipse(50, 56, 34, 40), "#33405e", width=LW, shade=0.3, gloss=0.3)
    for side in (-1, 1):
        paint(cv, ellipse(50 + side * 32, 60, 9, 20, angle=side * -20), "#33405e", width=LW)
    paint(cv, ellipse(50, 64, 24, 30), "#ffffff", outline=False, shade=0.15, gloss=0)
    paint(cv, blob([(28, 38), (38, 28), (50, 34), (62, 28), (72, 38), (66, 50), (50, 52), (34, 50)]),
          "#ffffff", outline=False, shade=0.12, gloss=0)
    for side in (-1, 1):
        paint(cv, ellipse(50 + side * 12, 94, 10, 5), "#ff9a1a", width=2.6)
    faces.eye(cv, 41, 38, 6.5)
    faces.eye(cv, 59, 38, 6.5)
    paint(cv, poly([(44, 46), (56, 46), (50, 54)], 2), "#ff9a1a", width=2.4)
    faces.cheeks(cv, 34, 66, 50, 6, "#ff7b9c", 0.8)
    paint(cv, poly([(30, 24), (70, 24), (62, 6), (38, 6)], 3), "#ff3b4e", width=3)
    paint(cv, rrect(26, 20, 48, 8, 4), "#ffffff", width=2.6)
    paint(cv, ellipse(50, 4, 5), "#ffffff", width=2.4)


def polarbear(cv):
    fur = "#f7fbff"
    for side in (-1, 1):
        paint(cv, ellipse(50 + side * 26, 16, 10), fur, width=LW)
        fill(cv, ellipse(50 + side * 26, 17, 5), "#ffc6d6")
    paint(cv, ellipse(50, 76, 32, 24), fur, width=LW, shade=0.25, gloss=0)
    for side in (-1, 1):
        paint(cv, ellipse(50 + side * 18, 94, 11, 6), fur, width=3)
    paint(cv, ellipse(50, 42, 36, 32), fur, width=LW, shade=0.25, gloss=0)
    paint(cv, ellipse(50, 54, 15, 11), "#ffffff", width=3, shade=0.15, gloss=0)
    faces.nose(cv, 50, 50, 5)
    faces.smile(cv, 50, 58, 5, 2)
    faces.eye(cv, 38, 38, 6.5)
    faces.eye(cv, 62, 38, 6.5)
    faces.cheeks(cv, 28, 72, 50, 6, "#ff9ab4", 0.8)
    paint(cv, rrect(22, 62, 56, 9, 4.5), "#2f8cff", width=2.6)


def bell(cv):
    body = custom(lambda c: (c.move_to(18, 76), c.curve_to(28, 66, 24, 24, 50, 22),
                             c.curve_to(76, 24, 72, 66, 82, 76), c.close_path()))
    paint(cv, ellipse(50, 84, 10), "#d9a21f", width=LW)
    paint(cv, body, "#ffcf2e", width=LW, shade=0.3, gloss=0.5)
    paint(cv, rrect(12, 72, 76, 12, 6), "#ffcf2e", width=LW)
    for side in (-1, 1):
        paint(cv, poly([(50, 20), (50 + side * 30, 4), (50 + side * 30, 30)], 5), "#ff3b4e", width=3.4)
    paint(cv, ellipse(50, 18, 7), "#ff3b4e", width=3)
    fill(cv, star(40, 48, 6, 2.5, 4, smooth=0.5), "#ffffff", 0.8)


def carriage(cv):
    """A sleigh that carries presents."""
    paint(cv, rrect(28, 22, 26, 22, 3), "#3fb24a", width=3.2)
    paint(cv, rrect(38, 22, 6, 22, 1), "#ffd21f", outline=False)
    paint(cv, rrect(50, 14, 22, 30, 3), "#2f8cff", width=3.2)
    paint(cv, rrect(58, 14, 6, 30, 1), "#ffffff", outline=False)
    body = custom(lambda c: (c.move_to(10, 40), c.line_to(80, 40), c.curve_to(92, 40, 96, 30, 92, 24),
                             c.curve_to(90, 54, 80, 72, 56, 72), c.line_to(22, 72),
                             c.curve_to(12, 72, 8, 60, 10, 40), c.close_path()))
    paint(cv, body, "#ff3b4e", width=LW, shade=0.3, gloss=0.4)
    line(cv, [(16, 48), (78, 48)], "#ffd21f", 3)
    for x in (28, 64):
        line(cv, [(x, 72), (x - 2, 84)], "#9aa0b4", 4)
    runner = custom(lambda c: (c.move_to(4, 78), c.curve_to(2, 86, 8, 88, 16, 88), c.line_to(86, 88),
                               c.curve_to(94, 88, 98, 82, 94, 76)))
    stroke(cv, runner, DARK, 9)
    stroke(cv, runner, "#ffd21f", 4.5)


def sock(cv):
    body = poly([(30, 26), (70, 26), (70, 62), (58, 86), (20, 92), (8, 78), (22, 66), (30, 58)], 12)
    paint(cv, body, "#ff3b4e", width=LW, shade=0.3, gloss=0.4)
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    body(ctx)
    ctx.clip()
    for y in (46, 62):
        fill(cv, rrect(0, y, 100, 6, 0), "#ffffff", 0.9)
    fill(cv, ellipse(16, 82, 14), "#3fb24a")
    ctx.restore()
    stroke(cv, body, ink(col("#ff3b4e")), LW)
    paint(cv, rrect(24, 8, 52, 22, 10), "#ffffff", width=LW, shade=0.2, gloss=0)
    fill(cv, star(62, 19, 6, 2.6, 5, smooth=0.6), "#ffd21f")


def snowman(cv):
    snow = "#ffffff"
    paint(cv, ellipse(50, 74, 28, 24), snow, outline="#5a8ab8", width=LW, shade=0.25, gloss=0)
    for side in (-1, 1):
        line(cv, [(50 + side * 24, 54), (50 + side * 40, 42), (50 + side * 44, 36)], "#8a5a2b", 3.6)
    paint(cv, ellipse(50, 40, 20, 18), snow, outline="#5a8ab8", width=LW, shade=0.25, gloss=0)
    paint(cv, rrect(28, 52, 44, 9, 4.5), "#ff3b4e", width=3)
    paint(cv, rrect(56, 54, 10, 22, 4), "#ff3b4e", width=3)
    for y in (68, 80):
        fill(cv, ellipse(50, y, 3.4), DARK)
    paint(cv, rrect(34, 4, 32, 22, 4), "#33405e", width=3.4)
    paint(cv, rrect(26, 22, 48, 7, 3.5), "#33405e", width=3.4)
    fill(cv, rrect(35, 16, 30, 5, 0), "#ff3b4e")
    faces.eye(cv, 43, 37, 4.2)
    faces.eye(cv, 57, 37, 4.2)
    paint(cv, poly([(48, 42), (52, 42), (66, 47)], 1.5), "#ff8a1a", width=2)
    faces.cheeks(cv, 37, 63, 45, 4, "#ff7b9c", 0.8)
    faces.smile(cv, 50, 49, 4, 1.8)


def ballp(cv):
    glow(cv, 50, 50, 50, "#fff3a0", 0.8)
    paint(cv, ellipse(50, 50, 30), "#ffb81f", outline="#d9601f", width=6, shade=0.35, gloss=0.5)
    fill(cv, ellipse(40, 39, 10, 7, angle=-30), "#ffffff", 0.85)


def spark(cv):
    glow(cv, 50, 50, 50, "#ffffff", 0.9)
    fill(cv, ellipse(50, 50, 22), "#ffffff")


# file name -> (drawing, size of the 1x file in units)
FIGURES = {
    "star.png": (star_figure, 64),
    "bee1.png": (bee(), 110),
    "bee2.png": (bee(body="#ffab2e", stripe="#5a2f1e", wing="#fbe3ff", cheek="#ff5a8a"), 110),
    "snowflake.png": (flake(6, 0), 64),
    "snowflake2.png": (flake(6, 1, "#d9f1ff"), 64),
    "snowflake3.png": (flake(6, 2), 64),
    "snowflake4.png": (flake(8, 3, "#f0fbff"), 64),
    "snowflake5.png": (flake(6, 4, "#e0f4ff"), 64),
    "gingerbread1.png": (cookie("heart"), 64),
    "gingerbread2.png": (cookie("star"), 64),
    "gingerbread3.png": (cookie("tree"), 64),
    "gingerbread4.png": (cookie("round"), 64),
    "gingerbread5.png": (cookie("house"), 64),
    "gingerbread6.png": (cookie("egg"), 64),
    "rocket.png": (rocket, 64),
    "penguin.png": (penguin, 110),
    "polarbear.png": (polarbear, 110),
    "bell.png": (bell, 64),
    "carriage.png": (carriage, 64),
    "sock.png": (sock, 64),
    "gingerbreadman.png": (gingerbreadman, 64),
    "snowman.png": (snowman, 110),
    "ballp.png": (ballp, 24),
}


def scaled(draw, size):
    def run(cv):
        cv.ctx.scale(size / 100, size / 100)
        draw(cv)
    return run
