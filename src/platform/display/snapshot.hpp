#pragma once
// An off-screen snapshot with a drawable canvas: objects and brush stamps drawn into it
// accumulate, each with its own blend factors, and only the changed rectangle travels to the
// texture. The canvas is never redrawn from scratch unless clearCanvas() asks for it.
#include <optional>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/files.hpp"
#include "platform/pixels/canvas.hpp"

namespace platform {

class Snapshot : public DisplayObject {
 public:
  // w x h content units, held at `pixelScale` pixels per unit.
  Snapshot(const Files& files, float w, float h, float pixelScale);

  // Renders an object into the canvas with the canvas centre as its origin (local 0, 0),
  // drawn over what the canvas holds with the given factors.
  void drawIntoCanvas(DisplayObject& obj, const pixels::BlendFactors& f = pixels::BlendFactors::normal());
  // Stamps a texture shown at w x h units centred at (x, y) (units from the centre). The
  // texture is prepared once at the pixel size it covers (per brush and size) and lands on
  // whole pixels. Answers the changed rectangle in canvas pixels.
  pixels::Rect stamp(const Texture& brush, float brushW, float brushH, float x, float y,
                     const pixels::BlendFactors& f = pixels::BlendFactors::normal(), float alpha = 1,
                     float rotation = 0);
  void clearCanvas(Color c = {0, 0, 0, 0});
  const pixels::Canvas& canvas() const { return canvas_; }
  // Canvas pixels per content unit.
  float pixelScale() const { return scale_; }
  // The opacity of the canvas at a point given in units from the centre (0..255).
  int alphaAt(float x, float y) const;

  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;
  void describe(Json& out) const override;
  // An effect over the whole canvas as drawn, computed again whenever the canvas changes.
  std::optional<FillEffect> fillEffect;
  // The texture as drawn: the canvas, with the fill effect when there is one.
  TexturePtr drawnTexture();

 private:
  // The brush at w x h pixels, kept until the brush, its version or the size changes.
  const pixels::Bitmap& brushBitmap(const Texture& brush, int w, int h);
  static constexpr double kMaxPreparedBrush = 4096;
  // Beyond this many stamps between two drawings the rectangle around them all is uploaded.
  static constexpr size_t kMaxStamps = 16;
  const Files& files_;
  float scale_;
  pixels::Canvas canvas_;
  TexturePtr texture_;
  const Texture* brushSource_ = nullptr;
  std::uint64_t brushVersion_ = 0;
  pixels::Bitmap brushCache_;
  // The stamps since the last drawing, each uploaded (and so redrawn) on its own; not used when
  // the canvas changed otherwise (`stampsOnly_` false).
  std::vector<pixels::Rect> stamps_;
  bool stampsOnly_ = false;
  TexturePtr effected_;
  std::string effectedKey_;
};

}  // namespace platform
