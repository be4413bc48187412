// The older numbered string table and its choice of language.
#include "tamsel/Translation.hpp"

#include <gtest/gtest.h>

#include "support/test_run.hpp"
#include "tamsel/globals.hpp"

namespace {

using platform::Json;
using tamsel::Translation;

// A run whose device reports the locale language_country.
struct TableRun {
  testing_support::RunFixture fx;
  explicit TableRun(const std::string& language = "en", const std::string& country = "US", Json settings = Json::object())
      : fx(options(std::move(settings))) {
    // The locale is written after the fixture is built but before any test calls table(), so the
    // choice of language sees these values and not the simulator's defaults.
    fx.rt().system().profile().language = language;
    fx.rt().system().profile().country = country;
  }
  static testing_support::RunOptions options(Json settings) {
    testing_support::RunOptions o;
    o.settings = std::move(settings);
    return o;
  }
  Translation& table() { return fx.run().use<Translation>(); }
  // Counts matching console lines and does not just look for one, so tests can tell a single
  // warning from repeated ones. Each comparison adds 0 or 1.
  int logged(const std::string& text) {
    int n = 0;
    for (const Json& e : fx.rt().log().of("console")) n += e["line"].get<std::string>().find(text) != std::string::npos;
    return n;
  }
};

TEST(LegacyTranslation, ChoosesTheLanguageFromTheLocaleIdentifier) {
  struct Row {
    std::string language, country, chosen;
  };
  // Chinese needs the country: TW and CN have their own tables, while HK falls to English. The
  // code nb is not mapped to the table's no and gives English too. Case does not matter, as DE
  // with at gives de, and an empty locale gives English.
  const std::vector<Row> rows = {{"pt", "BR", "pt"}, {"zh", "TW", "zh_tw"}, {"zh", "CN", "zh_cn"},
                                 {"zh", "HK", "en"}, {"sv", "SE", "sv"},    {"ko", "KR", "ko"},
                                 {"nb", "NO", "en"}, {"DE", "at", "de"},    {"", "", "en"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language + "_" + row.country);
    // Each row gets its own run, so the language chosen for one locale cannot carry over to the
    // next.
    TableRun r(row.language, row.country);
    EXPECT_EQ(r.table().currentLocaleShort(), row.chosen);
    // The choice is also published in the globals, and both places must agree.
    EXPECT_EQ(r.fx.run().use<tamsel::Globals>().currentLocaleShort, row.chosen);
  }
}

TEST(LegacyTranslation, NumberedTextsInTheChosenOrAGivenLanguage) {
  TableRun r("sv", "SE");
  EXPECT_EQ(r.table().getString(1), "Betygsätt spelet");
  // An explicit language overrides the chosen one for this call only; the free function two lines
  // on still answers in Swedish.
  EXPECT_EQ(r.table().getString(1, "de"), "Bewerte dieses Spiel");
  EXPECT_EQ(tamsel::getString(r.fx.run(), 71), "Musik");
  EXPECT_EQ(r.table().getString(72, "en"), "Sound");
  EXPECT_EQ(r.table().getString(25, "en"), "Press again to go to the start");
  EXPECT_EQ(r.table().getString(27, "en"), "Turn the device upright to go back");
  EXPECT_EQ(r.table().getString(55, "en"), "Privacy policy");
  EXPECT_EQ(r.table().getString(79, "en"), "seconds");
  EXPECT_EQ(r.table().getString(94, "en"), "Download more pictures? This needs an internet connection.");
  // The alphabet is itself a translated entry, so Swedish adds its three extra letters at the end.
  EXPECT_EQ(r.table().getString(31), "ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ");
  EXPECT_EQ(r.fx.run().use<tamsel::Globals>().strings.at(72)["sv"], Json("Ljud"));
  // None of the lookups above may have used the fallback, which would have logged this text.
  EXPECT_EQ(r.logged("Translation not found"), 0);
}

TEST(LegacyTranslation, AMissingLanguageFallsBackToEnglishAndAMissingNumberToNothing) {
  // Korean is accepted as the chosen language although the numbered texts have no Korean column,
  // which makes it a handy case for the fallback.
  TableRun r("ko", "KR");
  EXPECT_EQ(r.table().getString(71), "Music");
  EXPECT_EQ(r.logged("Warning: Translation not found at index: 71"), 1);
  // A number missing altogether gives an empty string and its own warning, never a null or an
  // exception.
  EXPECT_EQ(r.table().getString(26), "");
  EXPECT_EQ(r.table().getString(54), "") << "no maker's web page without the setting";
  EXPECT_EQ(r.logged("Warning: Translation not found at index: 26"), 1);
}

TEST(LegacyTranslation, TheMakersWebPageComesFromTheSettings) {
  // With this setting, entry 54 holds the address whatever the language; without it the same
  // lookup gives an empty string.
  TableRun r("ja", "JP", {{"makerWebsite", "https://maker.example"}});
  EXPECT_EQ(r.table().getString(54), "https://maker.example");
}

TEST(LegacyTranslation, PackNames) {
  TableRun r("sv", "SE");
  EXPECT_EQ(r.table().getStringFromPackage("pellomar_base"), "Första bilderna");
  // The pack exists but has no Korean name, so English is used with a warning. An unknown pack is
  // a different case and gives question marks.
  EXPECT_EQ(tamsel::getStringFromPackage(r.fx.run(), "pellomar_base", "ko"), "First pictures");
  EXPECT_EQ(r.logged("Warning: Translation not found for pack: pellomar_base"), 1);
  EXPECT_EQ(r.table().getStringFromPackage("someone_elses_pack"), "???");
  EXPECT_EQ(r.logged("Package name not found!"), 1);
}

TEST(LegacyTranslation, DefaultAudioLocaleIsTheChosenLanguageWhenItHasAudio) {
  struct Row {
    Json audio;
    std::string language, want;
  };
  // With no list the answer is English. With en and sv listed, Swedish wins for a Swedish player;
  // with en alone it does not. In the last row German is not listed and the answer is still
  // English, although the list holds only sv.
  const std::vector<Row> rows = {{Json(), "sv", "en"}, {Json{"en", "sv"}, "sv", "sv"}, {Json{"en"}, "sv", "en"},
                                 {Json{"sv"}, "de", "en"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.audio.dump() + " " + row.language);
    TableRun r(row.language, "XX");
    // The null row leaves the global untouched, so it tests the state of a game that never set a
    // list.
    if (!row.audio.is_null()) r.fx.run().use<tamsel::Globals>().supportedAudioLocales = row.audio;
    EXPECT_EQ(r.table().getDefaultAudioLocale(), row.want);
    EXPECT_EQ(r.table().supportedAudioLocales(), row.audio);
  }
}

TEST(LegacyTranslation, EveryNumberedTextExistsInEveryLanguageOfTheData) {
  // Korean is left out on purpose of this list: it can be chosen but has no texts, as the fallback
  // test shows.
  const std::vector<std::string> languages = {"en", "ja", "es", "no", "de", "ru", "zh_tw", "fr", "pt",
                                              "it", "nl", "tr", "da", "cs", "zh_cn", "pl", "sv"};
  TableRun r;
  std::vector<int> numbers;
  for (const auto& [number, entry] : r.table().strings()) {
    numbers.push_back(number);
    // Entry 100 is exempt from the check on languages, but its number was already collected above
    // and is still expected below.
    if (number == 100) continue;
    for (const auto& language : languages) {
      // The member lookup may give a null pointer, so the pointer is tested before the type and
      // the text. A failure prints the number and the language.
      const Json* text = platform::member(entry, language);
      EXPECT_TRUE(text && text->is_string() && !text->get<std::string>().empty()) << number << " " << language;
    }
  }
  // Compared as a sequence, so the table must be walked in ascending order. The gaps count too: 26
  // does not exist, and 54 is absent because this run has no web page setting.
  const std::vector<int> expected = {1,  2,  3,  4,  5,  20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 40, 41, 50, 51,
                                     52, 53, 55, 70, 71, 72, 73, 75, 77, 78, 79, 80, 81, 82, 90, 91, 92, 93, 94, 100};
  EXPECT_EQ(numbers, expected);
}

}  // namespace
