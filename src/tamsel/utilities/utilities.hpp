#pragma once
// tamsel.utilities.utilities (`Utilities`): small shared operations: a text splitter, a colour
// conversion, a record summary, simple drawn buttons, a font-size search, a memoised
// pass-through and the last dotted part of a name.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::utilities {

using platform::Json;

// The parameters of createButton; which ones a kind reads is listed there.
struct ButtonParams {
  float radius = 0, width = 0, height = 0;
  std::string defaultImage;  // `default`: a resource image path
  std::string label, font;
  float fontSize = 0;
  platform::Listener callback;  // becomes the group's tap listener when set
};

class Utilities {
 public:
  explicit Utilities(platform::Run& run);

  // Every maximal run of characters not in `separators` (whitespace when none), in order; no
  // empty pieces.
  static std::vector<std::string> split(const std::string& text, const std::optional<std::string>& separators = std::nullopt);
  // {r, g, b} from 0..255 as fractions (a missing component counts as 0).
  static std::array<float, 3> convertRGB(const Json& color);
  // "key = value" for each entry, joined by ", "; "" for a value that is not a record.
  static std::string jsonToString(const Json& record);
  // A group at the origin for the kind "circle", "rectangleText" or "rectangle"; nullptr (and
  // nothing built) for another kind. Colours are {r, g, b} records; opacity 0..1.
  platform::GroupPtr createButton(const Json& fillColor, float opacity, const Json& borderColor, float borderWidth,
                                  const std::string& kind, const ButtonParams& params);
  // The font size for a text of `letters` letters "a" to stay narrower than width, and the
  // text's height at the first size that no longer fits.
  std::pair<int, float> calculateOptimalFontSize(int letters, float width, const std::string& font);
  // Answers its argument; remembered per argument.
  const std::string& reportToGoogleOnce(const std::string& packageName);
  // The part after the last dot ("scenes.more_games" -> "more_games"); a name without a dot
  // whole; a name ending in one dot gives the piece before it.
  static std::string getFileExtension(const std::string& name);

 private:
  platform::Run& run_;
  std::map<std::string, std::string> reported_;
};

}  // namespace tamsel::utilities
