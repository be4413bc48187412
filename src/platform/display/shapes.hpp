#pragma once
// Vector shapes: rectangles, rounded rectangles, circles and lines, with fill and stroke.
#include <optional>

#include "platform/display/object.hpp"

namespace platform {

// A linear gradient between two colours; direction "down" runs from `from` at the top to `to`
// at the bottom ("up", "left", "right" likewise).
struct Gradient {
  Color from, to;
  std::string direction = "down";
};

struct Paint {
  enum class Kind { None, Solid, Gradient } kind = Kind::Solid;
  Color color{1, 1, 1, 1};
  Gradient gradient;
  static Paint none() { return Paint{Kind::None, {}, {}}; }
  static Paint solid(Color c) { return Paint{Kind::Solid, c, {}}; }
  static Paint linear(Gradient g) { return Paint{Kind::Gradient, {}, std::move(g)}; }
};

// Colour components or a hex text into a paint.
Paint paintFromHex(const std::string& hex);

class Shape : public DisplayObject {
 public:
  using DisplayObject::DisplayObject;
  Paint fill;
  std::optional<Color> strokeColor;
  float strokeWidth = 0;
  void setFillColor(float r, float g, float b, float a = 1) { fill = Paint::solid({r, g, b, a}); }
  void setStrokeColor(float r, float g, float b, float a = 1) { strokeColor = Color{r, g, b, a}; }
  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;
  void describe(Json& out) const override;

 protected:
  // The outline in local units (closed, convex).
  virtual std::vector<Point> outline() const = 0;
};

class Rect : public Shape {
 public:
  Rect(float w, float h) : Shape("rect") { width_ = w; height_ = h; }
 protected:
  std::vector<Point> outline() const override;
};

class RoundedRect : public Shape {
 public:
  RoundedRect(float w, float h, float radius) : Shape("roundedRect"), cornerRadius(radius) { width_ = w; height_ = h; }
  float cornerRadius;
 protected:
  std::vector<Point> outline() const override;
};

class Circle : public Shape {
 public:
  explicit Circle(float r) : Shape("circle"), radius(r) {}
  float radius;
  float width() const override { return radius * 2; }
  float height() const override { return radius * 2; }
  void setWidth(float w) override { radius = w / 2; }
  void setHeight(float h) override { radius = h / 2; }
  bool hitTestLocal(float lx, float ly) const override;
 protected:
  std::vector<Point> outline() const override;
};

// Shape builders that place the new object at (x, y) and insert it into parent when given.
std::shared_ptr<Rect> newRect(Group* parent, float x, float y, float w, float h);
std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, float x, float y, float w, float h, float radius);
std::shared_ptr<Circle> newCircle(Group* parent, float x, float y, float radius);

}  // namespace platform
