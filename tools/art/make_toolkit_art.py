#!/usr/bin/python3
"""Draws the older toolkit's art: the layouts of the pause panel, the settings pages and the
reward notice (packed with tools/sheets/pack_sheet.py), the code-drawn popups' background, the
rectangular difficulty buttons, the reward figures and their sheet, and the
pack picker demo's icons.

Usage: /usr/bin/python3 tools/art/make_toolkit_art.py [--only layouts|pictures] [--layers DIR]
"""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "sheets"))

import pack_sheet  # noqa: E402
import toolkit_pages  # noqa: E402
import toolkit_pictures as P  # noqa: E402
from style import Art  # noqa: E402

RESOURCES = os.path.join(ROOT, "resources")
K = 8  # pixels per unit while drawing; the files are box-filtered down to 1 and 2


def write_picture(relative, draw, w, h):
    """Writes one picture of w x h units at 1x and @2x from one drawing at K pixels per unit."""
    art = Art(w, h, K)
    draw(art)
    path = os.path.join(RESOURCES, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    stem, ext = os.path.splitext(path)
    art.result(K // 2).save(f"{stem}@2x{ext}", optimize=True)
    art.result(K).save(path, optimize=True)
    print(f"{path}: {w}x{h}")


def pack(module_path, canvas, layers, layer_root, k=4):
    folder = os.path.join(layer_root, module_path)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, pack_sheet.LAYER_LIST), "w", encoding="utf-8") as f:
        for name, draw in layers:
            art = Art(canvas[0], canvas[1], k)
            draw(art)
            art.result(k // 2).save(os.path.join(folder, name + ".png"))
            f.write(name + "\n")
    out = os.path.join(RESOURCES, module_path)
    description = pack_sheet.pack_folder(folder, canvas, out, scale=2)
    sheet = description["sheet"]
    print(f"{out}.json: {len(sheet['frames'])} frames on "
          f"{sheet['sheetContentWidth']}x{sheet['sheetContentHeight']}")


def make_layouts(layer_root):
    for module_path, (canvas, layers) in toolkit_pages.PAGES.items():
        # The reward notice's canvas is large: two pixels per unit are enough there.
        pack(module_path, canvas, layers(), layer_root, k=2 if canvas[0] > 512 else 4)
    pack("assets/game/rewards/gems", (64, 64), P.gem_sheet_layers(), layer_root, k=8)


def make_pictures():
    write_picture("assets/popup_background.png", P.popup_background, *P.BACKGROUND)
    for colour in ("green", "blue", "grey"):
        write_picture(f"tamsel/ui/assets/rectangle_button_{colour}.png", P.rectangle_button(colour), 240, 90)
    for name, (draw, side) in P.REWARDS.items():
        write_picture(f"assets/game/rewards/{name}", draw, side, side)
    for folder, colour, symbol, title in P.PACKS:
        write_picture(f"Resource/packs/{folder}/icon.png", P.pack_icon(colour, symbol, title),
                      P.PACK_SIDE, P.PACK_SIDE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", default=os.path.join(ROOT, "out", "toolkit-layers"),
                        help="where the unpacked layer images are kept (default out/toolkit-layers)")
    parser.add_argument("--only", choices=("layouts", "pictures"), help="make one part only")
    args = parser.parse_args()
    try:
        if args.only in (None, "layouts"):
            make_layouts(args.layers)
        if args.only in (None, "pictures"):
            make_pictures()
    except pack_sheet.PackError as error:
        sys.exit(f"make_toolkit_art: {error}")


if __name__ == "__main__":
    main()
