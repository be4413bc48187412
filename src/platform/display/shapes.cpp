/*
 * Builds closed outlines for rectangles, rounded rectangles and circles and paints them as
 * polygons. Shape::draw() asks the subclass for its outline in local units, maps the points
 * through the transform, fills them by the kind of paint and then lays the stroke on top, edge by
 * edge. Gradient and stroke are worked out in local units, so both scale and turn with the object.
 */
#include "platform/display/shapes.hpp"

#include <cmath>

namespace platform {

// A text that parseColor() does not accept gives the none paint, which draw() leaves unfilled.
Paint paintFromHex(const std::string& hex) {
  auto c = parseColor(hex);
  return c ? Paint::solid(*c) : Paint::none();
}

namespace {

Color withAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

// Answers one colour per outline point, in the same order as the points. With "down" on a box from
// y -50 to 50, a point at y 25 gets t = 0.75. A direction other than "down", "up" or "right" runs
// to the left, and a box without extent takes t = 0 instead of dividing by zero.
std::vector<Color> gradientColors(const Gradient& g, const std::vector<Point>& local, const Bounds& box, float a) {
  std::vector<Color> out;
  out.reserve(local.size());
  for (auto& p : local) {
    float t = 0;
    if (g.direction == "down") t = box.height() > 0 ? (p.y - box.yMin) / box.height() : 0;
    else if (g.direction == "up") t = box.height() > 0 ? (box.yMax - p.y) / box.height() : 0;
    else if (g.direction == "right") t = box.width() > 0 ? (p.x - box.xMin) / box.width() : 0;
    else t = box.width() > 0 ? (box.xMax - p.x) / box.width() : 0;
    Color c{g.from.r + (g.to.r - g.from.r) * t, g.from.g + (g.to.g - g.from.g) * t,
            g.from.b + (g.to.b - g.from.b) * t, (g.from.a + (g.to.a - g.from.a) * t) * a};
    out.push_back(c);
  }
  return out;
}

}  // namespace

void Shape::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  float a = parentAlpha * alpha;
  if (!isVisible || a <= 0) return;
  std::vector<Point> local = outline();
  if (local.size() < 3) return;
  std::vector<Point> pts;
  pts.reserve(local.size());
  for (auto& p : local) pts.push_back(t.apply(p.x, p.y));
  if (fill.kind == Paint::Kind::Solid) {
    dc.fillPolygon(pts, withAlpha(fill.color, a), blendMode);
  } else if (fill.kind == Paint::Kind::Gradient) {
    dc.fillPolygonColors(pts, gradientColors(fill.gradient, local, localBounds(), a), blendMode);
  }
  if (strokeColor && strokeWidth > 0) {
    // Each edge as a quad straddling the outline.
    Color sc = withAlpha(*strokeColor, a);
    size_t n = local.size();
    Bounds b = localBounds();
    float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    for (size_t i = 0; i < n; ++i) {
      Point p0 = local[i], p1 = local[(i + 1) % n];
      float dx = p1.x - p0.x, dy = p1.y - p0.y;
      float len = std::sqrt(dx * dx + dy * dy);
      // Repeated points have no direction and would divide by zero below. An edge from (0, 0) to
      // (10, 0) with a stroke width of 4 gets the normal (0, 2), so its quad reaches 2 units to
      // either side.
      if (len <= 0) continue;
      float nx = -dy / len * strokeWidth / 2, ny = dx / len * strokeWidth / 2;
      // Orient the normal outwards (away from the centre).
      float mx = (p0.x + p1.x) / 2 - cx, my = (p0.y + p1.y) / 2 - cy;
      if (nx * mx + ny * my < 0) { nx = -nx; ny = -ny; }
      std::vector<Point> q{t.apply(p0.x - nx, p0.y - ny), t.apply(p1.x - nx, p1.y - ny),
                           t.apply(p1.x + nx, p1.y + ny), t.apply(p0.x + nx, p0.y + ny)};
      dc.fillPolygon(q, sc, blendMode);
    }
  }
}

void Shape::describe(Json& out) const {
  DisplayObject::describe(out);
  if (fill.kind == Paint::Kind::Solid)
    out["fill"] = {fill.color.r, fill.color.g, fill.color.b, fill.color.a};
}

std::vector<Point> Rect::outline() const {
  Bounds b = localBounds();
  return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
}

std::vector<Point> RoundedRect::outline() const {
  Bounds b = localBounds();
  // Half the shorter side is the largest radius that fits: 100 x 40 with radius 30 gets 20. A
  // negative radius becomes 0.
  float r = std::max(0.0f, std::min(cornerRadius, std::min(b.width(), b.height()) / 2));
  if (r <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  std::vector<Point> pts;
  const int seg = 8;
  struct Corner { float cx, cy, start; } corners[4] = {
      {b.xMax - r, b.yMin + r, -90}, {b.xMax - r, b.yMax - r, 0}, {b.xMin + r, b.yMax - r, 90}, {b.xMin + r, b.yMin + r, 180}};
  // Each corner adds nine points over a quarter turn. The corners follow one another round the
  // box, so the straight sides are the gaps between one arc's end and the next arc's start.
  for (auto& c : corners)
    for (int i = 0; i <= seg; ++i) {
      float ang = (c.start + 90.0f * i / seg) * 3.14159265f / 180.0f;
      pts.push_back({c.cx + r * std::cos(ang), c.cy + r * std::sin(ang)});
    }
  return pts;
}

std::vector<Point> Circle::outline() const {
  Bounds b = localBounds();
  float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  // Radius 5 gives 16 sides, 20 gives 30 and 100 gives 96.
  int seg = std::clamp(static_cast<int>(radius * 1.5f), 16, 96);
  std::vector<Point> pts;
  for (int i = 0; i < seg; ++i) {
    float ang = 2 * 3.14159265f * i / seg;
    pts.push_back({cx + radius * std::cos(ang), cy + radius * std::sin(ang)});
  }
  return pts;
}

// Tests the true circle rather than the polygon drawn; the rim counts as inside.
bool Circle::hitTestLocal(float lx, float ly) const {
  Bounds b = localBounds();
  float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  return (lx - cx) * (lx - cx) + (ly - cy) * (ly - cy) <= radius * radius;
}

template <class T>
static std::shared_ptr<T> place(std::shared_ptr<T> o, Group* parent, float x, float y) {
  o->x = x;
  o->y = y;
  if (parent) parent->insert(o);
  return o;
}

std::shared_ptr<Rect> newRect(Group* parent, float x, float y, float w, float h) {
  return place(std::make_shared<Rect>(w, h), parent, x, y);
}
std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, float x, float y, float w, float h, float radius) {
  return place(std::make_shared<RoundedRect>(w, h, radius), parent, x, y);
}
std::shared_ptr<Circle> newCircle(Group* parent, float x, float y, float radius) {
  return place(std::make_shared<Circle>(radius), parent, x, y);
}

}  // namespace platform
