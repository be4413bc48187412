#!/usr/bin/python3
"""Draws the interface toolkit's art: icon plates and symbols with tamsel/ui/uiConfig.json, the
layers of the sheet popups, packed into their sheets and descriptions, and the pictures that the
images block of configuration/app.json names.

Usage: /usr/bin/python3 tools/art/make_ui_art.py [--layers DIR]
"""
import argparse
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "sheets"))

import named_images  # noqa: E402
import output  # noqa: E402
import pack_sheet  # noqa: E402
import ui_icons  # noqa: E402
import ui_popups  # noqa: E402

RESOURCES = os.path.join(ROOT, "resources")
UI_BASE_DIR = "tamsel/ui/assets/"


def write_icon(draw, relative):
    """Writes one icon at 1x (128 px) and @2x (256 px) from one drawing at 1024 px."""
    art = ui_icons.render(draw, k=8)
    path = os.path.join(RESOURCES, UI_BASE_DIR, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    stem, ext = os.path.splitext(path)
    art.result(4).save(f"{stem}@2x{ext}", optimize=True)
    art.result(8).save(path, optimize=True)


def make_icons():
    config = {"baseDir": UI_BASE_DIR, "icon_bg": {}, "icon_fg": {}}
    for name, draw in ui_icons.PLATES.items():
        config["icon_bg"][name] = f"icon_bg/{name}.png"
        write_icon(draw, config["icon_bg"][name])
    for name, draw in ui_icons.SYMBOLS.items():
        config["icon_fg"][name] = f"icon_fg/{name}.png"
        write_icon(draw, config["icon_fg"][name])
    path = os.path.join(RESOURCES, "tamsel", "ui", "uiConfig.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(config, f, indent=2)
        f.write("\n")
    print(f"{path}: {len(config['icon_bg'])} plates, {len(config['icon_fg'])} symbols")


def make_named():
    """Every icon and object of the images block, at the path the configuration gives it."""
    with open(os.path.join(RESOURCES, "configuration", "app.json"), encoding="utf-8") as f:
        images = json.load(f)["images"]
    for (group, name), (draw, size, design) in named_images.DRAWINGS.items():
        relative = images["baseDir"] + images[group][name]
        small, big = named_images.render(draw, size, design)
        path = os.path.join(RESOURCES, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        big.save(output.hi_name(path), optimize=True)
        small.save(path, optimize=True)
        print(f"{path}: {size[0]}x{size[1]}")


def make_popups(layer_root):
    drawn = {}
    for module_path, (canvas, layers) in ui_popups.POPUPS.items():
        if layers not in drawn:
            drawn[layers] = ui_popups.render_layers(canvas, layers)
        folder = os.path.join(layer_root, module_path)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, pack_sheet.LAYER_LIST), "w", encoding="utf-8") as f:
            for name, image in drawn[layers]:
                f.write(name + "\n")
                image.save(os.path.join(folder, name + ".png"))
        out = os.path.join(RESOURCES, module_path)
        description = pack_sheet.pack_folder(folder, canvas, out, scale=2)
        sheet = description["sheet"]
        print(f"{out}.json: {len(sheet['frames'])} frames on "
              f"{sheet['sheetContentWidth']}x{sheet['sheetContentHeight']}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layers", default=os.path.join(ROOT, "out", "ui-layers"),
                        help="where the unpacked layer images are kept (default out/ui-layers)")
    parser.add_argument("--only", choices=("icons", "popups", "named"), help="make one part only")
    args = parser.parse_args()
    try:
        if args.only in (None, "icons"):
            make_icons()
        if args.only in (None, "popups"):
            make_popups(args.layers)
        if args.only in (None, "named"):
            make_named()
    except pack_sheet.PackError as error:
        sys.exit(f"make_ui_art: {error}")


if __name__ == "__main__":
    main()
