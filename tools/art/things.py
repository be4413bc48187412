"""Pictures of car, train, apple, banana and strawberry."""
import math

from vec import (DARK, blob, custom, drop_shadow, ellipse, fill, glow, line, paint, paint_union,
                 poly, rrect, tube, col, darken, lighten, ink)
import faces
import scenery


def wheel(cv, x, y, r, rim="#d8dde8", tyre="#3b3a4a", spokes=0):
    paint(cv, ellipse(x, y, r), tyre, outline=DARK, width=3.2, shade=0.2, gloss=0.25)
    paint(cv, ellipse(x, y, r * 0.55), rim, outline=DARK, width=2.4, shade=0.3, gloss=0.4)
    for i in range(spokes):
        a = i * 2 * math.pi / spokes
        line(cv, [(x, y), (x + math.cos(a) * r * 0.85, y + math.sin(a) * r * 0.85)], rim, 3.2)
    fill(cv, ellipse(x, y, r * 0.18), DARK)


def car(cv):
    scenery.road(cv, 3)
    red, glass = "#ff3b4e", "#a8e6ff"
    drop_shadow(cv, 160, 406, 140, 14, 0.35)
    paint(cv, blob([(82, 262), (110, 206), (150, 190), (214, 194), (246, 254), (200, 270), (110, 270)]), red, width=3.5)
    paint(cv, poly([(96, 266), (120, 214), (154, 206), (154, 266)], 8), glass, width=3, shade=0.15, gloss=0.5)
    paint(cv, poly([(166, 266), (166, 208), (208, 210), (232, 266)], 8), glass, width=3, shade=0.15, gloss=0.5)
    paint(cv, rrect(26, 250, 268, 104, 40), red, width=3.5)
    fill(cv, rrect(40, 262, 240, 14, 7), "#ffffff", 0.35)
    paint(cv, rrect(18, 330, 46, 22, 10), "#c9ced9", width=2.6)
    paint(cv, rrect(256, 330, 46, 22, 10), "#c9ced9", width=2.6)
    paint(cv, ellipse(280, 294, 14, 12), "#fff3a0", width=2.6, shade=0.1, gloss=0.5)
    glow(cv, 292, 294, 30, "#fff6b0", 0.5)
    paint(cv, rrect(30, 282, 16, 14, 5), "#ff9a2e", width=2.4)
    line(cv, [(160, 276), (160, 334)], ink(col(red)), 2.4)
    paint(cv, rrect(138, 296, 16, 6, 3), "#c9ced9", width=2)
    faces.eye(cv, 196, 236, 15, look=(0.35, 0.1))
    faces.eye(cv, 226, 240, 13, look=(0.35, 0.1))
    faces.smile(cv, 258, 318, 16, 2.8)
    faces.cheeks(cv, 236, 286, 312, 10, "#ffb0c0", 0.8)
    wheel(cv, 90, 360, 36)
    wheel(cv, 232, 360, 36)


def train(cv):
    scenery.rails(cv, 13)
    blue, red, gold = "#2f8cff", "#ff3b4e", "#ffd21f"
    drop_shadow(cv, 160, 372, 150, 8, 0.3)
    for x, y, s in ((96, 118, 0.7), (70, 92, 0.9), (36, 58, 1.1)):
        paint_union(cv, [ellipse(x, y, 18 * s), ellipse(x + 16 * s, y + 4 * s, 14 * s),
                         ellipse(x - 14 * s, y + 6 * s, 12 * s)], "#ffffff", width=1.6,
                    outline="#9fb8d0", shade=0.15, gloss=0)
    paint(cv, poly([(96, 196), (100, 140), (128, 140), (132, 196)], 4), "#3b3a4a", width=3)
    paint(cv, rrect(88, 132, 52, 16, 6), red, width=3)
    paint(cv, rrect(196, 142, 116, 30, 10), red, width=3.5)
    paint(cv, rrect(206, 164, 96, 160, 10), red, width=3.5)
    paint(cv, rrect(222, 184, 64, 54, 12), "#a8e6ff", width=3, shade=0.15, gloss=0.5)
    faces.eye(cv, 242, 210, 13, look=(-0.3, 0.1))
    faces.eye(cv, 268, 210, 13, look=(-0.3, 0.1))
    faces.smile(cv, 255, 228, 10, 2.4)
    paint(cv, rrect(40, 196, 180, 96, 40), blue, width=3.5)
    for x in (82, 128, 174):
        paint(cv, rrect(x - 5, 196, 10, 96, 4), gold, width=2.4, shade=0.15, gloss=0.3)
    paint(cv, ellipse(150, 196, 16, 12), gold, width=2.6)
    paint(cv, rrect(26, 284, 290, 40, 12), "#3b3a4a", width=3.2, shade=0.2, gloss=0.2)
    paint(cv, poly([(26, 300), (4, 340), (44, 340), (54, 300)], 4), gold, width=3)
    paint(cv, ellipse(40, 244, 26, 50), darken(col(blue), 0.1), width=3.5)
    paint(cv, ellipse(40, 244, 14, 30), lighten(col(blue), 0.2), outline=False, shade=0.1, gloss=0.3)
    paint(cv, ellipse(28, 214, 8), "#fff3a0", width=2.4, shade=0.1, gloss=0.5)
    glow(cv, 22, 214, 26, "#fff6b0", 0.6)
    for x in (80, 150):
        wheel(cv, x, 340, 30, rim=red, spokes=6)
    wheel(cv, 262, 332, 38, rim=red, spokes=8)
    line(cv, [(80, 340), (150, 340), (262, 332)], "#c9ced9", 6)
    line(cv, [(80, 340), (150, 340), (262, 332)], DARK, 1.5)


def apple(cv):
    scenery.sparkle_room(cv, 7, "#fff4c2", "#ffb84d", ("#3fb24a", "#ffffff"))
    red = "#ff3446"
    drop_shadow(cv, 160, 398, 108, 18, 0.35)
    tube(cv, [(160, 160), (158, 140), (162, 120), (170, 104)], 9, "#8a5a2b", line_width=3)
    paint(cv, blob([(168, 140), (196, 110), (236, 104), (226, 134), (190, 148)]), "#4fc93a", width=3)
    line(cv, [(174, 136), (200, 122), (226, 112)], darken(col("#4fc93a"), 0.3), 2)
    paint(cv, blob([(160, 164), (206, 140), (252, 160), (270, 230), (256, 330), (214, 390), (160, 380),
                    (106, 390), (64, 330), (50, 230), (68, 160), (114, 140)]), red, width=4, shade=0.3, gloss=0.3)
    fill(cv, ellipse(100, 200, 14, 30, angle=20), "#ffffff", 0.55)
    fill(cv, ellipse(96, 244, 6, 8), "#ffffff", 0.45)
    faces.eye(cv, 128, 262, 22, look=(0.05, 0.1))
    faces.eye(cv, 192, 262, 22, look=(0.05, 0.1))
    faces.cheeks(cv, 100, 220, 300, 16, "#ff9aa8", 0.8)
    faces.smile(cv, 160, 300, 24, 3, open_mouth=True)


def banana(cv):
    scenery.sparkle_room(cv, 17, "#eaf7ff", "#7fc8ff", ("#ff8a2e", "#ffffff"))
    yellow = "#ffdd2e"
    drop_shadow(cv, 160, 400, 110, 16, 0.35)
    ctx = cv.ctx
    ctx.save()
    ctx.translate(160, 260)
    ctx.rotate(math.radians(-8))
    ctx.scale(1.12, 1.12)
    ctx.translate(-184, -256)

    def body(c):
        c.move_to(112, 124)
        c.curve_to(160, 190, 166, 320, 128, 390)
        c.curve_to(122, 404, 142, 412, 150, 398)
        c.curve_to(284, 330, 286, 176, 136, 114)
        c.close_path()
    paint(cv, custom(body), yellow, width=4, shade=0.3, gloss=0.35)
    line(cv, [(138, 122), (226, 190), (238, 300), (152, 392)], darken(col(yellow), 0.2), 3, curve=True)
    paint(cv, poly([(108, 98), (130, 92), (140, 122), (116, 130)], 5), "#8a6a2b", width=3)
    paint(cv, ellipse(140, 400, 8), "#6b4a22", width=2.5)
    fill(cv, ellipse(170, 262, 5, 50, angle=-4), "#ffffff", 0.35)
    faces.eye(cv, 190, 236, 16, look=(0.05, 0.1))
    faces.eye(cv, 230, 244, 15, look=(0.05, 0.1))
    faces.cheeks(cv, 178, 244, 274, 11, "#ff9a6a", 0.8)
    faces.smile(cv, 212, 276, 16, 3)
    ctx.restore()


def strawberry(cv):
    scenery.sparkle_room(cv, 29, "#fff0f6", "#ff9cc8", ("#4d7cff", "#ffffff"))
    red = "#ff2f55"
    drop_shadow(cv, 160, 398, 104, 16, 0.35)
    paint(cv, blob([(160, 150), (216, 136), (262, 168), (258, 250), (214, 340), (160, 392),
                    (106, 340), (62, 250), (58, 168), (104, 136)]), red, width=4, shade=0.3, gloss=0.3)
    for row in range(6):
        y = 176 + row * 36
        count = 5 - abs(row - 1) // 2 if row < 4 else 3 - (row - 4)
        span = 150 - row * 18
        for i in range(count):
            x = 160 - span / 2 + span * (i + 0.5) / count + (8 if row % 2 else 0)
            if 240 < y < 300 and 110 < x < 210:
                continue
            paint(cv, ellipse(x, y, 3.6, 5.5), "#ffe36b", width=1.4, shade=0.2, gloss=0)
    leaves = [poly([(160, 150), (160 + 64 * math.cos(a), 150 + 34 * math.sin(a) - 6),
                    (160 + 28 * math.cos(a + 0.35), 150 + 16 * math.sin(a + 0.35))], 5)
              for a in (math.radians(d) for d in (160, 200, 245, 295, 340, 20))]
    paint_union(cv, leaves, "#43c23a", width=3, shade=0.2, gloss=0.2)
    tube(cv, [(160, 142), (160, 128), (164, 116), (170, 106)], 8, "#3a9a2e", line_width=2.6)
    fill(cv, ellipse(100, 200, 10, 24, angle=20), "#ffffff", 0.5)
    faces.eye(cv, 132, 252, 20, look=(0.05, 0.1))
    faces.eye(cv, 188, 252, 20, look=(0.05, 0.1))
    faces.cheeks(cv, 108, 212, 286, 14, "#ffb0c8", 0.9)
    faces.smile(cv, 160, 288, 18, 3)
