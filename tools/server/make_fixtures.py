#!/usr/bin/python3
"""Writes the fixture set of the local maker's server into tools/server/fixtures/.

  house.json, house.apple.json, house.amazon.json   the catalogue of five house apps, with the
                                                    store links of each platform
  creatives/, graphics/                             the catalogue's images
  FreeLevel/<package>/                              the daily free-picture list of this game,
                                                    three pictures and their thumbnails
  variants/                                         catalogues and lists for the tests: a newer
                                                    stamp, unsafe names, broken bodies, entries
                                                    that break the catalogue's rules
  bait.png                                          where the unsafe names lead on this server

The drawings come from tools/server/art/ on top of the game's own toolkit in tools/art/
(python3-cairo, python3-pil, fonts-dejavu-core; pngquant and optipng shrink the files when they
are installed). The whole folder is written anew; the output is committed.
"""
import copy
import json
import os
import shutil
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.realpath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
sys.path.insert(0, os.path.join(HERE, "art"))

import daily_pictures  # noqa: E402
import house_art  # noqa: E402
import make_game_art  # noqa: E402
import output  # noqa: E402

OUT = os.path.join(HERE, "fixtures")
with open(os.path.join(ROOT, "resources", "configuration", "app.json"), encoding="utf-8") as f:
    GAME = json.load(f)["packageName"]["google"]

# 2 pixels per unit gives the icons 200 pixels: sharp in the 90-unit panel on a phone.
ICON_UNITS, ICON_SCALE = 100, 2

# key, ranking, focused, experiment, gradient, title, text, extra sizes
HOUSE_APPS = [
    ("puzzles", 50, False, None, ("#ffb347", "#ff7a1a"), "Pellomar Puzzles",
     "Snap the pieces together!", ["2x1"]),
    ("paint", 40, False, "A", ("#ff8fd0", "#c74bd8"), "Pellomar Paint",
     "Colour with all the colours!", ["2x1"]),
    ("memo", 30, False, "", ("#6fe0d8", "#1fa5b8"), "Pellomar Memo",
     "Find the matching pairs!", []),
    ("band", 20, True, "B", ("#ffd45a", "#ff8a1a"), "Pellomar Band",
     "Drums, bells and happy songs!", []),
    ("zoo", 10, False, None, ("#9be86a", "#3bb54a"), "Pellomar Zoo",
     "Say hello to the animals!", []),
]
CHANGED = 1740787200  # the catalogue's version stamp: its time in seconds since the epoch
LINKS = {
    "google": {"base": "market://details?id=",
               "suffix": "&referrer=utm_source%3Dpellomar_scratch%26utm_campaign%3D"},
    "apple": {"base": "https://apps.apple.com/app/id", "suffix": "?pt=pellomar&ct=scratch"},
    "amazon": {"base": "amzn://apps/android?p="},
}
GRAPHICS = {"install_market": "install_market.png", "badge_new": "badge_new.png"}

# id, file stem, name, text; the fourth only appears in the grown list
FREE_PICTURES = [
    (1, "Whale", "whale", "Whale"),
    (2, "Balloon", "balloon", "Hot-air balloon"),
    (3, "Snail", "snail", "Snail"),
    (4, "Kite", "kite", "Kite"),
]
BAIT = "../../../bait.png"


def package(key):
    return "com.pellomar." + key


def write_json(rel, value):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def write_png(rel, img, quality=(70, 95)):
    """Writes img at its own size (squeezed like the game's art)."""
    output.save_image(OUT, rel, img, img.size[0], img.size[1], quality=quality, high=False)


def write_text(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def draw_house_images():
    for key, _, _, _, (top, bottom), title, text, sizes in HOUSE_APPS:
        symbol = house_art.SYMBOLS[key]
        big = output.render(house_art.icon(top, bottom, symbol), ICON_UNITS, ICON_UNITS, ICON_SCALE)
        write_png("creatives/%s_1x1.png" % key, big)
        if "2x1" in sizes:
            wide = output.render(house_art.banner(top, bottom, symbol, title, text), 200, 100, 2)
            write_png("creatives/%s_2x1.png" % key, wide)
    write_png("graphics/" + GRAPHICS["install_market"], output.render(house_art.install_button, 100, 32, 2))
    write_png("graphics/" + GRAPHICS["badge_new"], output.render(house_art.new_badge, 48, 48, 2))
    # A plain red square with a cross: if a test finds it outside its folders, a name escaped.
    bait = Image.new("RGBA", (16, 16), (230, 30, 40, 255))
    ImageDraw.Draw(bait).line((3, 3, 12, 12), fill="white", width=2)
    ImageDraw.Draw(bait).line((3, 12, 12, 3), fill="white", width=2)
    write_png("bait.png", bait, quality=None)


def app_entry(key, ranking, focused, experiment, title, text, sizes):
    creative = {"ImageName": key + "_1x1.png", "CreativeTitle": title, "CreativeText": text}
    if experiment is not None:
        creative["Experiment"] = experiment
    creatives = {"1x1": creative}
    for size in sizes:
        creatives[size] = {"ImageName": "%s_%s.png" % (key, size), "CreativeTitle": title,
                           "CreativeText": text}
    # Apple ids come as numbers from some catalogues and as texts from others.
    apple_id = 6400000000 + ranking
    return {
        "Package": package(key),
        "AppleID": apple_id if ranking % 20 else str(apple_id),
        "Ranking": ranking,
        "isFocused": focused,
        "creatives": creatives,
    }


def catalogue(platform):
    apps = {}
    for key, ranking, focused, experiment, _, title, text, sizes in HOUSE_APPS:
        apps[package(key)] = app_entry(key, ranking, focused, experiment, title, text, sizes)
    return {
        "general": {"creatives_path": "{{BASE}}creatives/", "graphics_path": "{{BASE}}graphics/",
                    "Changed": CHANGED, "direct_link": False},
        "apps": apps,
        "graphics": dict(GRAPHICS),
        "links": dict(LINKS[platform]),
    }


def house_variants(base):
    """Catalogues for the tests of the house-ad provider, each differing from house.json in one way."""
    v = {}
    newer = copy.deepcopy(base)
    newer["general"]["Changed"] = CHANGED + 86400
    v["changed"] = newer

    unsafe = copy.deepcopy(base)
    apps = unsafe["apps"]
    apps[package("paint")]["creatives"]["1x1"]["ImageName"] = BAIT
    apps[package("memo")]["creatives"]["../../../outside"] = {
        "ImageName": "memo_1x1.png", "CreativeTitle": "Pellomar Memo", "CreativeText": "Escaping size"}
    apps[package("puzzles")]["creatives"]["2x1"]["ImageName"] = "../" + BAIT
    unsafe["graphics"]["badge_new"] = BAIT
    v["unsafe-names"] = unsafe

    no_creatives = copy.deepcopy(base)
    del no_creatives["apps"][package("memo")]["creatives"]
    v["no-creatives"] = no_creatives
    no_square = copy.deepcopy(base)
    del no_square["apps"][package("paint")]["creatives"]["1x1"]
    v["no-1x1"] = no_square
    no_name = copy.deepcopy(base)
    del no_name["apps"][package("zoo")]["creatives"]["1x1"]["ImageName"]
    v["no-image-name"] = no_name
    no_ranking = copy.deepcopy(base)
    del no_ranking["apps"][package("puzzles")]["Ranking"]
    v["no-ranking"] = no_ranking
    no_general = copy.deepcopy(base)
    del no_general["general"]
    v["no-general"] = no_general
    no_install = copy.deepcopy(base)
    del no_install["graphics"]["install_market"]
    v["no-install-graphic"] = no_install
    no_apps = copy.deepcopy(base)
    del no_apps["apps"]
    v["no-apps"] = no_apps

    one = copy.deepcopy(base)
    one["apps"] = {package("memo"): one["apps"][package("memo")]}
    v["one-app"] = one
    unseen = copy.deepcopy(base)
    unseen["apps"][package("band")]["creatives"]["1x1"]["ImageName"] = "band_1x1_not_on_server.png"
    v["focused-image-missing"] = unseen
    plain = copy.deepcopy(base)
    del plain["links"]["suffix"]
    v["no-link-suffix"] = plain
    return v


def deep_catalogue(base):
    """A catalogue that is good but for one member nested 100 levels deep."""
    text = json.dumps(base, indent=2)
    return text[:-2] + ',\n  "notes": ' + "[" * 100 + "]" * 100 + "\n}\n"


def draw_daily():
    folder = "FreeLevel/%s/" % GAME.lower()
    entries = []
    for ident, stem, name, text in FREE_PICTURES:
        draw, top = daily_pictures.PICTURES[name]
        big = output.render(draw, make_game_art.PICTURE_W, make_game_art.PICTURE_H)
        image, thumbnail = stem + ".png", stem + "_thumb.png"
        output.save_image(OUT, folder + image, big, make_game_art.PICTURE_W, make_game_art.PICTURE_H,
                          high=False)
        side = make_game_art.THUMB
        output.save_image(OUT, folder + thumbnail, make_game_art.thumbnail(big, top), side, side,
                          high=False)
        entries.append({"id": ident, "image": image, "thumbnail": thumbnail, "name": name,
                        "text": text})
    three, grown = entries[:3], entries
    write_json(folder + GAME.lower() + ".json", three)
    write_json("variants/freelevel-grown.json", grown)
    write_json("variants/freelevel-text-ids.json", [dict(e, id=str(e["id"])) for e in three])


def check():
    """Every file the catalogues and the lists name lies where the server looks for it."""
    missing = []
    for name in ("house.json", "house.apple.json", "house.amazon.json"):
        with open(os.path.join(OUT, name), encoding="utf-8") as f:
            cat = json.load(f)
        for app in cat["apps"].values():
            for creative in app["creatives"].values():
                missing.append(os.path.join("creatives", creative["ImageName"]))
        missing += [os.path.join("graphics", g) for g in cat["graphics"].values()]
    folder = os.path.join("FreeLevel", GAME.lower())
    for name in (GAME.lower() + ".json", "../../variants/freelevel-grown.json"):
        with open(os.path.join(OUT, folder, name), encoding="utf-8") as f:
            for entry in json.load(f):
                missing += [os.path.join(folder, entry["image"]), os.path.join(folder, entry["thumbnail"])]
    missing = sorted({m for m in missing if not os.path.isfile(os.path.join(OUT, m))})
    if missing:
        raise SystemExit("named but not written: " + ", ".join(missing))


def main():
    if os.path.isdir(OUT):
        shutil.rmtree(OUT)
    os.makedirs(OUT)
    draw_house_images()
    base = catalogue("google")
    write_json("house.json", base)
    for platform in ("apple", "amazon"):
        write_json("house.%s.json" % platform, catalogue(platform))
    for name, value in house_variants(base).items():
        write_json("variants/%s.json" % name, value)
    text = json.dumps(base, indent=2)
    write_text("variants/truncated.json", text[: len(text) // 2])
    write_text("variants/not-object.json", '["general", "apps", "graphics", "links"]\n')
    write_text("variants/deep.json", deep_catalogue(base))
    write_text("variants/html-error.json",
               "<html><head><title>502 Bad Gateway</title></head>"
               "<body><h1>Bad Gateway</h1></body></html>\n")
    draw_daily()
    check()
    total = sum(os.path.getsize(p) for p in output.written)
    print("wrote %d images, %.1f KiB, and the catalogues and lists" % (len(output.written), total / 1024))


if __name__ == "__main__":
    main()
