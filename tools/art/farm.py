"""Pictures of pets and farm animals: cat, dog, cow, pig."""
from vec import (DARK, blob, custom, drop_shadow, ellipse, fill, paint, poly, rrect, stroke, tube,
                 col, darken, ink)
import faces
import scenery


def ear(cv, tip, left, right, color, inner=None):
    paint(cv, poly([left, tip, right], 6), color, width=3.2)
    if inner:
        cx = (left[0] + right[0]) / 2
        cy = (left[1] + right[1]) / 2
        shrink = [(cx + (p[0] - cx) * 0.6, cy + (p[1] - cy) * 0.62 + 4) for p in (left, tip, right)]
        paint(cv, poly(shrink, 4), inner, outline=False, shade=0.15, gloss=0)


def cat(cv):
    scenery.farm(cv, 11)
    fur, cream = "#ff9a2e", "#ffe6c2"
    drop_shadow(cv, 160, 436, 110, 18)
    tube(cv, [(212, 410), (280, 410), (292, 330), (262, 300)], 22, fur)
    paint(cv, ellipse(160, 352, 76, 82), fur, width=3.5)
    paint(cv, ellipse(160, 372, 44, 56), cream, outline=False, shade=0.15, gloss=0)
    for x in (128, 192):
        paint(cv, ellipse(x, 428, 24, 15), cream, width=3)
        for d in (-7, 0, 7):
            stroke(cv, custom(lambda c, x=x, d=d: (c.move_to(x + d, 421), c.line_to(x + d, 427))), ink(col(cream)), 2)
    ear(cv, (86, 104), (72, 196), (134, 150), fur, "#ffa0b4")
    ear(cv, (234, 104), (186, 150), (248, 196), fur, "#ffa0b4")
    paint(cv, ellipse(160, 222, 96, 80), fur, width=3.5)
    for dx, h in ((-16, 24), (0, 30), (16, 24)):
        fill(cv, rrect(160 + dx - 4, 144, 8, h, 4), darken(col(fur), 0.22))
    for side in (-1, 1):
        for dy in (0, 14):
            fill(cv, rrect(160 + side * 96 - (14 if side > 0 else 0), 210 + dy, 14, 6, 3),
                 darken(col(fur), 0.22))
    paint(cv, ellipse(160, 258, 46, 32), cream, outline=False, shade=0.12, gloss=0)
    faces.eye(cv, 122, 212, 24, look=(0.1, 0.08), iris="#4fc94a")
    faces.eye(cv, 198, 212, 24, look=(0.1, 0.08), iris="#4fc94a")
    faces.cheeks(cv, 96, 224, 252, 15)
    faces.nose(cv, 160, 246, 9, "#ff7b9c")
    faces.cat_mouth(cv, 160, 254, 14)
    faces.whiskers(cv, 160, 258, 34, 34)


def dog(cv):
    scenery.farm(cv, 23, grass="#6fd13f", hills=("#b3e877", "#93d957"), sun_at=(60, 70))
    fur, patch, ear_c = "#f3c27a", "#ffffff", "#9a5a2c"
    drop_shadow(cv, 160, 436, 110, 18)
    tube(cv, [(214, 400), (260, 392), (276, 352), (290, 318)], 20, fur)
    paint(cv, ellipse(160, 356, 72, 78), fur, width=3.5)
    paint(cv, ellipse(160, 376, 40, 52), patch, outline=False, shade=0.15, gloss=0)
    for x in (130, 190):
        paint(cv, ellipse(x, 428, 24, 15), patch, width=3)
    # collar with a tag
    paint(cv, rrect(108, 284, 104, 16, 8), "#e8384f", width=3)
    paint(cv, ellipse(160, 306, 10), "#ffd21f", width=2.5)
    paint(cv, ellipse(160, 212, 90, 80), fur, width=3.5)
    paint(cv, ellipse(196, 196, 34, 30), ear_c, outline=False, shade=0.15, gloss=0.1)
    paint(cv, blob([(86, 150), (58, 170), (44, 230), (58, 270), (84, 256), (96, 196)]), ear_c, width=3.5)
    paint(cv, blob([(234, 150), (262, 170), (276, 230), (262, 270), (236, 256), (224, 196)]), ear_c, width=3.5)
    paint(cv, ellipse(160, 252, 50, 36), patch, outline=False, shade=0.12, gloss=0)
    faces.eye(cv, 124, 204, 22, look=(0.08, 0.1), iris="#7a4a25")
    faces.eye(cv, 196, 204, 22, look=(0.08, 0.1), iris="#7a4a25")
    faces.cheeks(cv, 100, 220, 250, 14)
    faces.nose(cv, 160, 238, 13)
    faces.smile(cv, 160, 256, 22, 2.6, open_mouth=True)


def cow(cv):
    scenery.farm(cv, 37, sky_top="#49bdf7", grass="#7ad846", horizon=296)
    hide, spot, snout = "#ffffff", "#3b2f3f", "#ffb3c4"
    drop_shadow(cv, 160, 440, 120, 18)
    paint(cv, ellipse(160, 368, 84, 74), hide, width=3.5)
    ctx = cv.ctx
    ctx.save()
    ctx.new_path()
    ellipse(160, 368, 84, 74)(ctx)
    ctx.clip()
    fill(cv, blob([(90, 330), (118, 318), (130, 350), (104, 372), (82, 360)]), spot)
    fill(cv, blob([(200, 380), (236, 366), (250, 404), (214, 420), (196, 404)]), spot)
    ctx.restore()
    paint(cv, ellipse(160, 410, 30, 20), snout, width=2.5)
    for x in (146, 160, 174):
        paint(cv, ellipse(x, 428, 5, 8), snout, width=2)
    for x in (118, 202):
        paint(cv, rrect(x - 16, 412, 32, 30, 12), "#ffffff", width=3)
        paint(cv, rrect(x - 16, 430, 32, 12, 6), "#5a4a4a", width=3)
    # horns and ears
    for side in (-1, 1):
        paint(cv, blob([(160 + side * 44, 150), (160 + side * 66, 120), (160 + side * 78, 104),
                        (160 + side * 70, 134), (160 + side * 58, 158)]), "#fff1c7", width=3)
        paint(cv, ellipse(160 + side * 100, 196, 30, 15, angle=side * 20), hide, width=3.2)
        fill(cv, ellipse(160 + side * 102, 197, 18, 8, angle=side * 20), snout)
    paint(cv, blob([(96, 160), (160, 132), (224, 160), (234, 240), (160, 262), (86, 240)]), hide, width=3.5)
    fill(cv, blob([(120, 150), (150, 142), (146, 172), (118, 184)]), spot)
    paint(cv, ellipse(160, 262, 64, 40), snout, width=3.5)
    for x in (136, 184):
        paint(cv, ellipse(x, 256, 8, 11), "#d85a80", width=2.2, shade=0.3, gloss=0)
    faces.smile(cv, 160, 276, 18, 2.6)
    faces.eye(cv, 126, 204, 20, look=(0.1, 0.12))
    faces.eye(cv, 194, 204, 20, look=(0.1, 0.12))
    faces.cheeks(cv, 100, 220, 236, 13)
    # a little bell
    paint(cv, ellipse(160, 316, 14, 13), "#ffcf2e", width=2.8)
    fill(cv, ellipse(160, 322, 4), DARK)


def pig(cv):
    scenery.farm(cv, 41, sky_top="#5ac6ff", grass="#79d444", hills=("#bdea7a", "#9bdc5c"))
    paint(cv, blob([(180, 430), (250, 418), (306, 432), (290, 456), (220, 462), (170, 450)]), "#b07a45",
          width=2.4, shade=0.25, gloss=0.4)
    fill(cv, ellipse(262, 438, 16, 4), "#e8c39a", 0.8)
    skin = "#ff9fc0"
    drop_shadow(cv, 160, 438, 112, 18)
    tail = custom(lambda c: (c.move_to(226, 352), c.curve_to(262, 340, 252, 312, 240, 324),
                             c.curve_to(230, 336, 262, 344, 272, 320)))
    stroke(cv, tail, ink(col(skin)), 9)
    stroke(cv, tail, skin, 4)
    paint(cv, ellipse(160, 362, 82, 72), skin, width=3.5)
    for x in (116, 204):
        paint(cv, rrect(x - 17, 404, 34, 36, 12), skin, width=3)
        paint(cv, rrect(x - 17, 428, 34, 12, 5), "#c0607e", width=3)
    for side in (-1, 1):
        paint(cv, poly([(160 + side * 46, 160), (160 + side * 92, 112), (160 + side * 88, 190)], 8), skin, width=3.2)
        fill(cv, poly([(160 + side * 56, 162), (160 + side * 84, 132), (160 + side * 82, 178)], 5), "#ff7aa5")
    paint(cv, ellipse(160, 226, 94, 80), skin, width=3.5)
    paint(cv, ellipse(160, 252, 40, 28), "#ff86ad", width=3.2)
    for x in (146, 174):
        paint(cv, ellipse(x, 252, 7, 11), "#b8466c", outline=False, shade=0.2, gloss=0)
    faces.eye(cv, 118, 208, 21, look=(0.1, 0.1))
    faces.eye(cv, 202, 208, 21, look=(0.1, 0.1))
    faces.cheeks(cv, 96, 224, 256, 15, "#ff5a8a")
    faces.smile(cv, 160, 286, 18, 2.6)
