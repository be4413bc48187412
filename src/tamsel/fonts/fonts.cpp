/*
 * Picks the font file for texts and searches for the largest size that fits a box. Construction
 * sets a built-in default first, then init may replace it through setLanguage, so a configuration
 * without fonts still leaves a usable path. Both size searches hand largestFitting a test that
 * measures the text at a given size.
 */
#include "tamsel/fonts/fonts.hpp"

#include <filesystem>
#include <functional>

#include "platform/display/text.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::fonts {

using platform::Json;

namespace {

// The largest size in [0, kMaxSize] for which fits() holds, given that fits() holds for small
// sizes and fails for large ones: doubling to bracket the answer, then bisection. The answer
// s always has fits(s) (or is 0) and !fits(s + 1) (or is kMaxSize).
int largestFitting(const std::function<bool(int)>& fits) {
  if (!fits(1)) return 0;
  int lo = 1, hi = 2;
  while (fits(hi)) {
    lo = hi;
    if (hi >= Fonts::kMaxSize) return Fonts::kMaxSize;
    hi = std::min(hi * 2, Fonts::kMaxSize);
  }
  // From here fits(lo) holds and fits(hi) fails, and each pass keeps both true. If 37 is the
  // answer, doubling stops at lo 32, hi 64; the middles 48 and 40 fail, 36 fits, 38 fails, 37
  // fits, leaving lo 37 and hi 38.
  while (hi - lo > 1) {
    int mid = lo + (hi - lo) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace

Fonts::Fonts(platform::Run& run) : run_(run) {
  font["Kreon"] = resourcePath("tamsel/fonts/Kreon-Regular.ttf");
  font["LilitaOne"] = resourcePath("tamsel/fonts/LilitaOne-Regular.ttf");
  defaultFont = font["LilitaOne"];
  init();
}

std::string Fonts::resourcePath(const std::string& name) const {
  if (!name.empty() && name.front() == '/') return name;
  return run_.runtime().files().resourceDir() + "/" + name;
}

std::string Fonts::resolve(const std::string& name) {
  const std::string path = resourcePath(name);
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined counts as missing.
  if (!name.empty() && std::filesystem::is_regular_file(path, ec)) return path;
  if (missing_.insert(name).second)
    run_.use<Logger>().warning("fonts", "the font " + name + " is not available, texts use " + defaultFont);
  return defaultFont;
}

void Fonts::init() {
  Json language = run_.runtime().system().getPreference("locale", "language");
  setLanguage(language.is_string() ? language.get<std::string>() : std::string());
}

void Fonts::setLanguage(const std::string& language) {
  run_.use<Logger>().log("fonts", "setting language to " + language);
  // block must outlive file, which points into it.
  Json block = run_.use<configuration::App>().getFonts();
  if (!block.is_object()) return;
  const Json* file = platform::member(block, language);
  if (!file || !file->is_string()) file = platform::member(block, "default");
  if (file && file->is_string()) defaultFont = resourcePath(file->get<std::string>());
}

int Fonts::getOptimalSize(const std::string& font, const std::string& text, std::optional<float> width,
                          std::optional<float> height) const {
  auto& g = run_.use<Globals>();
  // Each bound falls back on its own, so a caller may limit the width and leave the height to the
  // screen.
  float maxW = width ? *width : g.w;
  float maxH = height ? *height : g.h;
  std::string path = resourcePath(font);
  return largestFitting([&](int size) {
    auto m = platform::measureText(path, static_cast<float>(size), text);
    return m.width < maxW && m.height < maxH;
  });
}

std::pair<int, float> Fonts::calculateOptimalFontSize(int letters, float width, const std::string& font) const {
  std::string path = resourcePath(font);
  // A negative count would wrap to a huge std::size_t, so it is taken as 0.
  std::string sample(static_cast<std::size_t>(std::max(letters, 0)), 'a');
  int size = largestFitting([&](int s) { return platform::measureText(path, static_cast<float>(s), sample).width < width; });
  // For size 0 this is the height at size 1; at the cap it is measured at 2049.
  return {size, platform::measureText(path, static_cast<float>(size + 1), sample).height};
}

}  // namespace tamsel::fonts
