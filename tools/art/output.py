"""Writes drawings as the game's files: the @2x render, the 1x file scaled down from it, both
squeezed (pngquant, then optipng, when those are installed)."""
import os
import shutil
import subprocess

from PIL import Image

from vec import Canvas

HIGH = 2
written = []


def render(draw, w, h, scale=HIGH):
    cv = Canvas(w, h, scale)
    draw(cv)
    return cv.image()


def hi_name(path):
    stem, ext = os.path.splitext(path)
    return stem + "@2x" + ext


def is_mask(rel):
    return "mask" in os.path.basename(rel).lower()


def _check_twin(rel, high):
    # The game scales a mask into its object's units and never looks for a twin, so a mask
    # written at 2x would only mislead.
    if high and is_mask(rel):
        raise ValueError("a mask has no @2x twin: " + rel)


def save(root, rel, draw, w, h, quality=(70, 95), high=True, post=None):
    """Draws `draw` at w x h units; writes rel (1x) and, when `high`, its @2x twin under root."""
    _check_twin(rel, high)
    big = render(draw, w, h)
    if post:
        big = post(big)
    small = big.resize((w, h), Image.LANCZOS)
    if high:
        _write(big, os.path.join(root, hi_name(rel)), quality)
    _write(small, os.path.join(root, rel), quality)


def save_image(root, rel, big, w, h, quality=(70, 95), high=True):
    """Writes an already rendered @2x image and its 1x reduction."""
    _check_twin(rel, high)
    if high:
        _write(big, os.path.join(root, hi_name(rel)), quality)
    _write(big.resize((w, h), Image.LANCZOS), os.path.join(root, rel), quality)


def save_mask(root, rel, draw, w, h):
    """Draws a mask at w x h units and writes that one file, at one pixel per unit."""
    save(root, rel, draw, w, h, quality=None, high=False)


def _write(img, path, quality):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if path.endswith(".jpg"):
        img.convert("RGB").save(path, "JPEG", quality=86, optimize=True, progressive=False)
    else:
        img.save(path, "PNG", optimize=True)
        _squeeze(path, quality)
    written.append(path)


def _squeeze(path, quality):
    if quality and shutil.which("pngquant"):
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--strip", "--speed", "1",
                        "--quality", "%d-%d" % quality, "--output", path, path],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if shutil.which("optipng"):
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", path], check=False)
