"""The pictures that the images block of configuration/app.json names: the rating card's shadow
and heart icon, and the glitter piece of the glitter burst. Each is drawn at 8 pixels per design
unit and box-filtered down to the 1x and @2x files."""

from PIL import Image, ImageDraw, ImageFilter

from style import Art
from ui_icons import draw_plate, symbol
from vector import Poly, RRect, heart_points, shape, star_points

K = 8


def heart(cx=64, cy=66, size=30):
    return shape(Poly(heart_points(cx, cy, size), round_=2))


def draw_heart_icon(art):
    """A white heart on the red plate of the toolkit's icons (128 design units)."""
    draw_plate(art, "red")
    symbol(art, heart())


def draw_card_shadow(art):
    """The soft shadow under the rating card (300 x 100 units): the card covers the top 96 % of
    its height and its middle 96 % of its width, so the shadow shows on the sides and below."""
    art.shadow(shape(RRect(5, 4, 295, 97.5, 9)), dy=0, radius=2.2, opacity=0.7)


def draw_glitter(art):
    """A golden twinkle with a soft glow and a small second sparkle (40 x 40 units)."""
    k = art.k
    glow = Image.new("L", art.size, 0)
    ImageDraw.Draw(glow).ellipse([10 * k, 10 * k, 30 * k, 30 * k], fill=255)
    art.paint(glow.filter(ImageFilter.GaussianBlur(4 * k)), (255, 236, 150), 0.8)
    big = shape(Poly(star_points(20, 20, 19, 5.5, tips=4), round_=0.6))
    art.sticker(big, ((255, 255, 255), (255, 214, 90), (236, 170, 40)), outline=1.2, lip=0, gloss=0,
                outline_colour=(214, 140, 20))
    small = shape(Poly(star_points(30.5, 9.5, 6.5, 1.6, tips=4, turn=-45), round_=0.3))
    art.sticker(small, ((255, 255, 255), (255, 246, 200), (255, 230, 160)), outline=0.8, lip=0,
                gloss=0, outline_colour=(230, 170, 60))
    core = Image.new("L", art.size, 0)
    ImageDraw.Draw(core).ellipse([16.5 * k, 16.5 * k, 23.5 * k, 23.5 * k], fill=255)
    art.paint(core.filter(ImageFilter.GaussianBlur(1.2 * k)), (255, 255, 255), 0.95)


# configuration key -> (drawing, size of the 1x file in units, size of the drawing in design units)
DRAWINGS = {
    ("icons", "white_heart_on_red_bkg"): (draw_heart_icon, (128, 128), (128, 128)),
    ("icons", "cross_promo_bait_shadow"): (draw_card_shadow, (288, 96), (300, 100)),
    ("objects", "glitter"): (draw_glitter, (40, 40), (40, 40)),
}


def render(draw, size, design):
    """The drawing at 1x and @2x: (small, big) PIL images."""
    w, h = size
    art = Art(design[0], design[1], K * w / design[0])
    draw(art)
    big = art.image.convert("RGBa").resize((2 * w, 2 * h), Image.BOX).convert("RGBA")
    small = art.image.convert("RGBa").resize((w, h), Image.BOX).convert("RGBA")
    return small, big
