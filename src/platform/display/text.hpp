#pragma once
// Text objects drawn with TrueType fonts, and fast measurement of texts.
#include <cstddef>
#include <string>

#include "platform/display/object.hpp"

namespace platform {

// The platform's system font, a file of the resource folder (by its name there).
inline constexpr const char* kSystemFontResource = "platform/fonts/DejaVuSans.ttf";
// The font used when a text names none or its file cannot be opened: the file a run found for
// kSystemFontResource (before any run, the build tree's; a run whose folder has none keeps the
// one found before).
std::string systemFontPath();
// Sets that file; each run sets it from its resource folder as it starts.
void setSystemFontPath(std::string path);

// The most font faces (one per font and pixel size) kept open at once.
inline constexpr std::size_t kMaxFontFaces = 32;
// The faces open now, at most kMaxFontFaces.
std::size_t openFontFaces();

// Size of a text in content units at a font size (units); wrapWidth 0 means one line per
// explicit line break. A font that cannot be opened measures as the system font. Size 0 -> {0,0}.
struct TextSize {
  float width = 0, height = 0;
};
TextSize measureText(const std::string& fontPath, float fontSize, const std::string& text, float wrapWidth = 0);

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string fontPath, float fontSize, float wrapWidth = 0, std::string align = "left");

  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  const std::string& fontPath() const { return font_; }
  float fontSize() const { return size_; }
  void setFontSize(float s);
  Color color{1, 1, 1, 1};
  void setFillColor(float r, float g, float b, float a = 1) { color = {r, g, b, a}; }
  const std::string& align() const { return align_; }

  float width() const override;
  float height() const override;
  void setWidth(float w) override;
  void setHeight(float) override {}

  void draw(DrawContext& dc, const Affine& t, float parentAlpha) override;
  void describe(Json& out) const override;

  // What draw() would draw with transform t at `pixelScale` pixels per unit: the picture of the
  // text (texts alike at one size share one) and its quad, tinted with the text's colour and
  // opacity. False when nothing would be drawn.
  bool rasterQuad(float pixelScale, const Affine& t, float parentAlpha, TexturePtr& picture, TextureQuad& quad);

 private:
  void remeasure();
  std::string text_, font_, align_;
  float size_, wrap_;
  TextSize measured_;
  TexturePtr raster_;
  float rasterScale_ = 0;
  bool rasterStale_ = true;  // the text, its font, size, width or alignment changed
};

std::shared_ptr<Text> newText(Group* parent, const std::string& text, float x, float y, const std::string& fontPath,
                              float fontSize, float wrapWidth = 0, const std::string& align = "left");

}  // namespace platform
