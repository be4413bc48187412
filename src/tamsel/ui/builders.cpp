/*
 * Turns text, font names and colour texts into display objects: a plain label, a border of copies
 * around a text, and a blurred shadow of one. The support functions resolve fonts and colours and
 * attach taps, and the button builders use them too. Each UI builder here returns a new object
 * without a parent, so the caller has to insert it.
 */
#include <cctype>
#include <cmath>

#include "tamsel/fonts/fonts.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/builder_support.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::ui {

namespace support {

// A name that the font module does not hold is no error here: it goes on as a file name, so a
// misspelt font name ends as a path.
std::string fontFile(platform::Run& run, const std::string& font) {
  auto& fonts = run.use<fonts::Fonts>();
  auto it = fonts.font.find(font);
  return it != fonts.font.end() ? it->second : fonts.resourcePath(font);
}

platform::Color colour(platform::Run& run, const std::string& hex, platform::Color fallback) {
  auto c = platform::parseColor(hex);
  if (!c) run.use<Logger>().warning(UI::kTag, "not a colour: " + hex);
  return c.value_or(fallback);
}

void onTap(const platform::ObjectPtr& object, std::function<void(platform::Event&)> callback) {
  if (!callback) return;
  object->addEventListener(platform::EventType::Tap, [callback = std::move(callback)](platform::Event& e) {
    callback(e);
    return true;
  });
}

}  // namespace support

namespace {

// The blur of a text shadow, in canvas pixels per content unit of the screen it is drawn for.
constexpr float kShadowBlur = 10;

// Works byte by byte, and the cast to unsigned char is needed because toupper is undefined for
// negative values.
std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::shared_ptr<platform::Text> UI::createText(float posX, float posY, const std::string& titleText, float fontSize,
                                               bool useUpper, const std::string& color) {
  auto& fonts = run_.use<fonts::Fonts>();
  auto text = platform::newText(nullptr, useUpper ? upper(titleText) : titleText, posX, posY, fonts.defaultFont,
                                fontSize);
  // With both anchors at 0, posX and posY give the top left corner of the text, not its middle.
  text->anchorX = 0;
  text->anchorY = 0;
  text->color = support::colour(run_, color, {0.26f, 0.26f, 0.26f, 1});
  return text;
}

platform::GroupPtr UI::createTextBorder(const std::string& textString, float x, float y, const std::string& font,
                                        float fontSize, float borderWidth, platform::Color borderColor) {
  const float b = borderWidth;
  // The offset (0, 0) is left out: with a border of 2 the copies surround the spot, and the caller
  // draws the text itself on top.
  const float offsets[8][2] = {{-b, -b}, {0, -b}, {b, -b}, {b, 0}, {b, b}, {0, b}, {-b, b}, {-b, 0}};
  auto group = platform::newGroup();
  std::string path = support::fontFile(run_, font);
  for (auto& [dx, dy] : offsets) {
    auto copy = platform::newText(group.get(), textString, x + dx, y + dy, path, fontSize);
    copy->color = borderColor;
  }
  return group;
}

std::shared_ptr<platform::Snapshot> UI::createBlurredTextShadow(const std::string& text, float x, float y,
                                                                const std::string& font, float fontSize,
                                                                float blurSize) {
  auto& display = run_.runtime().display();
  // blurSize sets the size of the canvas and not the strength of the blur: 40 gives 80 by 80.
  auto shadow = std::make_shared<platform::Snapshot>(display.files(), 2 * blurSize, 2 * blurSize, display.scale());
  auto letters = platform::newText(nullptr, text, 0, 0, support::fontFile(run_, font), fontSize);
  letters->color = {0, 0, 0, 1};
  shadow->drawIntoCanvas(*letters);
  // At a display scale of 1.25 this is 12.5, rounded to 13 canvas pixels.
  float size = std::round(kShadowBlur * display.scale());
  shadow->fillEffect = platform::FillEffect{"filter.gaussianBlur", {{"sizeX", size}, {"sizeY", size}}};
  shadow->x = x;
  shadow->y = y;
  return shadow;
}

}  // namespace tamsel::ui
