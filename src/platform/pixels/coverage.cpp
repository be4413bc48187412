#include "platform/pixels/coverage.hpp"

#include <algorithm>
#include <cmath>

namespace platform::pixels {

Rect largestOpaqueRect(const ConstView& v) {
  if (v.empty()) return {};
  // Row by row, the height of the opaque column above each pixel; the largest rectangle under
  // that skyline is found with a stack of rising heights.
  std::vector<int> height(static_cast<size_t>(v.width) + 1, 0), stack;
  stack.reserve(height.size());
  Rect best;
  long bestArea = 0;
  for (int y = 0; y < v.height; ++y) {
    const uint8_t* row = v.row(y);
    for (int x = 0; x < v.width; ++x) height[x] = row[4 * x + 3] == 255 ? height[x] + 1 : 0;
    // Where every column of this row goes on down into the next, each rectangle ending here is
    // outdone by its taller self there: only rows above a column's end can hold the largest.
    if (y + 1 < v.height) {
      const uint8_t* next = v.row(y + 1);
      bool ends = false;
      for (int x = 0; x < v.width && !ends; ++x) ends = height[x] != 0 && next[4 * x + 3] != 255;
      if (!ends) continue;
    }
    // Each run of columns between empty ones on its own: an empty column empties the stack, so
    // a mostly transparent picture (an outline) costs little more than reading it.
    for (int start = 0; start < v.width;) {
      if (height[start] == 0) {
        ++start;
        continue;
      }
      int end = start;
      while (height[end] != 0) ++end;  // height[width] stays 0
      stack.clear();
      for (int x = start; x <= end; ++x) {
        while (!stack.empty() && height[stack.back()] >= height[x]) {
          const int h = height[stack.back()];
          stack.pop_back();
          const int left = stack.empty() ? start : stack.back() + 1;
          const long area = static_cast<long>(h) * (x - left);
          if (area > bestArea) {
            bestArea = area;
            best = {left, y - h + 1, x - left, h};
          }
        }
        stack.push_back(x);
      }
      start = end + 1;
    }
  }
  return best;
}

namespace {

// Whether the point lies inside the convex quad (or on its edge).
bool inside(const double xs[4], const double ys[4], double x, double y) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const double cross = (xs[j] - xs[i]) * (y - ys[i]) - (ys[j] - ys[i]) * (x - xs[i]);
    const int s = cross > 1e-9 ? 1 : cross < -1e-9 ? -1 : 0;
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

}  // namespace

Rect rectInsideQuad(const double xs[4], const double ys[4]) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return {};
  double sx[4], sy[4];
  std::copy(xs, xs + 4, sx);
  std::copy(ys, ys + 4, sy);
  std::sort(sx, sx + 4);
  std::sort(sy, sy + 4);
  // The inner two of the corners' x and y values bound the upright rectangle of a quad turned
  // by less than 45 degrees; it is shrunk about its centre until all its corners are inside.
  const double cx = (sx[1] + sx[2]) / 2, cy = (sy[1] + sy[2]) / 2;
  double hw = (sx[2] - sx[1]) / 2, hh = (sy[2] - sy[1]) / 2;
  for (int tries = 0; tries < 12 && hw >= 1 && hh >= 1; ++tries, hw *= 0.85, hh *= 0.85) {
    const int x0 = static_cast<int>(std::ceil(std::clamp(cx - hw, -1.0e7, 1.0e7)));
    const int y0 = static_cast<int>(std::ceil(std::clamp(cy - hh, -1.0e7, 1.0e7)));
    const int x1 = static_cast<int>(std::floor(std::clamp(cx + hw, -1.0e7, 1.0e7)));
    const int y1 = static_cast<int>(std::floor(std::clamp(cy + hh, -1.0e7, 1.0e7)));
    if (x1 <= x0 || y1 <= y0) return {};
    if (inside(xs, ys, x0, y0) && inside(xs, ys, x1, y0) && inside(xs, ys, x1, y1) && inside(xs, ys, x0, y1))
      return {x0, y0, x1 - x0, y1 - y0};
  }
  return {};
}

void cutOut(std::vector<Rect>& pieces, const Rect& hole, size_t cap) {
  if (hole.empty()) return;
  std::vector<Rect> out;
  out.reserve(pieces.size() + 4);
  for (const Rect& p : pieces) {
    const Rect o = p.intersected(hole);
    if (o.empty()) {
      out.push_back(p);
      continue;
    }
    if (o.y > p.y) out.push_back({p.x, p.y, p.w, o.y - p.y});
    if (o.y + o.h < p.y + p.h) out.push_back({p.x, o.y + o.h, p.w, p.y + p.h - o.y - o.h});
    if (o.x > p.x) out.push_back({p.x, o.y, o.x - p.x, o.h});
    if (o.x + o.w < p.x + p.w) out.push_back({o.x + o.w, o.y, p.x + p.w - o.x - o.w, o.h});
  }
  if (out.size() <= cap) pieces.swap(out);
}

}  // namespace platform::pixels
