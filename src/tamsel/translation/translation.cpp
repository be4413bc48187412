/*
 * Loads the texts and the list of languages from a resource table, settles on one language and
 * looks texts up in it. The constructor fills in missing locale globals, then the tables, then
 * makes the choice, in that order because the choice reads both. If loading fails the tables stay
 * empty, the language falls back to English and lookups in any category give "".
 */
#include "tamsel/translation/translation.hpp"

#include <algorithm>
#include <random>

#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::translation {

using platform::Json;
using platform::member;

namespace {
constexpr const char* kTag = "translation";
}

Translation::Translation(platform::Run& run) : run_(run) {
  auto& g = run.use<Globals>();
  if (g.localeLanguage.empty()) g.localeLanguage = "en";
  if (g.localeLanguageAndCountry.empty()) g.localeLanguageAndCountry = "en-US";
  auto texts = run.runtime().files().loadTable("tamsel/translation/translations.json", platform::Folder::Resource);
  if (!texts) {
    run.use<Logger>().log(kTag, "WARNING: Could not retrieve translations");
  } else {
    const Json* cats = member(*texts, "categories");
    // Each part is taken only if it has the right shape; otherwise its empty default stays.
    // Entries of the language list that are not strings are skipped.
    if (cats && cats->is_object()) categories_ = *cats;
    if (const Json* langs = member(*texts, "supported_languages"); langs && langs->is_array())
      for (auto& l : *langs)
        if (l.is_string()) supported_.push_back(l.get<std::string>());
  }
  setCurrentLanguage();
}

bool Translation::isLanguageSupported(const std::optional<std::string>& language) const {
  // The empty optional is tested first, so *language is read only when there is one.
  if (!language || std::find(supported_.begin(), supported_.end(), *language) == supported_.end()) return false;
  for (auto& [name, keys] : categories_.items()) {
    if (!keys.is_object()) continue;
    // A single missing text rules out the whole language, so adding a key in English alone
    // switches the others back to "en".
    for (auto& [key, texts] : keys.items())
      if (!platform::truthy(member(texts, *language))) return false;
  }
  return true;
}

void Translation::setCurrentLanguage() {
  auto& g = run_.use<Globals>();
  if (!g.debugEnabled) {
    if (isLanguageSupported(g.localeLanguage)) {
      current_ = g.localeLanguage;
    } else {
      current_ = DEFAULT_LANGUAGE;
      g.localeLanguage = "en";
      g.localeLanguageAndCountry = "en-US";
    }
  } else {
    run_.use<Logger>().log(kTag, "DEBUG MODE: Setting current language to " + g.localeLanguage);
    // In debug mode the globals keep the requested locale even when the texts fall back: an
    // unsupported "xx" gives current_ "en" while localeLanguage stays "xx".
    current_ = isLanguageSupported(g.localeLanguage) ? g.localeLanguage : DEFAULT_LANGUAGE;
  }
  // The fonts follow the language really chosen, so this comes after both branches.
  run_.use<fonts::Fonts>().setLanguage(current_);
}

std::optional<std::string> Translation::translate(const std::optional<std::string>& category, const std::string& key) {
  auto& logger = run_.use<Logger>();
  logger.log(kTag, "translate", category, key, current_);
  if (!category) {
    logger.log(kTag, "translate error: category is missing");
    return std::nullopt;
  }
  const Json* cat = member(categories_, *category);
  // An unknown category returns before the "Did not find" line; only a missing key or text logs
  // that.
  if (!cat) return "";
  logger.log(kTag, "category ", *category, " text ", key);
  const Json* keyTexts = member(*cat, key);
  const Json* text = keyTexts ? member(*keyTexts, current_) : nullptr;
  // The bounds are inclusive, so three texts give an index from 0 to 2. An empty list must stay
  // out, as size() - 1 would wrap around.
  if (text && text->is_array() && !text->empty()) {
    std::uniform_int_distribution<std::size_t> pick(0, text->size() - 1);
    return platform::textOf((*text)[pick(run_.runtime().random())]);
  }
  // An empty list ends up here and counts as not found. truthy comes first so that a null text is
  // not dereferenced.
  if (!platform::truthy(text) || text->is_array()) {
    logger.log(kTag, "Did not find translation for ", *category, " / ", key);
    return "";
  }
  return platform::textOf(*text);
}

std::optional<std::string> translate(platform::Run& run, const std::optional<std::string>& category,
                                     const std::string& key) {
  return run.use<Translation>().translate(category, key);
}

}  // namespace tamsel::translation
