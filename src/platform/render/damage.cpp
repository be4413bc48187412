#include "platform/render/damage.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// The exact union is looked for among at most this many rectangles (their edges are sorted).
constexpr size_t kMaxExactRects = 256;
// The most cells the grid of their edges may have, and the most of a grid of whole pixels.
constexpr size_t kMaxExactCells = size_t{1} << 16;
constexpr size_t kMaxGridCells = size_t{1} << 14;

// Scratch kept from call to call: the frame asks every frame, and fresh buffers would be fresh
// pages each time.
struct Scratch {
  std::vector<pixels::Rect> rects;
  std::vector<int> xs, ys;
  std::vector<std::uint8_t> cells;
  struct Run {
    size_t i0, i1;
    size_t out;
  };
  std::vector<Run> above, here;
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

void sortUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The marked cells of the grid with columns between xs and rows between ys, as rectangles in
// rows; false when that takes more than `maxRects`.
bool emit(Scratch& s, size_t maxRects, std::vector<pixels::Rect>& out) {
  const size_t nx = s.xs.size() - 1, ny = s.ys.size() - 1;
  out.clear();
  s.above.clear();
  for (size_t j = 0; j < ny; ++j) {
    s.here.clear();
    const std::uint8_t* row = s.cells.data() + j * nx;
    size_t k = 0;  // the next run of the row above to compare with
    for (size_t i = 0; i < nx;) {
      if (!row[i]) {
        ++i;
        continue;
      }
      size_t e = i;
      while (e < nx && row[e]) ++e;
      while (k < s.above.size() && s.above[k].i0 < i) ++k;
      if (k < s.above.size() && s.above[k].i0 == i && s.above[k].i1 == e) {
        // The same run as in the row above: that rectangle grows down.
        const size_t o = s.above[k].out;
        out[o].h = s.ys[j + 1] - out[o].y;
        s.here.push_back({i, e, o});
      } else {
        if (out.size() == maxRects) return false;
        out.push_back({s.xs[i], s.ys[j], s.xs[e] - s.xs[i], s.ys[j + 1] - s.ys[j]});
        s.here.push_back({i, e, out.size() - 1});
      }
      i = e;
    }
    std::swap(s.above, s.here);
  }
  return true;
}

// The union itself, over the grid of the rectangles' own edges.
bool exactUnion(Scratch& s, size_t maxRects, std::vector<pixels::Rect>& out) {
  s.xs.clear();
  s.ys.clear();
  for (const pixels::Rect& r : s.rects) {
    s.xs.push_back(r.x);
    s.xs.push_back(r.x + r.w);
    s.ys.push_back(r.y);
    s.ys.push_back(r.y + r.h);
  }
  sortUnique(s.xs);
  sortUnique(s.ys);
  const size_t nx = s.xs.size() - 1, ny = s.ys.size() - 1;
  if (nx * ny > kMaxExactCells) return false;
  s.cells.assign(nx * ny, 0);
  auto index = [](const std::vector<int>& v, int at) {
    return static_cast<size_t>(std::lower_bound(v.begin(), v.end(), at) - v.begin());
  };
  for (const pixels::Rect& r : s.rects) {
    const size_t i0 = index(s.xs, r.x), i1 = index(s.xs, r.x + r.w);
    const size_t j0 = index(s.ys, r.y), j1 = index(s.ys, r.y + r.h);
    for (size_t j = j0; j < j1; ++j) std::memset(s.cells.data() + j * nx + i0, 1, i1 - i0);
  }
  return emit(s, maxRects, out);
}

// The grid of `step` pixels from the bounds' corner: its lines in xs and ys.
void gridLines(Scratch& s, const pixels::Rect& bounds, int step) {
  const size_t nx = (static_cast<size_t>(bounds.w) + step - 1) / step;
  const size_t ny = (static_cast<size_t>(bounds.h) + step - 1) / step;
  s.xs.resize(nx + 1);
  s.ys.resize(ny + 1);
  for (size_t i = 0; i <= nx; ++i) s.xs[i] = bounds.x + static_cast<int>(std::min(i * step, size_t(bounds.w)));
  for (size_t j = 0; j <= ny; ++j) s.ys[j] = bounds.y + static_cast<int>(std::min(j * step, size_t(bounds.h)));
}

// Marks the cells of that grid (`step` a power of two) that the rectangles touch.
void markGrid(Scratch& s, const pixels::Rect& bounds, int step) {
  gridLines(s, bounds, step);
  const size_t nx = s.xs.size() - 1, ny = s.ys.size() - 1;
  // Eight cells more than the grid's, so that a short run is marked with one word.
  s.cells.assign(nx * ny + 8, 0);
  // Shifts, not divisions, and short runs marked a word at a time, not by a call: a frame of
  // sparks marks a couple of thousand rectangles of a few cells each.
  const int shift = std::countr_zero(static_cast<unsigned>(step));
  const size_t up = static_cast<size_t>(step) - 1;
  for (const pixels::Rect& r : s.rects) {
    const size_t i0 = static_cast<size_t>(r.x - bounds.x) >> shift;
    const size_t i1 = (static_cast<size_t>(r.x + r.w - bounds.x) + up) >> shift;
    const size_t j0 = static_cast<size_t>(r.y - bounds.y) >> shift;
    const size_t j1 = (static_cast<size_t>(r.y + r.h - bounds.y) + up) >> shift;
    const size_t run = i1 - i0;
    std::uint8_t* cell = s.cells.data() + j0 * nx + i0;
    if (std::endian::native == std::endian::little && run - 1 < 8) {
      // The run's bytes set to 1, the lowest first.
      const std::uint64_t ones = 0x0101010101010101ull >> (8 * (8 - run));
      for (size_t j = j0; j < j1; ++j, cell += nx) {
        std::uint64_t word;
        std::memcpy(&word, cell, 8);
        word |= ones;
        std::memcpy(cell, &word, 8);
      }
      continue;
    }
    for (size_t j = j0; j < j1; ++j, cell += nx) std::memset(cell, 1, run);
  }
  s.cells.resize(nx * ny);
}

// The marked grid of `step` pixels made one of twice the step: a cell of it is touched where
// one of the four it covers is, as marking it afresh would find.
void coarsen(Scratch& s, const pixels::Rect& bounds, int step) {
  const size_t nx = s.xs.size() - 1, ny = s.ys.size() - 1;
  gridLines(s, bounds, 2 * step);
  const size_t cx = s.xs.size() - 1, cy = s.ys.size() - 1;
  std::vector<std::uint8_t>& fine = s.cells;
  for (size_t j = 0; j < cy; ++j)
    for (size_t i = 0; i < cx; ++i) {
      std::uint8_t any = 0;
      for (size_t y = 2 * j; y < std::min(ny, 2 * j + 2); ++y)
        for (size_t x = 2 * i; x < std::min(nx, 2 * i + 2); ++x) any |= fine[y * nx + x];
      fine[j * cx + i] = any;  // written behind what is still to be read
    }
  fine.resize(cx * cy);
}

}  // namespace

void disjointUnion(const std::vector<pixels::Rect>& rects, const pixels::Rect& bounds, size_t maxRects,
                   std::vector<pixels::Rect>& out) {
  out.clear();
  Scratch& s = scratch();
  s.rects.clear();
  for (const pixels::Rect& r : rects) {
    const pixels::Rect c = r.intersected(bounds);
    if (!c.empty()) s.rects.push_back(c);
  }
  if (s.rects.empty()) return;
  if (maxRects == 0) maxRects = 1;
  if (s.rects.size() <= kMaxExactRects && exactUnion(s, maxRects, out)) return;
  // The finest grid (a power of two pixels) that stays within the cells allowed, then coarser
  // ones until the rectangles are few enough.
  int step = 2;
  while ((static_cast<size_t>(bounds.w) / step + 1) * (static_cast<size_t>(bounds.h) / step + 1) > kMaxGridCells) step *= 2;
  markGrid(s, bounds, step);
  for (;; step *= 2) {
    if (emit(s, maxRects, out)) return;
    // One cell holds all of the bounds: a single rectangle, which always fits.
    if (step >= std::max(bounds.w, bounds.h)) break;
    coarsen(s, bounds, step);
  }
  pixels::Rect all;
  for (const pixels::Rect& r : s.rects) all = all.united(r);
  out.assign(1, all);
}

}  // namespace platform
