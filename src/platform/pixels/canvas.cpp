/*
 * Draws pictures and brush stamps into one owned bitmap and gathers the rectangle of each write in
 * dirty_. An unscaled, unturned stamp becomes a row-by-row draw(), while other stamps go to
 * stampTransformed(), which walks the covered canvas pixels and looks each one up in the brush.
 * Both paths clip to the bitmap before touching a row and record the clipped rectangle after
 * writing. A call with unusable arguments, or one that misses the canvas, returns an empty
 * rectangle and leaves pixels and dirty_ alone.
 */
#include "platform/pixels/canvas.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/pixels/erase.hpp"
#include "platform/pixels/sampling.hpp"

namespace platform::pixels {

namespace {

bool finite(float v) { return std::isfinite(v); }

uint32_t alphaByte(float alpha) { return detail::toByte(alpha * 255.0f); }

}  // namespace

Canvas::Canvas(int width, int height, Rgba background) : bitmap_(width, height, background) {
  dirty_.add(bitmap_.bounds());
}

// The bounds are taken from bitmap_ because `initial` has already been moved from when the body
// runs.
Canvas::Canvas(Bitmap initial) : bitmap_(std::move(initial)) { dirty_.add(bitmap_.bounds()); }

void Canvas::clear(Rgba c) {
  bitmap_.fill(c);
  dirty_.add(bitmap_.bounds());
}

Rect Canvas::draw(const Bitmap& image, int x, int y, const BlendFactors& factors, float alpha) {
  if (image.empty() || !finite(alpha)) return {};
  const Rect target = Rect{x, y, image.width(), image.height()}.intersected(bitmap_.bounds());
  if (target.empty()) return {};
  const uint32_t a = alphaByte(alpha);
  if (factors == BlendFactors::erase()) {
    eraseStamp(bitmap_, image, target, target.x - x, target.y - y, a);
    dirty_.add(target);
    return target;
  }
  const Blender blender(factors);
  for (int row = 0; row < target.h; ++row) {
    // Clipping may cut off the image's left or top, so the source starts at the same offset: an
    // image at x = -3 has target.x = 0 and is read from column 3.
    const uint8_t* src = image.row(target.y - y + row) + 4 * static_cast<size_t>(target.x - x);
    uint8_t* dst = bitmap_.row(target.y + row) + 4 * static_cast<size_t>(target.x);
    blender.span(dst, src, target.w, a);
  }
  dirty_.add(target);
  return target;
}

Rect Canvas::stamp(const Bitmap& brush, float cx, float cy, float scaleX, float scaleY,
                   float rotation, float alpha, const BlendFactors& factors) {
  if (brush.empty() || !finite(cx) || !finite(cy) || !finite(scaleX) || !finite(scaleY) ||
      !finite(rotation) || !finite(alpha) || scaleX == 0.0f || scaleY == 0.0f) {
    return {};
  }
  // Any whole number of turns, negative ones included, leaves a remainder of 0 and takes the exact
  // copy path without resampling.
  if (scaleX == 1.0f && scaleY == 1.0f && std::fmod(rotation, 360.0f) == 0.0f) {
    // Adding 0.5 and taking the floor rounds to the nearest pixel on both sides of zero, where a
    // bare cast would pull negative corners towards zero. A brush 5 wide at cx = 10 gives
    // floor(8.0) and covers columns 8 to 12.
    const int x = static_cast<int>(std::floor(cx - brush.width() / 2.0f + 0.5f));
    const int y = static_cast<int>(std::floor(cy - brush.height() / 2.0f + 0.5f));
    return draw(brush, x, y, factors, alpha);
  }
  return stampTransformed(brush, cx, cy, scaleX, scaleY, rotation, alphaByte(alpha), factors);
}

// Needs finite arguments and non-zero scales, which stamp() has checked, because the inverse
// mapping divides by both scales. A negative scale mirrors the brush.
Rect Canvas::stampTransformed(const Bitmap& brush, float cx, float cy, float scaleX,
                              float scaleY, float rotation, uint32_t alpha,
                              const BlendFactors& factors) {
  const double radians = static_cast<double>(rotation) * std::numbers::pi / 180.0;
  const double cosA = std::cos(radians), sinA = std::sin(radians);
  const double bw = brush.width(), bh = brush.height();
  const double hx = bw / 2.0 * scaleX, hy = bh / 2.0 * scaleY;
  // Half the width and height of the box around the turned brush; the absolute values also cover
  // mirrored scales. A 10 x 4 brush turned by 90 degrees has hx = 5 and hy = 2, which gives ex = 2
  // and ey = 5.
  const double ex = std::abs(hx * cosA) + std::abs(hy * sinA);
  const double ey = std::abs(hx * sinA) + std::abs(hy * cosA);
  // Clamp before converting so that an enormous stamp cannot overflow the pixel range.
  // The small slack keeps rounding noise of the sine and cosine from widening the bounds.
  constexpr double kSlack = 1.0e-4;
  auto pixel = [](double v) { return static_cast<int>(std::clamp(v, -1.0e8, 1.0e8)); };
  const int x0 = pixel(std::floor(cx - ex + kSlack)), y0 = pixel(std::floor(cy - ey + kSlack));
  const int x1 = pixel(std::ceil(cx + ex - kSlack)), y1 = pixel(std::ceil(cy + ey - kSlack));
  const Rect box = Rect{x0, y0, x1 - x0, y1 - y0}.intersected(bitmap_.bounds());
  if (box.empty()) return {};

  const Blender blender(factors);
  // An erase reads nothing but the brush's opacity, so only that is sampled.
  const bool erase = factors == BlendFactors::erase();
  // Canvas pixel centre -> brush coordinates: turn back, unscale, move to the brush's corner.
  const double dudx = cosA / scaleX, dvdx = -sinA / scaleY;
  const double dudy = sinA / scaleX, dvdy = cosA / scaleY;
  for (int y = box.y; y < box.y + box.h; ++y) {
    const double dx = box.x + 0.5 - cx, dy = y + 0.5 - cy;
    // Each row starts from a freshly computed position, so the rounding error of the repeated
    // additions below never builds up beyond one row. With scale 2, no turn, a brush 4 wide and cx
    // = 10, column 6 has dx = -3.5 and u = 0.25.
    double u = dx * dudx + dy * dudy + bw / 2.0;
    double v = dx * dvdx + dy * dvdy + bh / 2.0;
    uint8_t* dst = bitmap_.row(y) + 4 * static_cast<size_t>(box.x);
    for (int x = 0; x < box.w; ++x, dst += 4, u += dudx, v += dvdx) {
      // The box is larger than a turned brush, so its corners map outside the brush and must not
      // be sampled.
      if (u < 0.0 || v < 0.0 || u >= bw || v >= bh) continue;
      if (erase) {
        const detail::Footprint f = detail::footprint(brush, detail::toFixed(static_cast<float>(u - 0.5)),
                                                      detail::toFixed(static_cast<float>(v - 0.5)));
        // The four weights are products of 256ths and add up to 65536, so adding 32768 and
        // shifting by 16 gives a rounded average that stays within a byte.
        uint32_t a = (f.p00[3] * (256 - f.wx) * (256 - f.wy) + f.p10[3] * f.wx * (256 - f.wy) +
                      f.p01[3] * (256 - f.wx) * f.wy + f.p11[3] * f.wx * f.wy + 32768) >> 16;
        if (alpha != 255) a = mul255(a, alpha);
        dst[3] = static_cast<uint8_t>(mul255(dst[3], 255 - a));
        continue;
      }
      detail::Premul p = detail::samplePremul(brush, detail::toFixed(static_cast<float>(u - 0.5)),
                                              detail::toFixed(static_cast<float>(v - 0.5)));
      if (alpha != 255) {
        // Scaling all four components alike keeps colour no larger than opacity, as
        // Blender::pixel() requires.
        p = {mul255(p.r, alpha), mul255(p.g, alpha), mul255(p.b, alpha), mul255(p.a, alpha)};
      }
      blender.pixel(dst, p.r, p.g, p.b, p.a);
    }
  }
  dirty_.add(box);
  return box;
}

}  // namespace platform::pixels
