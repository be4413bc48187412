#!/usr/bin/python3
"""Writes the small fixture set of the local maker's server into tools/server/fixtures/.

A catalogue of two house apps with their square creatives and the install badge, and a daily
free-picture list of two pictures with their thumbnails. The images are plain drawn shapes.
Run again after changing it; the output is committed.
"""
import json
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.realpath(__file__))
OUT = os.path.join(HERE, "fixtures")
GAME = "org.pellomar.scratch"

HOUSE_APPS = [
    # package, ranking, focused, colour, title, text
    ("org.pellomar.memo", 10, False, (240, 120, 60), "Memo Pairs", "Find the matching cards"),
    ("org.pellomar.paint", 5, True, (70, 150, 230), "Pixel Paint", "Colour the little squares"),
]
FREE_PICTURES = [
    # id, image, thumbnail, colour
    (1, "Sun.png", "Sun_thumb.png", (250, 200, 40)),
    (2, "Moon.png", "Moon_thumb.png", (120, 120, 200)),
]


def badge(path, colour, size, shape):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    m = size // 8
    if shape == "circle":
        d.ellipse((m, m, size - m, size - m), fill=colour + (255,))
    else:
        d.rounded_rectangle((m, m, size - m, size - m), radius=size // 5, fill=colour + (255,))
    d.ellipse((size // 3, size // 3, 2 * size // 3, 2 * size // 3), fill=(255, 255, 255, 255))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def main():
    apps = {}
    for package, ranking, focused, colour, title, text in HOUSE_APPS:
        image = package.split(".")[-1] + "_1x1.png"
        badge(os.path.join(OUT, "creatives", image), colour, 64, "square")
        apps[package] = {
            "Package": package,
            "AppleID": 1000 + ranking,
            "Ranking": ranking,
            "isFocused": focused,
            "creatives": {"1x1": {"ImageName": image, "CreativeTitle": title,
                                   "CreativeText": text}},
        }
    badge(os.path.join(OUT, "graphics", "install_market.png"), (40, 170, 90), 48, "square")
    write_json(os.path.join(OUT, "house.json"), {
        "general": {"creatives_path": "{{BASE}}creatives/", "graphics_path": "{{BASE}}graphics/",
                    "Changed": 1, "direct_link": False},
        "apps": apps,
        "graphics": {"install_market": "install_market.png"},
        "links": {"base": "market://details?id="},
    })

    folder = os.path.join(OUT, "FreeLevel", GAME.lower())
    entries = []
    for ident, image, thumb, colour in FREE_PICTURES:
        badge(os.path.join(folder, image), colour, 96, "circle")
        badge(os.path.join(folder, thumb), colour, 32, "circle")
        entries.append({"id": ident, "image": image, "thumbnail": thumb})
    write_json(os.path.join(folder, GAME.lower() + ".json"), entries)


if __name__ == "__main__":
    main()
