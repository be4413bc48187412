/*
 * Shows a memory bitmap as an image by keeping a texture copy of its pixels up to date. Each draw
 * first compares the bitmap's version with the last one copied and, if they differ, copies just
 * the changed rectangle.
 */
#include "platform/display/bitmap_image.hpp"

#include "platform/display/pixel_bridge.hpp"

namespace platform {

namespace {

TexturePtr textureFor(const std::shared_ptr<pixels::MemoryBitmap>& bitmap) {
  if (!bitmap || bitmap->released()) return nullptr;
  auto tex = std::make_shared<Texture>(bitmap->width(), bitmap->height());
  tex->nearestSampling = true;
  tex->source = "memory bitmap";
  return tex;
}

}  // namespace

// The base class is initialised first, so textureFor reads the pointer before bitmap_ takes it
// over by move.
BitmapImage::BitmapImage(std::shared_ptr<pixels::MemoryBitmap> bitmap, float w, float h)
    : Image(textureFor(bitmap), w, h, {}, "bitmap"), bitmap_(std::move(bitmap)) {
  // The first upload shows whatever was set before the first invalidate() too.
  if (auto tex = texture(); tex && bitmap_) {
    copyRect(bitmap_->bitmap(), *tex, bitmap_->bitmap().bounds());
    // The whole bitmap has just been copied, so the pending rectangle is dropped and the version
    // noted; otherwise the first draw would copy it again.
    bitmap_->takeDirty();
    shownVersion_ = bitmap_->version();
  }
}

void BitmapImage::sync() {
  auto tex = texture();
  if (!tex || !bitmap_) return;
  if (bitmap_->released()) {
    setTexture(nullptr);  // a released bitmap shows nothing
    return;
  }
  if (bitmap_->version() == shownVersion_) return;
  pixels::Rect dirty = bitmap_->takeDirty();
  copyRect(bitmap_->bitmap(), *tex, dirty);
  shownVersion_ = bitmap_->version();
}

void BitmapImage::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  sync();
  Image::draw(dc, t, parentAlpha);
}

void BitmapImage::describe(Json& out) const {
  Image::describe(out);
  // The bitmap's own size in pixels, which can differ from the w and h it is drawn at.
  if (bitmap_) out["pixels"] = {bitmap_->width(), bitmap_->height()};
}

std::shared_ptr<BitmapImage> newBitmapImage(Group* parent, std::shared_ptr<pixels::MemoryBitmap> bitmap, float w,
                                            float h) {
  auto img = std::make_shared<BitmapImage>(std::move(bitmap), w, h);
  if (parent) parent->insert(img);
  return img;
}

}  // namespace platform
