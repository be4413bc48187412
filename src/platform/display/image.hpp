#pragma once
// Images: a texture (or one frame of it) drawn into a box, with tint and fill effects.
#include <functional>
#include <optional>

#include "platform/display/object.hpp"

namespace platform {

class Image : public DisplayObject {
 public:
  // Size in content units; frame empty means the whole texture.
  Image(TexturePtr tex, float w, float h, PixelRect frame = {}, std::string type = "image");

  TexturePtr texture() const { return tex_; }
  void setTexture(TexturePtr tex, PixelRect frame = {});
  const PixelRect& frame() const { return frame_; }
  // The file name the image was made from, as the caller named it.
  std::string file;

  Color tint{1, 1, 1, 1};  // multiply colour
  std::optional<FillEffect> fillEffect;
  std::optional<Color> strokeColor;
  float strokeWidth = 0;
  void setFillColor(float r, float g, float b, float a = 1) { tint = {r, g, b, a}; }
  // 0 (the default): a point anywhere in the image's box hits it. Above 0: only where the
  // picture's own pixels are at least this opaque (0 to 1), so that soft shadows and empty
  // margins let touches through to what lies beneath.
  float hitAlpha = 0;

  bool hitTestLocal(float lx, float ly) const override;
  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;
  void describe(Json& out) const override;

  // The texture as drawn: with the fill effect and mask applied (cached until they change).
  TexturePtr drawnTexture();

 protected:
  // The box the texture is drawn into, in local units: the whole object unless a subclass
  // places its picture in a part of it (trimmed sheet frames).
  virtual Bounds drawBox() const { return localBounds(); }

 private:
  TexturePtr tex_;
  PixelRect frame_;
  TexturePtr processed_;
  std::string processedKey_;
};

// Computes a fill effect on the CPU; answers nullptr for an unknown effect (drawn plain).
using FillEffectProcessor = std::function<TexturePtr(const Texture& in, const FillEffect& effect)>;
void setFillEffectProcessor(FillEffectProcessor fn);
// The installed processor's answer for a texture; nullptr when none is installed or it refuses.
TexturePtr applyFillEffect(const Texture& in, const FillEffect& effect);
// Applies a mask (luminance) to the part `frame` (inside the texture) of a texture drawn at a
// size, with the object's mask placement; the answer is a texture of the frame's size.
using MaskProcessor = std::function<TexturePtr(const Texture& in, const PixelRect& frame, float w, float h,
                                               const Mask& mask, float maskX, float maskY, float maskScaleX,
                                               float maskScaleY)>;
void setMaskProcessor(MaskProcessor fn);

}  // namespace platform
