"""The house look: thick dark outlines, bright gradient bodies, a darker lower lip, a soft gloss
on top and soft drop shadows. Everything is drawn supersampled and box-filtered down."""
from PIL import Image, ImageChops, ImageDraw, ImageFilter

OUTLINE = (45, 38, 92)
SHADOW = (30, 20, 60)

# name: (top of the gradient, bottom of the gradient, lower lip)
COLOURS = {
    "yellow": ((255, 226, 92), (255, 184, 28), (232, 142, 0)),
    "blue": ((104, 200, 255), (40, 136, 240), (26, 100, 200)),
    "red": ((255, 128, 120), (242, 68, 80), (196, 42, 60)),
    "grey": ((232, 236, 242), (178, 188, 202), (138, 150, 168)),
    "green": ((150, 232, 104), (64, 188, 76), (40, 148, 58)),
    "orange": ((255, 184, 100), (255, 128, 30), (214, 92, 8)),
    "purple": ((204, 160, 255), (140, 92, 240), (104, 62, 202)),
    "pink": ((255, 170, 214), (246, 96, 168), (206, 62, 132)),
    "white": ((255, 255, 255), (236, 240, 255), (200, 208, 236)),
    "cream": ((255, 251, 236), (255, 236, 190), (240, 204, 130)),
    "sky": ((236, 248, 255), (186, 226, 255), (140, 196, 244)),
    "indigo": ((112, 100, 230), (78, 62, 196), (56, 42, 160)),
    "gold": ((255, 236, 110), (255, 184, 0), (226, 134, 0)),
    "silver": ((226, 230, 238), (170, 178, 194), (132, 140, 160)),
    "steel": ((214, 222, 236), (120, 132, 158), (88, 98, 124)),
}


def shift(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (int(round(dx)), int(round(dy))))
    return out


def blur(mask, radius):
    return mask.filter(ImageFilter.GaussianBlur(radius)) if radius > 0 else mask


def erode(mask, radius):
    """Shrinks a mask by about `radius` pixels (used only for soft gloss shapes)."""
    spread = ImageChops.invert(mask).filter(ImageFilter.GaussianBlur(radius / 2))
    return ImageChops.invert(spread.point(lambda v: 255 if v > 6 else 0))


def scaled(mask, opacity):
    return mask if opacity >= 1 else mask.point(lambda v: int(v * opacity + 0.5))


class Art:
    """One RGBA picture of w x h design units drawn at k pixels per unit."""

    def __init__(self, w, h, k):
        self.k = k
        self.size = (int(round(w * k)), int(round(h * k)))
        self.image = Image.new("RGBA", self.size, (0, 0, 0, 0))

    def mask(self, shp, grow=0.0):
        return shp.mask(self.size, self.k, grow)

    def paint(self, mask, colour, opacity=1.0):
        layer = Image.new("RGBA", self.size, tuple(colour[:3]) + (0,))
        alpha = mask if len(colour) == 3 else ImageChops.multiply(
            mask, Image.new("L", self.size, colour[3]))
        layer.putalpha(scaled(alpha, opacity))
        self.image = Image.alpha_composite(self.image, layer)

    def paint_gradient(self, mask, top, bottom, opacity=1.0, span=None):
        box = mask.getbbox()
        if box is None:
            return
        y0, y1 = span if span else (box[1], box[3])
        column = Image.new("RGB", (1, self.size[1]))
        rows = []
        for y in range(self.size[1]):
            t = min(1.0, max(0.0, (y - y0) / max(1, y1 - y0)))
            rows.append(tuple(int(a + (b - a) * t + 0.5) for a, b in zip(top, bottom)))
        column.putdata(rows)
        layer = column.resize(self.size, Image.NEAREST).convert("RGBA")
        layer.putalpha(scaled(mask, opacity))
        self.image = Image.alpha_composite(self.image, layer)

    def shadow(self, shp, grow=0.0, dy=4.0, radius=3.0, opacity=0.3, colour=SHADOW, dx=0.0):
        m = blur(shift(self.mask(shp, grow), dx * self.k, dy * self.k), radius * self.k)
        self.paint(m, colour, opacity)

    def sticker(self, shp, colour, outline=6.0, lip=None, gloss=0.38, shadow=None,
                outline_colour=OUTLINE):
        """Outline, gradient body, lower lip and gloss; shadow is (dy, radius, opacity)."""
        top, bottom, lip_colour = COLOURS[colour] if isinstance(colour, str) else colour
        if shadow:
            dy, radius, opacity = shadow
            self.shadow(shp, outline, dy, radius, opacity)
        if outline > 0:
            self.paint(self.mask(shp, outline), outline_colour)
        body = self.mask(shp)
        box = body.getbbox()
        if box is None:
            return
        height = box[3] - box[1]
        self.paint_gradient(body, top, bottom)
        lip_px = (lip if lip is not None else max(2.0, height / self.k * 0.09)) * self.k
        if lip_px > 0:
            self.paint(ImageChops.subtract(body, shift(body, 0, -lip_px)), lip_colour)
        if gloss > 0:
            self.paint(self.gloss_mask(body, box), (255, 255, 255), gloss)

    def gloss_mask(self, body, box):
        x0, y0, x1, y1 = box
        w, h = x1 - x0, y1 - y0
        inset = max(2.0, min(w, h) * 0.07)
        inner = erode(body, inset)
        band = Image.new("L", self.size, 0)
        ImageDraw.Draw(band).ellipse([x0 - w * 0.3, y0 - h * 1.3, x1 + w * 0.3, y0 + h * 0.48],
                                     fill=255)
        return ImageChops.multiply(inner, band)

    def result(self, factor):
        """The picture box-filtered down by a whole factor."""
        return self.image.convert("RGBa").reduce(factor).convert("RGBA")
