#!/usr/bin/python3
"""Lays a packed sheet out from its description the way the game's sheet handler does, into a
box of any size, and writes the result as one PNG for looking at."""
import argparse
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def fitted_canvas(box_w, box_h, canvas_w, canvas_h):
    ratio = canvas_w / canvas_h
    if box_w / box_h < ratio:
        return box_w, box_w / ratio
    if box_w / box_h > ratio:
        return box_h * ratio, box_h
    return box_w, box_h


def placements(description, box_w, box_h):
    """Answers [(name, frame, centre x, centre y, scale)] in drawing order, box centred on 0."""
    frames = description["sheet"]["frames"]
    names = {number: name for name, number in description["frameIndex"].items()}
    out = []
    for number in sorted(names):
        f = frames[number - 1]
        src_w = f.get("sourceWidth", f["width"])
        src_h = f.get("sourceHeight", f["height"])
        src_x, src_y = f.get("sourceX", f["x"]), f.get("sourceY", f["y"])
        fit_w, _ = fitted_canvas(box_w, box_h, src_w, src_h)
        s = fit_w / src_w
        dx = src_x + f["width"] / 2 - src_w / 2
        dy = src_y + f["height"] / 2 - src_h / 2
        out.append((names[number], f, dx * s, dy * s, s))
    return out


def sheet_image(image_path, description, density):
    """The sheet at the chosen density (the @2x file when asked for and present)."""
    stem, ext = os.path.splitext(image_path)
    path = f"{stem}@2x{ext}" if density == 2 else image_path
    image = Image.open(path).convert("RGBA")
    content = description["sheet"]["sheetContentWidth"]
    return image, image.size[0] / content


def render(description, image_path, box, zoom=2.0, density=2,
           background=(90, 170, 220, 255), texts=None):
    """The layout in a box of box units, drawn at zoom pixels per unit.

    texts maps a layer name to (text, sample, fraction): the text is laid unscaled at the layer's
    centre at the size at which sample fits fraction of the layer's frame, as the game does."""
    texts = texts or {}
    sheet, px = sheet_image(image_path, description, density)
    box_w, box_h = box
    out = Image.new("RGBA", (round(box_w * zoom), round(box_h * zoom)), background)
    draw = ImageDraw.Draw(out)
    for name, f, cx, cy, s in placements(description, box_w, box_h):
        part = sheet.crop(tuple(round(v * px) for v in (f["x"], f["y"], f["x"] + f["width"],
                                                        f["y"] + f["height"])))
        w, h = max(1, round(f["width"] * s * zoom)), max(1, round(f["height"] * s * zoom))
        part = part.convert("RGBa").resize((w, h), Image.LANCZOS).convert("RGBA")
        x, y = (box_w / 2 + cx) * zoom - w / 2, (box_h / 2 + cy) * zoom - h / 2
        out.alpha_composite(part, (round(x), round(y)))
        if name in texts:
            text, sample, fraction = texts[name]
            font = fit_font(draw, sample, f["width"] * fraction * zoom,
                            f["height"] * fraction * zoom)
            draw.text(((box_w / 2 + cx) * zoom, (box_h / 2 + cy) * zoom), text, font=font,
                      anchor="mm", fill=(255, 255, 255))
    return out


def fit_font(draw, sample, width, height):
    px = 4
    while True:
        font = ImageFont.truetype(FONT, px + 1)
        x0, y0, x1, y1 = draw.textbbox((0, 0), sample, font=font)
        if x1 - x0 > width or y1 - y0 > height:
            return ImageFont.truetype(FONT, px)
        px += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description", help="sheet description .json")
    parser.add_argument("--image", help="sheet image (default: the .png beside the description)")
    parser.add_argument("--box", default=None, help="box WIDTHxHEIGHT in units (default: the canvas)")
    parser.add_argument("--zoom", type=float, default=2.0, help="pixels per unit (default 2)")
    parser.add_argument("--density", type=int, choices=(1, 2), default=2,
                        help="use the 1x or the @2x sheet (default 2)")
    parser.add_argument("--text", action="append", default=[], metavar="LAYER=TEXT[|SAMPLE[|FRACTION]]",
                        help="white text the game lays at a layer's centre at run time, sized so "
                             "SAMPLE fits FRACTION (default 0.6) of the layer's frame")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    with open(args.description, encoding="utf-8") as f:
        description = json.load(f)
    image = args.image or os.path.splitext(args.description)[0] + ".png"
    first = description["sheet"]["frames"][0]
    box = (first.get("sourceWidth", first["width"]), first.get("sourceHeight", first["height"]))
    if args.box:
        box = tuple(int(v) for v in args.box.lower().split("x"))
    texts = {}
    for item in args.text:
        layer, _, value = item.partition("=")
        text, sample, fraction = (value.split("|") + [None, None])[:3]
        texts[layer] = (text, sample or text, float(fraction or 0.6))
    try:
        render(description, image, box, args.zoom, args.density, texts=texts).save(args.out)
    except (OSError, KeyError, IndexError) as error:
        sys.exit(f"preview_sheet: {error}")


if __name__ == "__main__":
    main()
