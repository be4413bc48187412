#pragma once
// Small value types of the display: affine transforms, bounds and colours.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace platform {

struct Point {
  float x = 0, y = 0;
};

// Column-vector affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse; a singular transform (a zero scale) answers std::nullopt.
  std::optional<Affine> inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float id = 1.0f / det;
    Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotateDegrees(float deg) {
    float r = deg * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

// Axis-aligned box in content units; an empty box has xMin > xMax.
struct Bounds {
  float xMin = 1, yMin = 1, xMax = 0, yMax = 0;
  bool empty() const { return xMin > xMax || yMin > yMax; }
  float width() const { return empty() ? 0 : xMax - xMin; }
  float height() const { return empty() ? 0 : yMax - yMin; }
  void add(Point p) {
    if (empty()) {
      xMin = xMax = p.x;
      yMin = yMax = p.y;
    } else {
      xMin = std::min(xMin, p.x); xMax = std::max(xMax, p.x);
      yMin = std::min(yMin, p.y); yMax = std::max(yMax, p.y);
    }
  }
  void add(const Bounds& o) {
    if (o.empty()) return;
    add(Point{o.xMin, o.yMin});
    add(Point{o.xMax, o.yMax});
  }
  bool contains(float x, float y) const { return !empty() && x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// Colour components between 0 and 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// "#RRGGBB" (opaque) or "#RRGGBBAA" into components; anything else answers std::nullopt.
std::optional<Color> parseColor(const std::string& hex);

}  // namespace platform
