#pragma once
// An image over a memory bitmap whose pixels the game writes cell by cell (the pixel-painting
// preview). Each pixel is one cell, so the picture is drawn with nearest-neighbour sampling:
// scaled up it shows sharp squares instead of a blur.
#include <memory>

#include "platform/display/image.hpp"
#include "platform/pixels/memory_bitmap.hpp"

namespace platform {

class BitmapImage : public Image {
 public:
  // Shows `bitmap` in a box of w x h content units. A null bitmap shows nothing.
  BitmapImage(std::shared_ptr<pixels::MemoryBitmap> bitmap, float w, float h);

  const std::shared_ptr<pixels::MemoryBitmap>& bitmap() const { return bitmap_; }
  // Brings the texture up to the bitmap's last invalidate(): only the changed rectangle is
  // copied. Drawing does it by itself; tests call it to read the texture.
  void sync();

  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;
  void describe(Json& out) const override;

 private:
  std::shared_ptr<pixels::MemoryBitmap> bitmap_;
  std::uint64_t shownVersion_ = 0;
};

// A bitmap image of w x h units inserted into parent (when given).
std::shared_ptr<BitmapImage> newBitmapImage(Group* parent, std::shared_ptr<pixels::MemoryBitmap> bitmap, float w,
                                            float h);

}  // namespace platform
