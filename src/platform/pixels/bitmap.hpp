#pragma once
// CPU pictures: RGBA8 pixels with straight (not premultiplied) alpha, row-major, top row first.
// Fill effects, masks and canvases all work on these, so every renderer shows the same pixels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/image_header.hpp"

namespace platform::pixels {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// A colour from components between 0 and 1 (the game's colour values); out-of-range values are
// clamped and NaN counts as 0.
Rgba rgbaFromUnit(float r, float g, float b, float a = 1.0f);

// A pixel rectangle: x, y of the top-left pixel, w by h pixels. Empty when w or h is 0 or less.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Rect&) const = default;
  // The smallest rectangle holding both; an empty side is ignored.
  Rect united(const Rect& o) const;
  // The overlap of both; empty (all zero) when they do not meet. Inline: drawing loops ask for
  // it many times a frame.
  Rect intersected(const Rect& o) const {
    const int x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    const int x1 = x + w < o.x + o.w ? x + w : o.x + o.w, y1 = y + h < o.y + o.h ? y + h : o.y + o.h;
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

// Changed pixels gathered between uploads: a union of rectangles, taken and reset at once.
class DirtyRect {
 public:
  void add(const Rect& r) { rect_ = rect_.united(r); }
  const Rect& peek() const { return rect_; }
  bool empty() const { return rect_.empty(); }
  Rect take() {
    Rect r = rect_;
    rect_ = {};
    return r;
  }

 private:
  Rect rect_;
};

class Bitmap {
 public:
  Bitmap() = default;
  // A width x height picture filled with `fill` (transparent black by default); negative sizes
  // count as 0.
  Bitmap(int width, int height, Rgba fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  // Bytes per row (width x 4).
  size_t pitch() const { return static_cast<size_t>(width_) * 4; }

  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* row(int y) { return pixels_.data() + pitch() * static_cast<size_t>(y); }
  const uint8_t* row(int y) const { return pixels_.data() + pitch() * static_cast<size_t>(y); }
  const std::vector<uint8_t>& bytes() const { return pixels_; }

  // The pixel at (x, y); transparent black outside the picture.
  Rgba pixel(int x, int y) const;
  // Sets the pixel at (x, y); does nothing outside the picture.
  void setPixel(int x, int y, Rgba c);
  void fill(Rgba c);

  bool operator==(const Bitmap&) const = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

// Decodes a PNG or JPEG file into RGBA. No value when the file is missing, not an image, or
// larger than the limits of image_header.hpp (checked before decoding); `reason` (when given)
// then says why.
std::optional<Bitmap> loadBitmap(const std::string& path, std::string* reason = nullptr);

// Writes the picture as a PNG file (written whole, then renamed over any old file). False on
// failure or for an empty picture, with `reason` set when given.
bool savePng(const Bitmap& bitmap, const std::string& path, std::string* reason = nullptr);

// Copies the rectangle `r` (clipped to the picture) row by row to `out`, whose rows are
// `outPitch` bytes apart; the copy starts at out's first byte. Answers the rectangle copied.
Rect copyRegion(const Bitmap& src, Rect r, uint8_t* out, size_t outPitch);

}  // namespace platform::pixels
