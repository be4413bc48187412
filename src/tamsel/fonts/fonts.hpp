#pragma once
// tamsel.fonts.fonts: the font file every text uses (`defaultFont`), chosen per language from
// the configuration's `fonts` block, and the search for the largest font size at which a text
// fits a box. Font paths are full paths of files in the resource folder, ready for
// platform::newText and platform::measureText.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/run.hpp"

namespace tamsel::fonts {

class Fonts {
 public:
  explicit Fonts(platform::Run& run);

  // The framework's fonts by name: "Kreon" and "LilitaOne".
  std::map<std::string, std::string> font;
  // The font of every text; the LilitaOne file until setLanguage picks another.
  std::string defaultFont;

  // Takes the device's language preference and passes it to setLanguage (run at the first load).
  void init();
  // defaultFont becomes the `fonts` block's file for the language, else its "default" file;
  // without a block, or with neither entry, it stays.
  void setLanguage(const std::string& language);
  // The largest whole size at which the text stays strictly inside width x height (default:
  // the visible screen `w` x `h` of Globals); 0 when size 1 already reaches a bound.
  int getOptimalSize(const std::string& font, const std::string& text, std::optional<float> width = std::nullopt,
                     std::optional<float> height = std::nullopt) const;
  // The same search for `letters` letters "a" against the width alone; with the height of that
  // text at the first size that no longer fits.
  std::pair<int, float> calculateOptimalFontSize(int letters, float width, const std::string& font) const;
  const std::string& getFont() const { return defaultFont; }
  // The full path of a resource font ("tamsel/fonts/Kreon-Regular.ttf"); full paths unchanged.
  std::string resourcePath(const std::string& name) const;
  // The full path of a font the game names by file ("Cipitillo.otf" or a resource path): the
  // file when the resource folder has it, else defaultFont, with one warning per missing name.
  std::string resolve(const std::string& name);

  // Sizes above this are not tried: no screen holds a larger text.
  static constexpr int kMaxSize = 2048;

 private:
  platform::Run& run_;
  std::set<std::string> missing_;
};

}  // namespace tamsel::fonts
