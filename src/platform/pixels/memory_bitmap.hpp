#pragma once
// The memory-bitmap plug-in: an RGBA texture whose pixels the game sets one by one. Changes
// show once the texture is invalidated; the renderer watches version() and uploads takeDirty().
#include <cstdint>

#include "platform/pixels/bitmap.hpp"

namespace platform::pixels {

class MemoryBitmap {
 public:
  // A width x height texture of transparent black; negative sizes count as 0.
  MemoryBitmap(int width, int height);

  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }

  // Sets the pixel at column x, row y (from 0) to a colour of components 0 to 1 (clamped).
  // False, changing nothing, outside the texture or once released.
  bool setPixel(int x, int y, float r, float g, float b, float a = 1.0f);
  bool setPixel(int x, int y, Rgba c);
  // The pixel as set so far; transparent black outside the texture or once released.
  Rgba getPixel(int x, int y) const;

  // Makes the pixels set since the last call show: raises version() when anything changed.
  void invalidate();
  // Frees the pixels; from then on the texture is empty and every call does nothing.
  void releaseSelf();
  bool released() const { return released_; }

  // The pixels as set so far (empty once released).
  const Bitmap& bitmap() const { return bitmap_; }
  // Counts invalidations that changed something, from 0.
  uint64_t version() const { return version_; }
  // The pixels changed by invalidations since the last take, for a partial upload; resets it.
  Rect takeDirty() { return shown_.take(); }

 private:
  Bitmap bitmap_;
  DirtyRect pending_, shown_;
  uint64_t version_ = 0;
  bool released_ = false;
};

}  // namespace platform::pixels
