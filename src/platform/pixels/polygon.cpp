#include "platform/pixels/polygon.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::pixels {

namespace {

bool usable(const double* xs, const double* ys, int n) {
  if (n < 3) return false;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return false;
  return true;
}

}  // namespace

Rect convexBounds(const double* xs, const double* ys, int n) {
  if (!usable(xs, ys, n)) return {};
  const auto [x0, x1] = std::minmax_element(xs, xs + n);
  const auto [y0, y1] = std::minmax_element(ys, ys + n);
  auto whole = [](double v) { return static_cast<int>(std::clamp(v, -1.0e7, 1.0e7)); };
  const int left = whole(std::floor(*x0)), top = whole(std::floor(*y0));
  return {left, top, whole(std::ceil(*x1)) - left, whole(std::ceil(*y1)) - top};
}

void fillConvex(const View& dst, const double* xs, const double* ys, int n, Rgba colour, const Rect& clip,
                Blend blend) {
  if (dst.empty() || !usable(xs, ys, n)) return;
  const Rect box = convexBounds(xs, ys, n).intersected(clip).intersected(dst.bounds());
  if (box.empty() || (colour.a == 0 && blend != Blend::Copy)) return;
  // One row of the colour, composed onto each span as a picture of it would be.
  std::vector<Rgba> row(static_cast<size_t>(box.w), colour);
  const uint8_t* src = reinterpret_cast<const uint8_t*>(row.data());
  const Blend how = blend == Blend::Over && colour.a == 255 ? Blend::Copy : blend;
  for (int y = box.y; y < box.y + box.h; ++y) {
    // Where the line through the row's pixel centres crosses the edges.
    const double cy = y + 0.5;
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const double ya = ys[i], yb = ys[j];
      // Each edge spans the rows from its upper end up to, not including, its lower end, so a
      // row on the shape's bottom edge is left to the shape below; level edges add nothing that
      // their neighbours do not.
      if (ya == yb || cy < std::min(ya, yb) || cy >= std::max(ya, yb)) continue;
      const double x = xs[i] + (cy - ya) * (xs[j] - xs[i]) / (yb - ya);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    if (hi < lo) continue;
    // Pixels whose centres lie in [lo, hi).
    const int x0 = std::max(box.x, static_cast<int>(std::ceil(std::clamp(lo - 0.5, -1.0e7, 1.0e7))));
    const int x1 = std::min(box.x + box.w, static_cast<int>(std::ceil(std::clamp(hi - 0.5, -1.0e7, 1.0e7))));
    if (x1 > x0) composeRow(dst.row(y) + 4 * static_cast<size_t>(x0), src, x1 - x0, how);
  }
}

}  // namespace platform::pixels
