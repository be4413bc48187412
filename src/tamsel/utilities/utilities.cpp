/*
 * Turns small inputs into small results: text into pieces, a colour record into fractions, a
 * record into a one-level listing, and button parameters into a drawn group. createButton takes
 * both its colours through convertRGB, and getFileExtension builds on split. The static helpers
 * keep no state, while button building and the font-size search reach the display and the fonts
 * through run_.
 */
#include "tamsel/utilities/utilities.hpp"

#include "platform/display/display.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/value_text.hpp"

namespace tamsel::utilities {

using platform::member;

Utilities::Utilities(platform::Run& run) : run_(run) {}

std::vector<std::string> Utilities::split(const std::string& text, const std::optional<std::string>& separators) {
  const std::string seps = separators ? *separators : std::string(" \t\n\r\f\v");
  std::vector<std::string> out;
  std::string piece;
  for (char c : text) {
    if (seps.find(c) != std::string::npos) {
      // Neighbouring separators and those at either end find piece empty and add nothing, so
      // "a,,b," split at "," gives "a" and "b".
      if (!piece.empty()) out.push_back(std::move(piece));
      // A moved-from string has an unspecified value, so it is emptied before the next piece is
      // gathered.
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) out.push_back(std::move(piece));
  return out;
}

std::array<float, 3> Utilities::convertRGB(const Json& color) {
  // 255 gives 1 and 51 gives 0.2. A component that is not a number also counts as 0, and values
  // above 255 are not clamped.
  auto part = [&](const char* k) {
    const Json* v = member(color, k);
    return v && v->is_number() ? v->get<float>() / 255.0f : 0.0f;
  };
  return {part("r"), part("g"), part("b")};
}

std::string Utilities::jsonToString(const Json& record) {
  if (!isStructured(record)) return "";
  std::string out;
  forEachEntry(record, [&](const std::string& key, const Json& v) {
    if (!out.empty()) out += ", ";
    // Nested values are named, not opened, so [[1, 2]] becomes "1 = array".
    out += key + " = " + (isStructured(v) ? identityText(v) : platform::textOf(v));
  });
  return out;
}

platform::GroupPtr Utilities::createButton(const Json& fillColor, float opacity, const Json& borderColor,
                                           float borderWidth, const std::string& kind, const ButtonParams& params) {
  // Past this check the else branches below stand for the rectangle kinds, so a new kind needs its
  // own branch for the plate and for the content.
  if (kind != "circle" && kind != "rectangleText" && kind != "rectangle") return nullptr;
  auto fill = convertRGB(fillColor);
  auto border = convertRGB(borderColor);
  auto group = platform::newGroup();
  auto& display = run_.runtime().display();
  std::shared_ptr<platform::Shape> plate;
  if (kind == "circle") plate = platform::newCircle(group.get(), 0, 0, params.radius);
  else plate = platform::newRoundedRect(group.get(), 0, 0, params.width, params.height, 4);
  plate->setFillColor(fill[0], fill[1], fill[2], opacity);
  plate->setStrokeColor(border[0], border[1], border[2]);
  // The plain rectangle gets the border width too, so all three kinds draw their border alike.
  plate->strokeWidth = borderWidth;
  if (kind == "circle") {
    display.newImageRect(group.get(), params.defaultImage, params.radius * 2, params.radius * 2);
  } else if (kind == "rectangle") {
    display.newImageRect(group.get(), params.defaultImage, params.width, params.height);
  } else {
    platform::newText(group.get(), params.label, 0, 0, params.font, params.fontSize);
  }
  if (params.callback) group->addEventListener(platform::EventType::Tap, params.callback);
  return group;
}

std::pair<int, float> Utilities::calculateOptimalFontSize(int letters, float width, const std::string& font) {
  return run_.use<fonts::Fonts>().calculateOptimalFontSize(letters, width, font);
}

const std::string& Utilities::reportToGoogleOnce(const std::string& packageName) {
  auto it = reported_.find(packageName);
  // Adding entries to a std::map leaves references to the others valid, so a returned reference
  // holds as long as this object.
  if (it == reported_.end()) it = reported_.emplace(packageName, packageName).first;
  return it->second;
}

std::string Utilities::getFileExtension(const std::string& name) {
  if (name.find('.') == std::string::npos) return name;
  // Since split drops empty pieces, "a.b." gives "b", and a name of dots alone leaves no piece and
  // gives an empty text.
  auto pieces = split(name, ".");
  return pieces.empty() ? std::string() : pieces.back();
}

}  // namespace tamsel::utilities
