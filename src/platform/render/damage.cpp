#include "platform/render/damage.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Past this many cells of the grid of rectangle edges the edges are rounded to a coarser grid.
constexpr size_t kMaxCells = size_t{1} << 18;

// Scratch kept from call to call: the frame asks every frame, and fresh buffers would be fresh
// pages each time.
struct Scratch {
  std::vector<pixels::Rect> rects;
  std::vector<int> xs, ys;
  std::vector<std::uint8_t> cells;
  struct Run {
    int i0, i1;
    size_t out;
  };
  std::vector<Run> above, here;
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

int roundDown(int v, int origin, int step) { return origin + (v - origin) / step * step; }
int roundUp(int v, int origin, int step, int limit) {
  return std::min(limit, origin + (v - origin + step - 1) / step * step);
}

void sortUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The union with edges on multiples of `step` from the bounds' corner; false when it would take
// more than `maxRects` rectangles or its grid too many cells.
bool tryUnion(Scratch& s, const pixels::Rect& bounds, int step, size_t maxRects, std::vector<pixels::Rect>& out) {
  const int right = bounds.x + bounds.w, bottom = bounds.y + bounds.h;
  s.xs.clear();
  s.ys.clear();
  for (pixels::Rect& r : s.rects) {
    if (step > 1) {
      const int x1 = roundUp(r.x + r.w, bounds.x, step, right), y1 = roundUp(r.y + r.h, bounds.y, step, bottom);
      r.x = roundDown(r.x, bounds.x, step);
      r.y = roundDown(r.y, bounds.y, step);
      r.w = x1 - r.x;
      r.h = y1 - r.y;
    }
    s.xs.push_back(r.x);
    s.xs.push_back(r.x + r.w);
    s.ys.push_back(r.y);
    s.ys.push_back(r.y + r.h);
  }
  sortUnique(s.xs);
  sortUnique(s.ys);
  const size_t nx = s.xs.size() - 1, ny = s.ys.size() - 1;
  if (nx * ny > kMaxCells) return false;
  s.cells.assign(nx * ny, 0);
  auto index = [](const std::vector<int>& v, int at) {
    return static_cast<size_t>(std::lower_bound(v.begin(), v.end(), at) - v.begin());
  };
  for (const pixels::Rect& r : s.rects) {
    const size_t i0 = index(s.xs, r.x), i1 = index(s.xs, r.x + r.w);
    const size_t j0 = index(s.ys, r.y), j1 = index(s.ys, r.y + r.h);
    for (size_t j = j0; j < j1; ++j) std::memset(s.cells.data() + j * nx + i0, 1, i1 - i0);
  }
  out.clear();
  s.above.clear();
  for (size_t j = 0; j < ny; ++j) {
    s.here.clear();
    const std::uint8_t* row = s.cells.data() + j * nx;
    size_t k = 0;  // the next run of the band above to compare with
    for (size_t i = 0; i < nx;) {
      if (!row[i]) {
        ++i;
        continue;
      }
      size_t e = i;
      while (e < nx && row[e]) ++e;
      const int i0 = static_cast<int>(i), i1 = static_cast<int>(e);
      while (k < s.above.size() && s.above[k].i0 < i0) ++k;
      if (k < s.above.size() && s.above[k].i0 == i0 && s.above[k].i1 == i1) {
        // The same run as in the band above: that rectangle grows down.
        const size_t o = s.above[k].out;
        out[o].h = s.ys[j + 1] - out[o].y;
        s.here.push_back({i0, i1, o});
      } else {
        if (out.size() == maxRects) return false;
        out.push_back({s.xs[i], s.ys[j], s.xs[e] - s.xs[i], s.ys[j + 1] - s.ys[j]});
        s.here.push_back({i0, i1, out.size() - 1});
      }
      i = e;
    }
    std::swap(s.above, s.here);
  }
  return true;
}

}  // namespace

void disjointUnion(const std::vector<pixels::Rect>& rects, const pixels::Rect& bounds, size_t maxRects,
                   std::vector<pixels::Rect>& out) {
  out.clear();
  Scratch& s = scratch();
  auto gather = [&] {
    s.rects.clear();
    for (const pixels::Rect& r : rects) {
      const pixels::Rect c = r.intersected(bounds);
      if (!c.empty()) s.rects.push_back(c);
    }
  };
  gather();
  if (s.rects.empty()) return;
  if (maxRects == 0) maxRects = 1;
  for (int step = 1;; step *= 2) {
    if (tryUnion(s, bounds, step, maxRects, out)) return;
    // One cell of the grid holds all of the bounds: a single rectangle, which always fits.
    if (step >= std::max(bounds.w, bounds.h)) break;
    gather();
  }
  pixels::Rect all;
  for (const pixels::Rect& r : rects) all = all.united(r.intersected(bounds));
  out.assign(1, all);
}

}  // namespace platform
