#pragma once
// tamsel.translation.translation: the texts of tamsel/translation/translations.json
// ({categories: {category: {key: {language: text or [texts]}}}, supported_languages: [...]})
// in the language chosen once, at the first load: the device language when it is listed and
// every key of every category has it, else "en".
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::translation {

class Translation {
 public:
  explicit Translation(platform::Run& run);

  static constexpr const char* DEFAULT_LANGUAGE = "en";

  // The key's text in the current language (one at random when the key holds a list); "" for
  // a category or key the texts lack; no value when no category is given.
  std::optional<std::string> translate(const std::optional<std::string>& category, const std::string& key);
  // True when supported_languages lists the language and every key of every category has a
  // text in it (an empty text counts).
  bool isLanguageSupported(const std::optional<std::string>& language) const;
  // Chooses the current language and hands it to the fonts module (run at the first load). On
  // a device an unsupported language also turns the locale globals to "en" and "en-US".
  void setCurrentLanguage();
  const std::string& currentLanguage() const { return current_; }
  const std::vector<std::string>& supportedLanguages() const { return supported_; }

 private:
  platform::Run& run_;
  platform::Json categories_ = platform::Json::object();
  std::vector<std::string> supported_;
  std::string current_ = DEFAULT_LANGUAGE;
};

// The global `translate`: Translation::translate of the run's translation module.
std::optional<std::string> translate(platform::Run& run, const std::optional<std::string>& category,
                                     const std::string& key);

}  // namespace tamsel::translation
