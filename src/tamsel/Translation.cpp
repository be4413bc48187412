/*
 * Builds a table from number to {language: text} in the constructor and answers look-ups from it
 * afterwards. The language is settled first and published, then the data file is spread over fixed
 * numbers, then the two special entries are added, and the finished table is published last. Both
 * look-ups follow the same path: the requested or chosen language, then a warning and English,
 * then a fixed fallback. The free functions at the end forward to the run's own instance.
 */
#include "tamsel/Translation.hpp"

#include <algorithm>
#include <cctype>

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel {

using platform::Json;
using platform::member;

namespace {

constexpr const char* kTag = "Localization";
constexpr const char* kData = "tamsel/TranslationConfig.json";

// A block gives its keys consecutive numbers counted from first: the block starting at 20 has six
// keys and fills 20 to 25. A group may appear in several blocks, which leaves gaps such as 26, 74
// and 76 unassigned. Inserting a key in the middle would shift the numbers after it, and callers
// ask by number.
struct Numbered {
  int first;
  const char* group;
  std::vector<const char*> keys;
};

// Numbers 54 (the maker's web page) and 100 (the packs group) are filled apart.
const std::vector<Numbered> kNumbering = {
    {1, "rating", {"title", "text", "yes", "no", "later"}},
    {20, "toast", {"cancel", "fail", "notfound", "back", "config", "home"}},
    {27, "toast", {"backportrait", "savedToPhotos", "connection"}},
    {30, "gate", {"title"}},
    {31, "alphabet", {"characters"}},
    {32, "numbers", {"characters"}},
    {40, "promo", {"moregames", "advertisement"}},
    {50, "userConsent", {"header", "body", "agree", "learn"}},
    {55, "userConsent", {"datapolicy"}},
    {70, "settings", {"configuration", "music", "sound", "hcmode"}},
    {75, "settings", {"rate"}},
    {77, "settings", {"flip_delay", "manual", "seconds"}},
    {80, "errorMessage", {"header", "body", "button"}},
    {90, "dlc", {"downloadFailed", "downloading", "morePuzzles", "alertTitle", "alertText"}},
};

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Accepts a null entry, so callers can pass on a failed look-up unchecked; a value that is not
// text counts as absent.
std::optional<std::string> textIn(const Json* entry, const std::string& language) {
  const Json* text = entry ? member(*entry, language) : nullptr;
  if (!text || !text->is_string()) return std::nullopt;
  return text->get<std::string>();
}

}  // namespace

// Entries must be lower case with an underscore, since they are compared with the lower-cased
// device identifier.
const std::vector<std::string> Translation::SUPPORTED_LOCALES = {"en", "ja", "es", "ko", "de", "ru",
                                                                 "zh_tw", "fr", "pt", "ar", "it", "nl",
                                                                 "tr", "da", "cs", "zh_cn", "pl", "sv"};

Translation::Translation(platform::Run& run) : run_(run) {
  auto& logger = run.use<Logger>();
  auto& g = run.use<Globals>();
  auto& rt = run.runtime();

  Json identifier = rt.system().getPreference("locale", "identifier");
  std::string id = identifier.is_string() ? lower(identifier.get<std::string>()) : "";
  std::string prefix = id.substr(0, 2);
  for (const auto& locale : SUPPORTED_LOCALES) {
    // A two-letter locale matches on the first two letters, so "pt_BR" gives "pt". A longer one
    // must equal the whole identifier: "zh_TW" gives "zh_tw", while "zh_HK" matches neither
    // Chinese entry and leaves the default "en".
    if (prefix.size() == 2 && locale.compare(0, 2, prefix) == 0 && (locale.size() == 2 || locale == id)) {
      currentLocaleShort_ = locale;
      logger.debug("System", "Language: " + locale);
      break;
    }
  }
  g.currentLocaleShort = currentLocaleShort_;
  supportedAudioLocales_ = g.supportedAudioLocales;

  auto data = rt.files().loadTable(kData, platform::Folder::Resource);
  if (!data || !data->is_object()) {
    logger.warning(kTag, std::string("Could not read ") + kData + "; every text is empty");
    // An empty map lets the look-ups below run unchanged; they find no groups, and only the
    // entries added apart can appear.
    data = Json::object();
  }
  for (const auto& block : kNumbering) {
    const Json* group = member(*data, block.group);
    for (std::size_t i = 0; i < block.keys.size(); ++i) {
      const Json* entry = group ? member(*group, block.keys[i]) : nullptr;
      // The number comes from the key's place in the block, so a missing entry leaves a hole and
      // shifts nothing: without "yes", number 3 is unset and "no" is still 4.
      if (entry && entry->is_object()) strings_[block.first + static_cast<int>(i)] = *entry;
    }
  }
  // The maker's web page is a setting, not a built-in address; it reads the same in every language.
  if (const Json* site = member(rt.settings(), "makerWebsite"); site && site->is_string()) {
    Json entry = Json::object();
    for (const auto& locale : SUPPORTED_LOCALES) entry[locale] = *site;
    strings_[54] = entry;
  }
  if (const Json* packs = member(*data, "packs"); packs && packs->is_object()) packs_ = *packs;
  // This entry is one level deeper than the others, {pack: {language: text}}, so its names are
  // read through getStringFromPackage. It is set even when there are no packs.
  strings_[100] = packs_;

  g.strings = strings_;
}

std::string Translation::getString(int index, const std::optional<std::string>& language) {
  auto it = strings_.find(index);
  const Json* entry = it == strings_.end() ? nullptr : &it->second;
  // If "fr" is asked for and the entry holds only English, this finds nothing, the warning is
  // logged and the English text is returned. An unknown number takes the same path with a null
  // entry and ends in empty text.
  if (auto text = textIn(entry, language.value_or(currentLocaleShort_))) return *text;
  run_.use<Logger>().warning(kTag, "Warning: Translation not found at index: " + std::to_string(index));
  return textIn(entry, "en").value_or("");
}

std::string Translation::getStringFromPackage(const std::string& pack, const std::optional<std::string>& language) {
  const Json* names = member(packs_, pack);
  auto& logger = run_.use<Logger>();
  if (!names) {
    logger.warning(kTag, "Package name not found!");
    return "???";
  }
  if (auto text = textIn(names, language.value_or(currentLocaleShort_))) return *text;
  logger.warning(kTag, "Warning: Translation not found for pack: " + pack);
  return textIn(names, "en").value_or(pack);
}

std::string Translation::getDefaultAudioLocale() const {
  if (!supportedAudioLocales_.is_array()) return "en";
  // The locale is wrapped as a JSON value so that it compares with the list's elements. The list
  // is the one taken over in the constructor, so later changes to the global are not seen here.
  bool held = std::find(supportedAudioLocales_.begin(), supportedAudioLocales_.end(), Json(currentLocaleShort_)) !=
              supportedAudioLocales_.end();
  return held ? currentLocaleShort_ : "en";
}

std::string getString(platform::Run& run, int index, const std::optional<std::string>& language) {
  return run.use<Translation>().getString(index, language);
}

std::string getStringFromPackage(platform::Run& run, const std::string& pack, const std::optional<std::string>& language) {
  return run.use<Translation>().getStringFromPackage(pack, language);
}

}  // namespace tamsel
