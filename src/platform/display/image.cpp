/*
 * Draws a texture, or one frame of it, into the object's box. draw() asks drawnTexture() for the
 * picture: the texture itself when there is neither effect nor mask, otherwise a result with the
 * effect applied first and the mask second, kept until its key changes or the texture is replaced.
 * The processors are shared by all images and installed through the setters; a step whose
 * processor is not installed is skipped.
 */
#include "platform/display/image.hpp"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
// A function-local static is built on first use, so a setter called during static initialisation
// still finds it constructed.
FillEffectProcessor& effectProcessor() {
  static FillEffectProcessor fn;
  return fn;
}
MaskProcessor& maskProcessor() {
  static MaskProcessor fn;
  return fn;
}
}  // namespace

void setFillEffectProcessor(FillEffectProcessor fn) { effectProcessor() = std::move(fn); }

TexturePtr applyFillEffect(const Texture& in, const FillEffect& effect) {
  return effectProcessor() ? effectProcessor()(in, effect) : nullptr;
}
void setMaskProcessor(MaskProcessor fn) { maskProcessor() = std::move(fn); }

Image::Image(TexturePtr tex, float w, float h, PixelRect frame, std::string type)
    : DisplayObject(std::move(type)), tex_(std::move(tex)), frame_(frame) {
  width_ = w;
  height_ = h;
}

void Image::setTexture(TexturePtr tex, PixelRect frame) {
  tex_ = std::move(tex);
  frame_ = frame;
  processed_.reset();
  processedKey_.clear();
}

TexturePtr Image::drawnTexture() {
  if (!tex_) return nullptr;
  if (!fillEffect && !mask) return tex_;
  // The version makes a texture whose pixels were rewritten in place count as new, if its writer
  // raises the number.
  std::string key = std::to_string(tex_->version) + "|" + std::to_string(reinterpret_cast<uintptr_t>(tex_.get()));
  if (fillEffect) key += "|" + fillEffect->name + fillEffect->params.dump();
  // The drawn size is in the key because the mask processor receives it: resizing a masked image
  // computes the result again.
  if (mask) key += "|m" + std::to_string(maskX) + "," + std::to_string(maskY) + "," + std::to_string(maskScaleX) + "," +
                   std::to_string(maskScaleY) + "," + std::to_string(width()) + "x" + std::to_string(height());
  if (processed_ && key == processedKey_) return processed_;
  TexturePtr out = tex_;
  PixelRect part{0, 0, tex_->width, tex_->height};
  if (!frame_.empty() && (frame_.w != tex_->width || frame_.h != tex_->height)) {
    const bool inside = frame_.x >= 0 && frame_.y >= 0 && frame_.x + frame_.w <= tex_->width &&
                        frame_.y + frame_.h <= tex_->height;
    // A mask reads its frame straight from the whole picture; an effect works on a copy of the
    // frame, as does a frame reaching past the picture (transparent there).
    if (fillEffect || !inside) {
      auto cut = std::make_shared<Texture>(frame_.w, frame_.h);
      // Only the overlap is copied: a frame at x = -2, 10 wide, over a picture 6 wide gives x0 = 0
      // and x1 = 6, and those six pixels land in columns 2 to 7 of the cut.
      const int x0 = std::max(frame_.x, 0), x1 = std::min(frame_.x + frame_.w, tex_->width);
      if (x1 > x0)
        for (int y = std::max(frame_.y, 0); y < std::min(frame_.y + frame_.h, tex_->height); ++y)
          std::memcpy(cut->pixel(x0 - frame_.x, y - frame_.y), tex_->pixel(x0, y), static_cast<size_t>(x1 - x0) * 4);
      cut->source = tex_->source;
      out = cut;
    } else {
      part = frame_;
    }
  }
  if (fillEffect && effectProcessor()) {
    // A null answer leaves the picture as it was before this step.
    if (auto r = effectProcessor()(*out, *fillEffect)) out = r;
  }
  if (mask && mask->texture && maskProcessor()) {
    // While `out` is still the source texture, `part` selects the frame within it; a cut or an
    // effect's result is passed whole.
    if (auto r = maskProcessor()(*out, out == tex_ ? part : PixelRect{0, 0, out->width, out->height}, width(),
                                 height(), *mask, maskX, maskY, maskScaleX, maskScaleY))
      out = r;
  }
  processed_ = out;
  processedKey_ = key;
  return out;
}

// Tests the source texture's own opacity, so an effect or a mask does not change where the image
// can be hit.
bool Image::hitTestLocal(float lx, float ly) const {
  if (!DisplayObject::hitTestLocal(lx, ly)) return false;
  if (hitAlpha <= 0) return true;
  if (!tex_ || tex_->width <= 0 || tex_->height <= 0) return false;
  Bounds b = drawBox();
  // Written as !(… > 0) so that a NaN size is refused too, before the divisions below.
  if (!b.contains(lx, ly) || !(b.width() > 0) || !(b.height() > 0)) return false;
  PixelRect src = frame_.empty() ? PixelRect{0, 0, tex_->width, tex_->height} : frame_;
  // Box position to frame pixel: 10 units into a box 50 wide, over a frame at x = 32 that is 100
  // wide, gives 32 + 20 = 52. The clamp pulls the far edge, which would give 100, back to 99.
  int px = src.x + std::clamp(static_cast<int>((lx - b.xMin) / b.width() * src.w), 0, src.w - 1);
  int py = src.y + std::clamp(static_cast<int>((ly - b.yMin) / b.height() * src.h), 0, src.h - 1);
  if (px < 0 || py < 0 || px >= tex_->width || py >= tex_->height) return false;
  // A hitAlpha of 0.5 compares with 127.5, so alpha 128 hits and 127 does not.
  return tex_->pixel(px, py)[3] >= hitAlpha * 255.0f;
}

void Image::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  float a = parentAlpha * alpha;
  if (!isVisible || a <= 0 || !tex_) return;
  TexturePtr tex = drawnTexture();
  if (!tex) return;
  // A texture other than the source has already been reduced to the frame, so applying the frame
  // again would cut it twice.
  bool whole = tex != tex_ || frame_.empty();
  PixelRect src = whole ? PixelRect{0, 0, tex->width, tex->height} : frame_;
  Bounds b = drawBox();
  Point corners[4] = {t.apply(b.xMin, b.yMin), t.apply(b.xMax, b.yMin), t.apply(b.xMax, b.yMax), t.apply(b.xMin, b.yMax)};
  Color c = tint;
  c.a *= a;
  dc.drawTexture(tex, src, corners, c, blendMode);
  if (strokeColor && strokeWidth > 0) {
    Color sc = *strokeColor;
    sc.a *= a;
    float s = strokeWidth / 2;
    auto edge = [&](float x0, float y0, float x1, float y1) {
      std::vector<Point> q{t.apply(x0, y0), t.apply(x1, y0), t.apply(x1, y1), t.apply(x0, y1)};
      dc.fillPolygon(q, sc, blendMode);
    };
    // Each band straddles the box's edge: a stroke of 4 reaches 2 units out and 2 in. The top and
    // bottom bands take the corners and the sides stop short of them, so a translucent stroke does
    // not blend twice there.
    edge(b.xMin - s, b.yMin - s, b.xMax + s, b.yMin + s);
    edge(b.xMin - s, b.yMax - s, b.xMax + s, b.yMax + s);
    edge(b.xMin - s, b.yMin + s, b.xMin + s, b.yMax - s);
    edge(b.xMax - s, b.yMin + s, b.xMax + s, b.yMax - s);
  }
}

void Image::describe(Json& out) const {
  DisplayObject::describe(out);
  if (!file.empty()) out["image"] = file;
  if (fillEffect) out["effect"] = fillEffect->name;
}

}  // namespace platform
