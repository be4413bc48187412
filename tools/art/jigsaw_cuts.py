#!/usr/bin/env python3
"""Cuts the jigsaw's 1500 x 1000 picture into pieces, for every piece count the jigsaw offers.

    /usr/bin/python3 tools/art/jigsaw_cuts.py [--only 20 72 ...] [--preview DIR]

For each count the picture is split on a grid whose corners are moved a little; every inner edge
is a smooth cut with one tab. Each piece gets a mask (white shows the piece, black hides the
rest, antialiased) exactly the size of its frame box in picture pixels, and each count an outline
picture of all its cuts. The counts 6, 20, 30, 56, 72 and 100 also get their sheet-data module,
whose frames are the masks' boxes; 9, 12 and 16 use the fixed frame boxes of the game's cutter,
so their cuts are fitted inside those boxes (every tab goes to the side whose box reaches further
across the edge). The script checks that the masks are disjoint and cover the picture, and that
every box lies inside it. It is seeded: a second run writes the same files. No "@2x" twins: a
mask is scaled into the piece's units, a twin would double it.
"""
import argparse
import json
import math
import os
import random
import sys

import cairo
import numpy as np
from PIL import Image

W, H = 1500, 1000
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                    "engines", "jigsaw_puzzle_engine")

# count: (rows, columns, frame name of (number from 0, row letter, column from 1))
SHEET_CUTS = {
    6: (2, 3, lambda n, r, c: "sheep_%04d_%s%d" % (n, r, c)),
    20: (4, 5, lambda n, r, c: "%s_%d" % (r, c)),
    30: (5, 6, lambda n, r, c: "puzzle20_%04d_%s%d" % (n, r, c)),
    56: (7, 8, lambda n, r, c: "puzzle56_%04d_%s%d" % (n, r, c)),
    72: (8, 9, lambda n, r, c: "puzzle72_%04d_%s%d" % (n, r, c)),
    100: (10, 10, lambda n, r, c: "puzzle100_%04d_%s%d" % (n, r, c)),
}

# The cutter's own frame boxes (x, y, width, height), row by row; the masks must fit them.
TABLE_CUTS = {
    9: (3, 3, [(0, 0, 647, 334), (476, 0, 562, 461), (877, 0, 623, 347),
               (0, 207, 522, 610), (378, 333, 768, 340), (988, 234, 512, 555),
               (0, 672, 680, 328), (521, 549, 467, 451), (824, 660, 676, 340)]),
    12: (3, 4, [(0, 0, 488, 348), (368, 0, 402, 442), (679, 0, 532, 354), (1105, 0, 395, 467),
                (0, 225, 410, 549), (281, 332, 486, 336), (681, 230, 476, 575),
                (1047, 342, 453, 319), (0, 656, 535, 344), (407, 564, 360, 436),
                (657, 656, 620, 344), (1156, 550, 344, 450)]),
    16: (4, 4, [(0, 0, 487, 225), (374, 0, 386, 232), (639, 0, 478, 237), (1030, 0, 470, 326),
                (0, 139, 375, 418), (259, 146, 638, 334), (758, 150, 413, 412),
                (1082, 230, 418, 256), (0, 467, 462, 255), (353, 380, 426, 423),
                (674, 471, 526, 257), (1080, 398, 420, 430), (0, 629, 367, 371),
                (255, 705, 517, 295), (655, 636, 447, 364), (982, 722, 518, 278)]),
}

# One tab as cubic segments in units of its depth, centred on the edge: u along the edge, v
# across it towards the side that carries the tab. The knob is wider than its neck.
TAB = [
    ((-0.9, 0.0), (-0.5, 0.0), (-0.2, 0.05), (-0.25, 0.2)),
    ((-0.25, 0.2), (-0.32, 0.4), (-0.6, 0.5), (-0.45, 0.75)),
    ((-0.45, 0.75), (-0.35, 1.0), (-0.2, 1.0), (0.0, 1.0)),
    ((0.0, 1.0), (0.2, 1.0), (0.35, 1.0), (0.45, 0.75)),
    ((0.45, 0.75), (0.6, 0.5), (0.32, 0.4), (0.25, 0.2)),
    ((0.25, 0.2), (0.2, 0.05), (0.5, 0.0), (0.9, 0.0)),
]
TAB_HALF = 0.9  # half the tab's length along the edge, in depths
SAMPLES = 28    # points per cubic segment


def cubic(p0, p1, p2, p3, t):
    a = (1 - t) ** 3
    b = 3 * (1 - t) ** 2 * t
    c = 3 * (1 - t) * t * t
    d = t ** 3
    return (a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
            a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1])


def edge_points(p0, p1, centre, depth, side, wobble):
    """The cut from p0 to p1 as a polyline: a straight base with a gentle bow of `wobble`
    pixels and, when depth > 0, one tab of that depth centred at `centre` (0..1 along the
    edge) on the side `side` (+1: to the left of the direction p0 -> p1)."""
    length = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
    ux, uy = (p1[0] - p0[0]) / length, (p1[1] - p0[1]) / length
    nx, ny = -uy, ux

    def at(t, v):
        bow = wobble * math.sin(math.pi * t / length)
        return (p0[0] + ux * t + nx * (v + bow), p0[1] + uy * t + ny * (v + bow))

    if depth <= 0:
        return [at(length * i / 8, 0) for i in range(9)]
    mid = centre * length
    start, end = mid - TAB_HALF * depth, mid + TAB_HALF * depth
    pts = [at(start * i / 6, 0) for i in range(6)]
    for seg in TAB:
        for k in range(SAMPLES):
            u, v = cubic(*seg, k / SAMPLES)
            pts.append(at(mid + u * depth, side * v * depth))
    pts += [at(end + (length - end) * i / 6, 0) for i in range(7)]
    return pts


class Cut:
    """A grid of rows x cols pieces: corner points and the edges between them."""

    def __init__(self, rows, cols):
        self.rows, self.cols = rows, cols
        self.v = [[None] * (cols + 1) for _ in range(rows + 1)]
        self.h_edges = {}  # (r, c): points from v[r][c] to v[r][c + 1]
        self.v_edges = {}  # (r, c): points from v[r][c] to v[r + 1][c]

    def straight_borders(self):
        for c in range(self.cols):
            for r in (0, self.rows):
                self.h_edges[(r, c)] = edge_points(self.v[r][c], self.v[r][c + 1], 0.5, 0, 1, 0)
        for r in range(self.rows):
            for c in (0, self.cols):
                self.v_edges[(r, c)] = edge_points(self.v[r][c], self.v[r + 1][c], 0.5, 0, 1, 0)

    def outline(self, r, c):
        """The piece's boundary, clockwise on screen."""
        return (self.h_edges[(r, c)] + self.v_edges[(r, c + 1)]
                + self.h_edges[(r + 1, c)][::-1] + self.v_edges[(r, c)][::-1])


def sheet_cut(count, rows, cols):
    rnd = random.Random(7000 + count)
    cw, ch = W / cols, H / rows
    cut = Cut(rows, cols)
    for r in range(rows + 1):
        for c in range(cols + 1):
            x, y = c * cw, r * ch
            if 0 < c < cols:
                x += rnd.uniform(-0.07, 0.07) * cw
            if 0 < r < rows:
                y += rnd.uniform(-0.07, 0.07) * ch
            cut.v[r][c] = (x, y)
    cut.straight_borders()
    size = min(cw, ch)
    for r in range(1, rows):
        for c in range(cols):
            cut.h_edges[(r, c)] = edge_points(
                cut.v[r][c], cut.v[r][c + 1], rnd.uniform(0.44, 0.56),
                size * rnd.uniform(0.24, 0.29), rnd.choice((-1, 1)), size * rnd.uniform(-0.03, 0.03))
    for r in range(rows):
        for c in range(1, cols):
            cut.v_edges[(r, c)] = edge_points(
                cut.v[r][c], cut.v[r + 1][c], rnd.uniform(0.44, 0.56),
                size * rnd.uniform(0.24, 0.29), rnd.choice((-1, 1)), size * rnd.uniform(-0.03, 0.03))
    return cut


def inside(points, box, margin=1.0):
    x0, y0, x1, y1 = box
    return all(x0 + margin <= x <= x1 - margin and y0 + margin <= y <= y1 - margin
               for x, y in points)


def meet(*boxes):
    return (max(b[0] for b in boxes), max(b[1] for b in boxes),
            min(b[2] for b in boxes), min(b[3] for b in boxes))


def fitted_edge(p0, p1, room, size):
    """The deepest tab (up to 0.28 of the cell) whose whole cut stays inside `room`, on
    whichever side allows the deeper one."""
    best = None
    for side in (1, -1):
        depth = 0.28 * size
        while depth > 0.05 * size:
            pts = edge_points(p0, p1, 0.5, depth, side, 0)
            if inside(pts, room, margin=0):
                if best is None or depth > best[0]:
                    best = (depth, pts)
                break
            depth *= 0.93
    if best is None:
        return edge_points(p0, p1, 0.5, 0, 1, 0)
    return best[1]


def table_cut(rows, cols, frames):
    boxes = [(x, y, x + w, y + h) for x, y, w, h in frames]
    box = lambda r, c: boxes[r * cols + c]
    cut = Cut(rows, cols)
    for r in range(rows + 1):
        for c in range(cols + 1):
            near = [box(rr, cc) for rr in (r - 1, r) for cc in (c - 1, c)
                    if 0 <= rr < rows and 0 <= cc < cols]
            x0, y0, x1, y1 = meet(*near)
            x = 0 if c == 0 else W if c == cols else (x0 + x1) / 2
            y = 0 if r == 0 else H if r == rows else (y0 + y1) / 2
            if x0 > x1 or y0 > y1:
                sys.exit("boxes around corner %d,%d do not meet" % (r, c))
            cut.v[r][c] = (x, y)
    cut.straight_borders()
    size = min(W / cols, H / rows)
    for r in range(1, rows):
        for c in range(cols):
            cut.h_edges[(r, c)] = fitted_edge(cut.v[r][c], cut.v[r][c + 1],
                                              meet(box(r - 1, c), box(r, c)), size)
    for r in range(rows):
        for c in range(1, cols):
            cut.v_edges[(r, c)] = fitted_edge(cut.v[r][c], cut.v[r + 1][c],
                                              meet(box(r, c - 1), box(r, c)), size)
    return cut


def bounds(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (max(0, math.floor(min(xs))), max(0, math.floor(min(ys))),
            min(W, math.ceil(max(xs))), min(H, math.ceil(max(ys))))


def mask_image(points, box):
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    surface = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GRAY)
    ctx.move_to(points[0][0] - x0, points[0][1] - y0)
    for x, y in points[1:]:
        ctx.line_to(x - x0, y - y0)
    ctx.close_path()
    ctx.fill()
    surface.flush()
    stride = surface.get_stride()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, :w]
    return data.copy()


def outline_image(cut):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surface)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for width, alpha in ((7, 0.35), (3, 0.95)):
        ctx.set_line_width(width)
        ctx.set_source_rgba(1, 1, 1, alpha) if width == 3 else ctx.set_source_rgba(0, 0, 0, alpha)
        for edges in (cut.h_edges, cut.v_edges):
            for pts in edges.values():
                ctx.move_to(*pts[0])
                for p in pts[1:]:
                    ctx.line_to(*p)
        ctx.rectangle(1.5, 1.5, W - 3, H - 3)
        ctx.stroke()
    surface.flush()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(H, W, 4)
    rgba = buf[:, :, [2, 1, 0, 3]].copy()
    alpha = rgba[:, :, 3:4].astype(np.float32)
    safe = np.where(alpha > 0, alpha, 1)
    rgba[:, :, :3] = np.clip(rgba[:, :, :3] * 255.0 / safe, 0, 255).astype(np.uint8)
    return Image.fromarray(rgba, "RGBA")


def check(count, masks, boxes):
    total = np.zeros((H, W), dtype=np.int32)
    for m, (x0, y0, x1, y1) in zip(masks, boxes):
        if not (0 <= x0 < x1 <= W and 0 <= y0 < y1 <= H):
            sys.exit("%d pieces: box %s leaves the picture" % (count, (x0, y0, x1, y1)))
        total[y0:y1, x0:x1] += m
    # Antialiased neighbours share their edge pixels; their levels add up to one whole pixel.
    off = np.abs(total - 255) > 8
    if off.mean() > 0.0005:
        sys.exit("%d pieces: masks overlap or leave holes at %.3f %% of the picture"
                 % (count, 100 * off.mean()))


def pack(sizes, width=2048, pad=2):
    """Shelf packing of the piece images: their places in a packed sheet."""
    order = sorted(range(len(sizes)), key=lambda i: -sizes[i][1])
    places = [None] * len(sizes)
    x = y = shelf = pad
    for i in order:
        w, h = sizes[i]
        if x + w + pad > width:
            x, y = pad, y + shelf + pad
            shelf = 0
        places[i] = (x, y)
        x += w + pad
        shelf = max(shelf, h)
    used_w = max(places[i][0] + sizes[i][0] for i in range(len(sizes))) + pad
    return places, used_w, y + shelf + pad


def write_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)


def build(count, preview):
    if count in SHEET_CUTS:
        rows, cols, namer = SHEET_CUTS[count]
        cut = sheet_cut(count, rows, cols)
        folder = os.path.join(ROOT, "jigsaw", str(count))
    else:
        rows, cols, frames = TABLE_CUTS[count]
        cut = table_cut(rows, cols, frames)
        folder = os.path.join(ROOT, "PuzzlePieces", str(count))
    outlines = [cut.outline(r, c) for r in range(rows) for c in range(cols)]
    if count in SHEET_CUTS:
        boxes = [bounds(o) for o in outlines]
    else:
        boxes = [(x, y, x + w, y + h) for x, y, w, h in TABLE_CUTS[count][2]]
        for o, b in zip(outlines, boxes):
            if not inside(o, b, margin=0):
                sys.exit("%d pieces: a piece leaves its fixed box" % count)
    masks = [mask_image(o, b) for o, b in zip(outlines, boxes)]
    check(count, masks, boxes)
    for i, m in enumerate(masks, 1):
        write_png(Image.fromarray(m, "L"), os.path.join(folder, "%d.png" % i))
    write_png(outline_image(cut), os.path.join(ROOT, "PuzzlePieces", str(count), "outline.png"))
    if count in SHEET_CUTS:
        sizes = [(b[2] - b[0], b[3] - b[1]) for b in boxes]
        places, sheet_w, sheet_h = pack(sizes)
        frames, index = [], {}
        for n, (b, (w, h), (px, py)) in enumerate(zip(boxes, sizes, places)):
            r, c = divmod(n, cols)
            index[namer(n, chr(ord("A") + r), c + 1)] = n + 1
            frames.append({"x": px, "y": py, "width": w, "height": h, "sourceX": b[0],
                           "sourceY": b[1], "sourceWidth": W, "sourceHeight": H})
        module = {"sheet": {"frames": frames, "sheetContentWidth": sheet_w,
                            "sheetContentHeight": sheet_h}, "frameIndex": index}
        with open(os.path.join(folder, "tps.json"), "w") as f:
            json.dump(module, f, indent=1)
            f.write("\n")
    if preview:
        paint_preview(count, masks, boxes, preview)
    print("%3d pieces: boxes %s to %s" % (
        count, min((b[2] - b[0], b[3] - b[1]) for b in boxes),
        max((b[2] - b[0], b[3] - b[1]) for b in boxes)))


def paint_preview(count, masks, boxes, folder):
    rnd = random.Random(count)
    canvas = np.zeros((H, W, 3), dtype=np.float32)
    for m, (x0, y0, x1, y1) in zip(masks, boxes):
        colour = np.array([rnd.randint(60, 255) for _ in range(3)], dtype=np.float32)
        canvas[y0:y1, x0:x1] += (m[:, :, None] / 255.0) * colour
    os.makedirs(folder, exist_ok=True)
    Image.fromarray(np.clip(canvas, 0, 255).astype(np.uint8)).resize((750, 500)).save(
        os.path.join(folder, "jigsaw_%d.png" % count))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", nargs="*", type=int)
    ap.add_argument("--preview", help="also write a coloured picture of each cut into DIR")
    args = ap.parse_args()
    counts = args.only or sorted(list(SHEET_CUTS) + list(TABLE_CUTS))
    for count in counts:
        if count not in SHEET_CUTS and count not in TABLE_CUTS:
            sys.exit("no cut for %d pieces" % count)
        build(count, args.preview)


if __name__ == "__main__":
    main()
