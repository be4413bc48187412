"""Pictures of duck, sheep, horse, lion and frog."""
import math

from vec import (blob, custom, drop_shadow, ellipse, fill, paint, paint_union, poly, rrect, stroke,
                 tube, col, darken, ink)
import faces
import scenery


def ripple(cv, x, y, rx, ry):
    stroke(cv, ellipse(x, y, rx, ry), "#1f7fb0", 5)
    stroke(cv, ellipse(x, y, rx, ry), "#bff0ff", 2.2)


def duck(cv):
    scenery.pond(cv, 5)
    yellow, bill = "#ffd726", "#ff8c1a"
    ctx = cv.ctx
    fill(cv, ellipse(160, 396, 120, 22), "#1f7fb0", 0.35)
    ctx.save()
    ctx.rectangle(0, 0, 320, 396)
    ctx.clip()
    paint(cv, poly([(226, 350), (286, 300), (272, 372)], 10), yellow, width=3.5)
    paint(cv, ellipse(160, 360, 104, 62), yellow, width=3.5)
    ctx.restore()
    ripple(cv, 160, 396, 118, 20)
    for side in (-1, 1):
        paint(cv, blob([(160 + side * 62, 326), (160 + side * 104, 338), (160 + side * 110, 370),
                        (160 + side * 84, 384), (160 + side * 58, 360)]), "#ffc414", width=3)
    paint(cv, ellipse(160, 222, 76, 72), yellow, width=3.5)
    paint_union(cv, [ellipse(150, 150, 10, 16, angle=-20), ellipse(166, 146, 9, 15, angle=18)], yellow,
                width=1.8, shade=0.1, gloss=0.2)
    faces.eye(cv, 128, 206, 20, look=(0.1, 0.1))
    faces.eye(cv, 192, 206, 20, look=(0.1, 0.1))
    faces.cheeks(cv, 104, 216, 246, 13, "#ff8a5c")
    paint(cv, blob([(122, 246), (160, 234), (198, 246), (188, 266), (160, 272), (132, 266)]), bill, width=3)
    stroke(cv, custom(lambda c: (c.move_to(132, 256), c.curve_to(148, 262, 172, 262, 188, 256))), ink(col(bill)), 2)


def sheep(cv):
    scenery.farm(cv, 59, sky_top="#52c3ff", grass="#78d546", hills=("#b9e87b", "#9ad95c"), sun_at=(56, 64))
    wool, face = "#ffffff", "#5e4b5c"
    drop_shadow(cv, 160, 440, 112, 18)
    for x in (112, 142, 178, 208):
        paint(cv, rrect(x - 9, 390, 18, 50, 8), face, width=3)
    puffs = [ellipse(160 + 76 * math.cos(a), 352 + 56 * math.sin(a), 30) for a in
             (i * 2 * math.pi / 11 for i in range(11))]
    paint_union(cv, puffs + [ellipse(160, 352, 80, 60)], wool, width=3, shade=0.2, gloss=0)
    for side in (-1, 1):
        paint(cv, ellipse(160 + side * 76, 232, 30, 14, angle=side * 25), face, width=3)
        fill(cv, ellipse(160 + side * 78, 233, 18, 7, angle=side * 25), "#ff9fb5")
    paint(cv, ellipse(160, 240, 60, 68), face, width=3.5)
    tuft = [ellipse(160 + 40 * math.cos(a), 186 + 18 * math.sin(a), 20) for a in
            (math.pi + i * math.pi / 5 for i in range(6))]
    paint_union(cv, tuft, wool, width=3, shade=0.15, gloss=0)
    faces.eye(cv, 136, 232, 18, look=(0.1, 0.1))
    faces.eye(cv, 184, 232, 18, look=(0.1, 0.1))
    faces.cheeks(cv, 120, 200, 266, 11, "#ff7b9c", 0.7)
    fill(cv, ellipse(152, 266, 4, 3), "#2a1e2a")
    fill(cv, ellipse(168, 266, 4, 3), "#2a1e2a")
    faces.smile(cv, 160, 280, 12, 2.4)


def horse(cv):
    scenery.farm(cv, 71, sky_top="#42b8ff", grass="#73d341", sun_at=(266, 66))
    coat, mane, muzzle = "#c0703a", "#5a2f1e", "#f2c49a"
    drop_shadow(cv, 160, 444, 112, 18)
    for x in (122, 198):
        paint(cv, rrect(x - 16, 386, 32, 56, 12), coat, width=3)
        paint(cv, rrect(x - 16, 428, 32, 14, 5), "#4a3236", width=3)
    tube(cv, [(214, 344), (266, 344), (272, 392), (262, 420)], 18, mane)
    paint(cv, ellipse(160, 350, 74, 66), coat, width=3.5)
    paint(cv, ellipse(160, 362, 38, 44), muzzle, outline=False, shade=0.15, gloss=0)
    for side in (-1, 1):
        paint(cv, poly([(160 + side * 30, 140), (160 + side * 48, 86), (160 + side * 62, 150)], 7), coat, width=3.2)
        fill(cv, poly([(160 + side * 38, 138), (160 + side * 48, 104), (160 + side * 56, 142)], 4), "#ff9fb5")
    paint(cv, blob([(100, 170), (160, 132), (220, 170), (216, 240), (204, 290), (160, 306),
                    (116, 290), (104, 240)]), coat, width=3.5)
    fill(cv, blob([(152, 168), (168, 168), (172, 230), (160, 250), (148, 230)]), "#ffffff", 0.95)
    paint(cv, ellipse(160, 276, 50, 36), muzzle, width=3.2)
    for x in (142, 178):
        paint(cv, ellipse(x, 272, 6, 9), "#7a3f2a", outline=False, shade=0.2, gloss=0)
    faces.smile(cv, 160, 290, 14, 2.4)
    forelock = [ellipse(140, 140, 18, 24, angle=-30), ellipse(162, 132, 18, 24),
                ellipse(184, 142, 16, 22, angle=30), ellipse(150, 160, 14, 20, angle=-10)]
    paint_union(cv, forelock, mane, width=3, shade=0.2, gloss=0.3)
    faces.eye(cv, 128, 212, 20, look=(0.1, 0.1), iris="#6b3a20")
    faces.eye(cv, 192, 212, 20, look=(0.1, 0.1), iris="#6b3a20")
    faces.cheeks(cv, 112, 208, 244, 12)


def lion(cv):
    scenery.savanna(cv, 83)
    fur, mane, light = "#ffc23d", "#e8722a", "#fff0c4"
    drop_shadow(cv, 160, 440, 112, 18)
    tube(cv, [(214, 410), (266, 412), (282, 370), (272, 340)], 16, fur)
    paint_union(cv, [ellipse(272, 332, 16, 18, angle=20), ellipse(264, 326, 12, 14)], mane, width=3,
                shade=0.2, gloss=0.3)
    paint(cv, ellipse(160, 364, 70, 74), fur, width=3.5)
    paint(cv, ellipse(160, 380, 38, 50), light, outline=False, shade=0.15, gloss=0)
    for x in (130, 190):
        paint(cv, ellipse(x, 430, 23, 14), fur, width=3)
    ring = [ellipse(160 + 98 * math.cos(a), 222 + 92 * math.sin(a), 34) for a in
            (i * 2 * math.pi / 14 for i in range(14))]
    paint_union(cv, ring + [ellipse(160, 222, 100, 94)], mane, width=3.5, shade=0.25, gloss=0.25)
    for side in (-1, 1):
        paint(cv, ellipse(160 + side * 64, 160, 20), fur, width=3)
        fill(cv, ellipse(160 + side * 64, 162, 10), "#ff9a7a")
    paint(cv, ellipse(160, 228, 78, 72), fur, width=3.5)
    paint(cv, ellipse(160, 264, 42, 28), light, outline=False, shade=0.12, gloss=0)
    faces.eye(cv, 126, 214, 21, look=(0.1, 0.1), iris="#b0651f")
    faces.eye(cv, 194, 214, 21, look=(0.1, 0.1), iris="#b0651f")
    faces.cheeks(cv, 104, 216, 254, 14, "#ff7a4a")
    faces.nose(cv, 160, 250, 11, "#7a3f2a")
    faces.cat_mouth(cv, 160, 258, 15)
    for side in (-1, 1):
        for k in (-1, 0, 1):
            fill(cv, ellipse(160 + side * (26 + 8 * abs(k)), 266 + k * 6, 2.2), "#b0651f")


def frog(cv):
    scenery.pond(cv, 97)
    green, belly = "#5fd43a", "#d9f59a"
    ctx = cv.ctx
    ctx.save()
    ctx.translate(160, 404)
    ctx.scale(1, 0.42)
    pad = custom(lambda c: (c.move_to(0, 0), c.arc(0, 0, 112, math.radians(-70), math.radians(250)),
                            c.close_path()))
    paint(cv, pad, "#3bb54a", width=3.5, shade=0.2, gloss=0.2)
    ctx.restore()
    for side in (-1, 1):
        paint(cv, ellipse(160 + side * 76, 388, 40, 24), green, width=3.5)
        for k in (-1, 0, 1):
            paint(cv, ellipse(160 + side * (106 + 10 * k), 408 + abs(k) * -2, 9, 6), green, width=2.6)
    paint(cv, ellipse(160, 330, 88, 82), green, width=3.5)
    paint(cv, ellipse(160, 358, 54, 52), belly, outline=False, shade=0.12, gloss=0)
    for x in (124, 196):
        paint(cv, ellipse(x, 400, 18, 12), green, width=3)
    paint(cv, ellipse(160, 236, 104, 68), green, width=3.5)
    for side in (-1, 1):
        paint(cv, ellipse(160 + side * 56, 182, 38), green, width=3.5)
        faces.eye(cv, 160 + side * 56, 182, 26, look=(0.05, 0.12))
    faces.cheeks(cv, 96, 224, 250, 16, "#ff6a8e", 0.7)
    faces.smile(cv, 160, 246, 56, 3)
    for x in (150, 170):
        fill(cv, ellipse(x, 226, 3, 2.4), "#2a6a20")
    for x, y, r in ((116, 300, 8), (208, 296, 6), (196, 330, 7), (126, 332, 5)):
        fill(cv, ellipse(x, y, r), darken(col(green), 0.15), 0.9)
