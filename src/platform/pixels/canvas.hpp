#pragma once
// The drawable canvas behind a snapshot: a picture that keeps every stamp drawn into it and
// remembers which pixels changed, so that only that rectangle is uploaded to its texture.
// Nothing is redrawn from scratch except by clear().
#include "platform/pixels/bitmap.hpp"
#include "platform/pixels/blend.hpp"

namespace platform::pixels {

class Canvas {
 public:
  // A width x height canvas filled with `background` (transparent black by default). All of it
  // counts as changed until the first takeDirty().
  Canvas(int width, int height, Rgba background = {});
  // A canvas that starts as a copy of `initial`, all of it changed.
  explicit Canvas(Bitmap initial);

  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }
  const Bitmap& bitmap() const { return bitmap_; }

  // Fills the whole canvas with `c`; all of it becomes changed.
  void clear(Rgba c = {});

  // Draws `brush` with its centre at (cx, cy) canvas pixels, scaled, turned by `rotation`
  // degrees clockwise, its opacity multiplied by `alpha` (0 to 1), with the given factors.
  // Unscaled, unturned stamps land on whole pixels (the top-left corner rounded); others are
  // sampled bilinearly. Answers the changed rectangle: the stamp's bounds clipped to the
  // canvas, empty when nothing was touched (also for non-finite or zero arguments).
  Rect stamp(const Bitmap& brush, float cx, float cy, float scaleX = 1.0f, float scaleY = 1.0f,
             float rotation = 0.0f, float alpha = 1.0f,
             const BlendFactors& factors = BlendFactors::normal());

  // Draws `image` unscaled with its top-left corner at pixel (x, y). Answers the changed
  // rectangle (the image's bounds clipped to the canvas).
  Rect draw(const Bitmap& image, int x, int y,
            const BlendFactors& factors = BlendFactors::normal(), float alpha = 1.0f);

  // The changed rectangle gathered since the last take, without resetting it.
  const Rect& dirty() const { return dirty_.peek(); }
  // The changed rectangle gathered since the last take; resets it to empty.
  Rect takeDirty() { return dirty_.take(); }

 private:
  Rect stampTransformed(const Bitmap& brush, float cx, float cy, float scaleX, float scaleY,
                        float rotation, uint32_t alpha, const BlendFactors& factors);

  Bitmap bitmap_;
  DirtyRect dirty_;
};

}  // namespace platform::pixels
