#pragma once
// A window onto RGBA8 pixels owned elsewhere (a bitmap, a texture, a renderer's surface): the
// drawing routines work on these, so one routine serves every kind of picture.
#include <cstddef>
#include <cstdint>

#include "platform/pixels/bitmap.hpp"

namespace platform::pixels {

struct View {
  uint8_t* data = nullptr;
  int width = 0, height = 0;
  size_t pitch = 0;  // bytes from one row to the next
  uint8_t* row(int y) const { return data + pitch * static_cast<size_t>(y); }
  Rect bounds() const { return {0, 0, width, height}; }
  bool empty() const { return width <= 0 || height <= 0 || !data; }
};

struct ConstView {
  const uint8_t* data = nullptr;
  int width = 0, height = 0;
  size_t pitch = 0;
  ConstView() = default;
  ConstView(const uint8_t* d, int w, int h, size_t p) : data(d), width(w), height(h), pitch(p) {}
  ConstView(const View& v) : data(v.data), width(v.width), height(v.height), pitch(v.pitch) {}  // NOLINT
  const uint8_t* row(int y) const { return data + pitch * static_cast<size_t>(y); }
  Rect bounds() const { return {0, 0, width, height}; }
  bool empty() const { return width <= 0 || height <= 0 || !data; }
  // The part `r` of this view (r must lie inside it).
  ConstView sub(const Rect& r) const { return {row(r.y) + 4 * static_cast<size_t>(r.x), r.w, r.h, pitch}; }
};

inline View viewOf(Bitmap& b) { return {b.data(), b.width(), b.height(), b.pitch()}; }
inline ConstView viewOf(const Bitmap& b) { return {b.data(), b.width(), b.height(), b.pitch()}; }

}  // namespace platform::pixels
