#pragma once
// tamsel.Translation: the older numbered string table. At the first load it chooses a language
// from the device's locale identifier and numbers the entries of the data module
// tamsel/TranslationConfig.json ({group: {key: {language: text}}}); the table is published as
// the global `strings`, the language as `currentLocaleShort`.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

class Translation {
 public:
  explicit Translation(platform::Run& run);

  // In the order a match is looked for.
  static const std::vector<std::string> SUPPORTED_LOCALES;

  // The text of entry `index` in the language (default: the chosen one); the English text, with
  // a warning, when the entry lacks the language; "" with a warning for an unknown number.
  std::string getString(int index, const std::optional<std::string>& language = std::nullopt);
  // The display name of a content pack likewise; "???" for a pack the table lacks, the pack
  // key itself when it has no English name either.
  std::string getStringFromPackage(const std::string& pack, const std::optional<std::string>& language = std::nullopt);
  // The chosen language when the audio-language list holds it, else "en".
  std::string getDefaultAudioLocale() const;

  const std::string& currentLocaleShort() const { return currentLocaleShort_; }
  // The global supportedAudioLocales as it was at the first load (null when unset).
  const platform::Json& supportedAudioLocales() const { return supportedAudioLocales_; }
  // Number -> {language: text}.
  const std::map<int, platform::Json>& strings() const { return strings_; }

 private:
  platform::Run& run_;
  std::map<int, platform::Json> strings_;
  platform::Json packs_ = platform::Json::object();
  std::string currentLocaleShort_ = "en";
  platform::Json supportedAudioLocales_;
};

// The globals getString and getStringFromPackage: those of the run's Translation module.
std::string getString(platform::Run& run, int index, const std::optional<std::string>& language = std::nullopt);
std::string getStringFromPackage(platform::Run& run, const std::string& pack,
                                 const std::optional<std::string>& language = std::nullopt);

}  // namespace tamsel
