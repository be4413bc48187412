#!/usr/bin/python3
"""Draws the framework's particle content under resources/tamsel/particles/: one folder per
emitter of the particle registry, holding its particle image and its emitter description, and
the registry configuration that names them.

Run from anywhere: /usr/bin/python3 tools/art/make_particle_art.py
Needs python3-cairo and python3-pil (as make_game_art.py)."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import output  # noqa: E402
from vec import ellipse, fill, glow, star  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RES = os.path.join(ROOT, "resources")
FOLDER = "tamsel/particles/"


def sparkle(cv):
    """A white four-pointed sparkle with a soft halo, drawn on a 100 x 100 square; the emitter
    tints it through its colours."""
    glow(cv, 50, 50, 50, "#ffffff", 0.55)
    fill(cv, star(50, 50, 46, 9, n=4, angle=-90, smooth=3), "#ffffff")
    fill(cv, star(50, 50, 26, 7, n=4, angle=-45, smooth=2), "#ffffff", 0.8)
    fill(cv, ellipse(50, 50, 11), "#ffffff")


def scaled(draw, size):
    def run(cv):
        cv.ctx.scale(size / 100, size / 100)
        draw(cv)
    return run


# The burst where a jigsaw piece lands on its place: gold sparks thrown all round that fall a
# little and fade to white, emitting for 0.3 s.
PIECE_COMPLETED = {
    "duration": 300,
    "emissionRate": 160,
    "maxParticles": 60,
    "life": 700, "lifeRange": 200,
    "direction": 0, "directionRange": 180,
    "speed": 140, "speedRange": 50,
    "gravityX": 0, "gravityY": 260,
    "sourceRangeX": 6, "sourceRangeY": 6,
    "startSize": 26, "startSizeRange": 8,
    "endSize": 6, "endSizeRange": 2,
    "rotation": 0, "rotationRange": 180,
    "rotationSpeed": 0, "rotationSpeedRange": 240,
    "startColor": [1.0, 0.84, 0.3, 1.0], "startColorRange": [0.0, 0.1, 0.1, 0.0],
    "endColor": [1.0, 1.0, 1.0, 0.0],
    "blendMode": "add",
}

EMITTERS = {
    # event name: (folder, particle drawing, image size in units, description)
    "pieceCompleted": ("pieceCompleted", sparkle, 64, PIECE_COMPLETED),
}


def write_json(rel, value):
    path = os.path.join(RES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


def main():
    registry = {}
    for event, (folder, draw, size, description) in EMITTERS.items():
        base = FOLDER + folder + "/"
        output.save(RES, base + "particle.png", scaled(draw, size), size, size, quality=None)
        # The registry writes the image path into textureFileName when it builds the emitter.
        write_json(base + "emitter.json", dict(description, textureFileName="particle.png"))
        registry[event] = {"path": folder, "emitter": "emitter.json", "particle": "particle.png"}
    write_json(FOLDER + "registry.json", registry)
    for path in output.written:
        print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
