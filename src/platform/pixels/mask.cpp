#include "platform/pixels/mask.hpp"

#include <algorithm>
#include <cmath>

#include "platform/pixels/blend.hpp"

namespace platform::pixels {

namespace {

// For one axis of the target: the two mask texels each target pixel reads and the weight
// (0 to 256) of the second. Indices may lie outside the mask, where its level is 0.
struct Tap {
  int first;
  uint32_t weight;
};

std::vector<Tap> taps(int pixels, float objectSize, float offset, float scale, int maskSize) {
  std::vector<Tap> out(static_cast<size_t>(pixels));
  const double unitsPerPixel = objectSize / pixels;
  for (int i = 0; i < pixels; ++i) {
    const double local = (i + 0.5) * unitsPerPixel - objectSize / 2.0;
    // Mask coordinate in texel-centre space, kept well inside int's range.
    const double m = std::clamp((local - offset) / scale + maskSize / 2.0 - 0.5, -1.0e6, 1.0e6);
    const double first = std::floor(m);
    out[static_cast<size_t>(i)] = {static_cast<int>(first), static_cast<uint32_t>(std::lround((m - first) * 256.0))};
    if (out[static_cast<size_t>(i)].weight == 256) out[static_cast<size_t>(i)] = {static_cast<int>(first) + 1, 0};
  }
  return out;
}

bool usable(float v) { return std::isfinite(v); }

}  // namespace

Mask Mask::fromBitmap(const Bitmap& image) {
  Mask m;
  m.width_ = image.width();
  m.height_ = image.height();
  m.levels_.resize(static_cast<size_t>(m.width_) * m.height_);
  for (int y = 0; y < m.height_; ++y) {
    const uint8_t* p = image.row(y);
    for (int x = 0; x < m.width_; ++x, p += 4) {
      const uint32_t luminance = (77u * p[0] + 150u * p[1] + 29u * p[2] + 128u) >> 8;
      m.levels_[static_cast<size_t>(y) * m.width_ + x] = static_cast<uint8_t>(mul255(luminance, p[3]));
    }
  }
  return m;
}

std::optional<Mask> Mask::load(const std::string& path, std::string* reason) {
  std::optional<Bitmap> image = loadBitmap(path, reason);
  if (!image) return std::nullopt;
  return fromBitmap(*image);
}

uint8_t Mask::level(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return levels_[static_cast<size_t>(y) * width_ + x];
}

Bitmap applyMask(const Bitmap& target, const Mask& mask, const MaskPlacement& placement,
                 float objectWidth, float objectHeight) {
  Bitmap out = target;
  if (target.empty()) return out;
  const float objW = objectWidth > 0.0f && usable(objectWidth) ? objectWidth : static_cast<float>(target.width());
  const float objH = objectHeight > 0.0f && usable(objectHeight) ? objectHeight : static_cast<float>(target.height());
  const bool placeable = usable(placement.x) && usable(placement.y) && usable(placement.scaleX) &&
                         usable(placement.scaleY) && placement.scaleX != 0.0f && placement.scaleY != 0.0f;
  if (!placeable || mask.width() == 0 || mask.height() == 0) {
    for (int y = 0; y < out.height(); ++y) {
      uint8_t* p = out.row(y);
      for (int x = 0; x < out.width(); ++x) p[4 * x + 3] = 0;
    }
    return out;
  }
  const std::vector<Tap> cols = taps(target.width(), objW, placement.x, placement.scaleX, mask.width());
  const std::vector<Tap> rows = taps(target.height(), objH, placement.y, placement.scaleY, mask.height());
  for (int y = 0; y < out.height(); ++y) {
    const Tap& ry = rows[static_cast<size_t>(y)];
    uint8_t* p = out.row(y);
    for (int x = 0; x < out.width(); ++x) {
      const Tap& cx = cols[static_cast<size_t>(x)];
      const uint32_t top = mask.level(cx.first, ry.first) * (256 - cx.weight) +
                           mask.level(cx.first + 1, ry.first) * cx.weight;
      const uint32_t bottom = mask.level(cx.first, ry.first + 1) * (256 - cx.weight) +
                              mask.level(cx.first + 1, ry.first + 1) * cx.weight;
      const uint32_t level = (top * (256 - ry.weight) + bottom * ry.weight + 32768) >> 16;
      p[4 * x + 3] = static_cast<uint8_t>(mul255(p[4 * x + 3], level));
    }
  }
  return out;
}

}  // namespace platform::pixels
