/*
 * Collects pixel writes in a pending rectangle, which invalidate moves into the shown one while
 * raising the version, so writes stay out of the upload area until then.
 */
#include "platform/pixels/memory_bitmap.hpp"

namespace platform::pixels {

MemoryBitmap::MemoryBitmap(int width, int height) : bitmap_(width, height) {
  // The texture's first upload covers all of it.
  shown_.add(bitmap_.bounds());
}

bool MemoryBitmap::setPixel(int x, int y, float r, float g, float b, float a) {
  return setPixel(x, y, rgbaFromUnit(r, g, b, a));
}

bool MemoryBitmap::setPixel(int x, int y, Rgba c) {
  if (released_ || x < 0 || y < 0 || x >= width() || y >= height()) return false;
  // An equal colour counts as success but marks nothing, so it cannot cause an upload.
  if (bitmap_.pixel(x, y) == c) return true;
  bitmap_.setPixel(x, y, c);
  pending_.add({x, y, 1, 1});
  return true;
}

Rgba MemoryBitmap::getPixel(int x, int y) const { return bitmap_.pixel(x, y); }

void MemoryBitmap::invalidate() {
  if (released_ || pending_.empty()) return;
  // Adds to areas not yet taken, so several invalidations can share one upload.
  shown_.add(pending_.take());
  ++version_;
}

void MemoryBitmap::releaseSelf() {
  released_ = true;
  bitmap_ = Bitmap();
  pending_.take();
  shown_.take();
}

}  // namespace platform::pixels
