/*
 * Collects drawn objects and brush stamps on a CPU canvas and brings a texture up to date with it
 * when the snapshot is shown. Painting calls change only the canvas and note what kind of change
 * it was; drawnTexture() later copies the changed parts across, resets those notes and applies the
 * fill effect if one is set. stamps_ and stampsOnly_ carry that state from one drawing to the
 * next.
 */
#include "platform/display/snapshot.hpp"

#include <cmath>

#include "platform/display/display.hpp"
#include "platform/display/pixel_bridge.hpp"
#include "platform/pixels/resample.hpp"
#include "platform/render/renderer.hpp"

namespace platform {

// Each side is at least one pixel, even for a size that rounds to none. `files` is kept by
// reference and must outlive the snapshot.
Snapshot::Snapshot(const Files& files, float w, float h, float pixelScale)
    : DisplayObject("snapshot"),
      files_(files),
      scale_(pixelScale),
      canvas_(std::max(1, static_cast<int>(std::lround(w * pixelScale))),
              std::max(1, static_cast<int>(std::lround(h * pixelScale)))) {
  width_ = w;
  height_ = h;
  texture_ = std::make_shared<Texture>(canvas_.width(), canvas_.height());
  texture_->scanOpacity = false;
}

void Snapshot::drawIntoCanvas(DisplayObject& obj, const pixels::BlendFactors& f) {
  // Rasterise the object off-screen at the canvas's own size, then blend it in.
  Display local(files_, canvas_.width(), canvas_.height());
  local.configure(static_cast<float>(canvas_.width()) / scale_, static_cast<float>(canvas_.height()) / scale_);
  Renderer r(local);
  // Moving by half the content size puts the origin at the canvas centre; the object's own
  // position, scale and rotation then apply from there.
  r.renderObject(obj, Affine::translate(local.contentWidth() / 2, local.contentHeight() / 2) * obj.localTransform());
  auto px = r.readPixels(false);
  if (!px) return;
  auto rect = canvas_.draw(toBitmap(*px), 0, 0, f);
  (void)rect;
  // This change is not in stamps_, so the next upload has to use the canvas's dirty rectangle.
  stampsOnly_ = false;
}

// Holds a single prepared brush, so switching brush or size prepares it again, and the reference
// is good only until the next call. The version catches a texture whose pixels changed in place.
const pixels::Bitmap& Snapshot::brushBitmap(const Texture& brush, int w, int h) {
  if (&brush != brushSource_ || brush.version != brushVersion_ || w != brushCache_.width() ||
      h != brushCache_.height()) {
    if (w == brush.width && h == brush.height) {
      brushCache_ = toBitmap(brush);
    } else {
      brushCache_ = pixels::Bitmap(w, h);
      brush.ready();
      pixels::scaleInto({brush.rgba.data(), brush.width, brush.height, static_cast<size_t>(brush.width) * 4},
                        {0, 0, brush.width, brush.height}, pixels::viewOf(brushCache_));
    }
    brushSource_ = &brush;
    brushVersion_ = brush.version;
  }
  return brushCache_;
}

pixels::Rect Snapshot::stamp(const Texture& brush, float brushW, float brushH, float x, float y,
                             const pixels::BlendFactors& f, float alpha, float rotation) {
  if (brush.width == 0 || brush.height == 0) return {};
  // On a canvas 200 pixels wide at scale 2, x = 10 lands on pixel 120.
  float cx = canvas_.width() / 2.0f + x * scale_, cy = canvas_.height() / 2.0f + y * scale_;
  // The brush is scaled once to the pixels it covers, so every stamp lands unscaled on whole
  // pixels: the fast path of the canvas. Brushes of no size or beyond any canvas keep the
  // sampled path, which handles them.
  const double pw = std::round(static_cast<double>(brushW) * scale_), ph = std::round(static_cast<double>(brushH) * scale_);
  pixels::Rect changed;
  // At scale 2 a brush of 10.3 units is prepared at 21 pixels, while one of 0.2 units rounds to 0
  // and is sampled instead. Testing the limits on doubles keeps oversized values away from the int
  // conversion.
  if (pw >= 1 && ph >= 1 && pw <= kMaxPreparedBrush && ph <= kMaxPreparedBrush) {
    const pixels::Bitmap& b = brushBitmap(brush, static_cast<int>(pw), static_cast<int>(ph));
    changed = canvas_.stamp(b, cx, cy, 1, 1, rotation, alpha, f);
  } else {
    const pixels::Bitmap& b = brushBitmap(brush, brush.width, brush.height);
    float sx = brushW * scale_ / brush.width, sy = brushH * scale_ / brush.height;
    changed = canvas_.stamp(b, cx, cy, sx, sy, rotation, alpha, f);
  }
  if (!changed.empty()) stamps_.push_back(changed);
  return changed;
}

void Snapshot::clearCanvas(Color c) {
  canvas_.clear(pixels::rgbaFromUnit(c.r, c.g, c.b, c.a));
  stampsOnly_ = false;
}

// Uses the same mapping from units to pixels as stamp(), cut to whole pixels.
int Snapshot::alphaAt(float x, float y) const {
  int px = static_cast<int>(canvas_.width() / 2.0f + x * scale_), py = static_cast<int>(canvas_.height() / 2.0f + y * scale_);
  return canvas_.bitmap().pixel(px, py).a;
}

TexturePtr Snapshot::drawnTexture() {
  // Stamps far apart (two fingers, a fast stroke) travel one by one, so that what is drawn
  // again is what they changed, not the rectangle around them.
  pixels::Rect d = canvas_.takeDirty();
  // Up to 16 stamps are copied singly; a 17th, or any other change to the canvas, makes the one
  // dirty rectangle travel instead.
  if (stampsOnly_ && stamps_.size() <= kMaxStamps) {
    for (const pixels::Rect& r : stamps_) copyRect(canvas_.bitmap(), *texture_, r);
  } else if (d.w > 0 && d.h > 0) {
    copyRect(canvas_.bitmap(), *texture_, d);
  }
  // The texture now matches the canvas, so the record starts afresh.
  stamps_.clear();
  stampsOnly_ = true;
  if (!fillEffect) return texture_;
  // The version stands for the canvas content, since copyRect() marks the texture changed. An
  // unchanged canvas and effect therefore reuse the last result.
  std::string key = std::to_string(texture_->version) + "|" + fillEffect->name + fillEffect->params.dump();
  if (key != effectedKey_) {
    effected_ = applyFillEffect(*texture_, *fillEffect);
    effectedKey_ = key;
  }
  // When the effect yields no texture, the plain canvas is shown.
  return effected_ ? effected_ : texture_;
}

// A hidden or fully transparent snapshot returns before any upload; its changes wait for the next
// visible drawing.
void Snapshot::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  float a = parentAlpha * alpha;
  if (!isVisible || a <= 0) return;
  TexturePtr tex = drawnTexture();
  Bounds b = localBounds();
  Point corners[4] = {t.apply(b.xMin, b.yMin), t.apply(b.xMax, b.yMin), t.apply(b.xMax, b.yMax), t.apply(b.xMin, b.yMax)};
  dc.drawTexture(tex, {0, 0, tex->width, tex->height}, corners, {1, 1, 1, a}, blendMode);
}

void Snapshot::describe(Json& out) const {
  DisplayObject::describe(out);
  out["canvas"] = {canvas_.width(), canvas_.height()};
}

}  // namespace platform
