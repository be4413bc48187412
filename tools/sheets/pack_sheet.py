#!/usr/bin/python3
"""Packs the layers of one layered picture into a sprite sheet and its description.

Every layer is a PNG of the whole canvas (times the pixel scale). Each is trimmed to its visible
part, identical trimmed layers share one packed rectangle, and the description records for every
layer its rectangle in the sheet and its place on the canvas. See README.md beside this file.
"""
import argparse
import json
import os
import sys

from PIL import Image, ImageChops

LAYER_LIST = "layers.txt"


class PackError(Exception):
    pass


def read_layer_folder(folder):
    """Answers [(name, RGBA image)] in frame order from a folder holding layers.txt."""
    list_path = os.path.join(folder, LAYER_LIST)
    if not os.path.isfile(list_path):
        raise PackError(f"{list_path}: missing (one layer name per line, bottom layer first)")
    with open(list_path, encoding="utf-8") as f:
        names = [line.rstrip("\n") for line in f if line.strip()]
    if len(set(names)) != len(names):
        raise PackError(f"{list_path}: a layer name is listed twice")
    layers = []
    for name in names:
        if "/" in name or name in (".", ".."):
            raise PackError(f"layer name {name!r} cannot be a file name")
        path = os.path.join(folder, name + ".png")
        if not os.path.isfile(path):
            raise PackError(f"{path}: missing layer image")
        layers.append((name, Image.open(path).convert("RGBA")))
    return layers


def premultiplied_reduce(image, factor):
    """Box-filters an RGBA image down by a whole factor without dark fringes."""
    if factor == 1:
        return image.copy()
    return image.convert("RGBa").reduce(factor).convert("RGBA")


def trim_box(image, scale):
    """The visible part of a layer, widened to multiples of the scale so every density agrees."""
    box = image.getchannel("A").getbbox()
    if box is None:
        return None
    x0, y0, x1, y1 = box
    x0 -= x0 % scale
    y0 -= y0 % scale
    x1 += -x1 % scale
    y1 += -y1 % scale
    return x0, y0, x1, y1


class MaxRects:
    """Rectangle packer (max-rects, best short side fit) on a strip of fixed width."""

    def __init__(self, width, height):
        self.free = [(0, 0, width, height)]

    def insert(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                key = (min(fw - w, fh - h), max(fw - w, fh - h), fy, fx)
                if best is None or key < best[0]:
                    best = (key, fx, fy)
        if best is None:
            return None
        _, x, y = best
        self._split((x, y, w, h))
        return x, y

    def _split(self, used):
        ux, uy, uw, uh = used
        pieces = []
        for fx, fy, fw, fh in self.free:
            if ux >= fx + fw or ux + uw <= fx or uy >= fy + fh or uy + uh <= fy:
                pieces.append((fx, fy, fw, fh))
                continue
            if ux > fx:
                pieces.append((fx, fy, ux - fx, fh))
            if ux + uw < fx + fw:
                pieces.append((ux + uw, fy, fx + fw - ux - uw, fh))
            if uy > fy:
                pieces.append((fx, fy, fw, uy - fy))
            if uy + uh < fy + fh:
                pieces.append((fx, uy + uh, fw, fy + fh - uy - uh))
        self.free = [r for i, r in enumerate(pieces)
                     if not any(j != i and _contains(o, r) and (o != r or j < i)
                                for j, o in enumerate(pieces))]


def _contains(outer, inner):
    ox, oy, ow, oh = outer
    ix, iy, iw, ih = inner
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


def pack_sizes(sizes, padding):
    """Places (w, h) rectangles; answers their corners and the squarest sheet of least area.

    A short longest side keeps the @2x sheet within the texture limits of small devices."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][0] * sizes[i][1], i))
    widest = max(w for w, _ in sizes) + padding
    total = sum(w + padding for w, _ in sizes)
    best = None
    for strip in sorted({widest + (total - widest) * k // 64 for k in range(65)}):
        packer = MaxRects(strip, sum(h + padding for _, h in sizes))
        corners = [None] * len(sizes)
        for i in order:
            w, h = sizes[i]
            corners[i] = packer.insert(w + padding, h + padding)
        width = max(x + sizes[i][0] for i, (x, _) in enumerate(corners)) + 2 * padding
        height = max(y + sizes[i][1] for i, (_, y) in enumerate(corners)) + 2 * padding
        key = (max(width, height), width * height)
        if best is None or key < best[0]:
            best = (key, [(x + padding, y + padding) for x, y in corners], width, height)
    return best[1], best[2], best[3]


def pack(layers, canvas, scale=2, padding=2):
    """Packs [(name, image)] drawn at canvas x scale pixels.

    Answers (description, {scale: sheet image}); the description is in canvas units (1x)."""
    cw, ch = canvas
    if scale not in (1, 2):
        raise PackError("the pixel scale must be 1 or 2")
    if not layers:
        raise PackError("no layers")
    uniques, frame_of_layer = [], []
    for name, image in layers:
        if image.size != (cw * scale, ch * scale):
            raise PackError(f"layer {name!r} is {image.size[0]}x{image.size[1]} pixels, "
                            f"expected {cw * scale}x{ch * scale}")
        box = trim_box(image, scale)
        if box is None:
            raise PackError(f"layer {name!r} is fully transparent")
        crop = image.crop(box)
        pixels = crop.tobytes()
        for index, (_, other) in enumerate(uniques):
            if other.size == crop.size and other.tobytes() == pixels:
                break
        else:
            index = len(uniques)
            uniques.append((box, crop))
        frame_of_layer.append((index, box))

    sizes = [(crop.size[0] // scale, crop.size[1] // scale) for _, crop in uniques]
    corners, sheet_w, sheet_h = pack_sizes(sizes, padding)
    sheets = {s: Image.new("RGBA", (sheet_w * s, sheet_h * s), (0, 0, 0, 0)) for s in {1, scale}}
    for (x, y), (_, crop) in zip(corners, uniques):
        for s, sheet in sheets.items():
            sheet.paste(premultiplied_reduce(crop, scale // s), (x * s, y * s))

    frames = []
    for index, box in frame_of_layer:
        x, y = corners[index]
        w, h = sizes[index]
        frames.append({"x": x, "y": y, "width": w, "height": h,
                       "sourceX": box[0] // scale, "sourceY": box[1] // scale,
                       "sourceWidth": cw, "sourceHeight": ch})
    description = {
        "sheet": {"frames": frames, "sheetContentWidth": sheet_w, "sheetContentHeight": sheet_h},
        "frameIndex": {name: number for number, (name, _) in enumerate(layers, start=1)},
    }
    return description, sheets


def compose(description, sheet, scale=1):
    """Rebuilds the untrimmed canvas from a sheet image (drawn at `scale`) and its description."""
    frames = description["sheet"]["frames"]
    first = frames[0]
    canvas = Image.new("RGBA", (first.get("sourceWidth", first["width"]) * scale,
                                first.get("sourceHeight", first["height"]) * scale), (0, 0, 0, 0))
    for number in sorted(description["frameIndex"].values()):
        f = frames[number - 1]
        part = sheet.crop(tuple(v * scale for v in (f["x"], f["y"], f["x"] + f["width"],
                                                    f["y"] + f["height"])))
        layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
        layer.paste(part, (f.get("sourceX", 0) * scale, f.get("sourceY", 0) * scale))
        canvas = Image.alpha_composite(canvas, layer)
    return canvas


def flatten(layers):
    result = Image.new("RGBA", layers[0][1].size, (0, 0, 0, 0))
    for _, image in layers:
        result = Image.alpha_composite(result, image)
    return result


def check(layers, description, sheets, scale):
    """Fails when the packed sheet does not rebuild the layers' own picture."""
    rebuilt = compose(description, sheets[scale], scale)
    diff = ImageChops.difference(rebuilt, flatten(layers))
    worst = max(high for _, high in diff.getextrema())
    if worst > 2:
        raise PackError(f"the packed sheet does not rebuild the picture (difference {worst})")


def write(description, sheets, out_base):
    """Writes OUT.json, OUT.png and, for a sheet drawn at 2x, OUT@2x.png."""
    folder = os.path.dirname(out_base)
    if folder:
        os.makedirs(folder, exist_ok=True)
    for s, sheet in sheets.items():
        suffix = "" if s == 1 else f"@{s}x"
        sheet.save(f"{out_base}{suffix}.png", optimize=True)
    with open(out_base + ".json", "w", encoding="utf-8") as f:
        json.dump(description, f, indent=2, ensure_ascii=False)
        f.write("\n")


def pack_folder(folder, canvas, out_base, scale=2, padding=2):
    layers = read_layer_folder(folder)
    description, sheets = pack(layers, canvas, scale, padding)
    check(layers, description, sheets, scale)
    write(description, sheets, out_base)
    return description


def parse_size(text):
    try:
        w, h = (int(v) for v in text.lower().split("x"))
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r} is not WIDTHxHEIGHT")
    if w <= 0 or h <= 0:
        raise argparse.ArgumentTypeError(f"{text!r} is not a positive size")
    return w, h


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", help="folder with layers.txt and one NAME.png per layer")
    parser.add_argument("--canvas", type=parse_size, required=True, help="canvas size, e.g. 512x512")
    parser.add_argument("--out", required=True,
                        help="output path without extension, e.g. resources/tamsel/popups/RatePopup/rate_popup")
    parser.add_argument("--scale", type=int, default=2, help="pixels per canvas unit of the layer images (1 or 2)")
    parser.add_argument("--padding", type=int, default=2, help="transparent gap between frames, canvas units")
    args = parser.parse_args()
    try:
        description = pack_folder(args.folder, args.canvas, args.out, args.scale, args.padding)
    except (PackError, OSError) as error:
        sys.exit(f"pack_sheet: {error}")
    sheet = description["sheet"]
    print(f"{args.out}: {len(sheet['frames'])} frames on "
          f"{sheet['sheetContentWidth']}x{sheet['sheetContentHeight']}")


if __name__ == "__main__":
    main()
