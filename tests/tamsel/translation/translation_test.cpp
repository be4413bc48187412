/*
 * Runs the translation module against small text files written to a temporary directory and then
 * against the game's own texts. The device profile and the environment decide which language is
 * asked for; the tests follow that choice into the current language, the locale globals and the
 * printed messages. Lookups are checked for their three kinds of answer: a text, an empty string
 * or no value.
 */
#include "tamsel/translation/translation.hpp"

#include <gtest/gtest.h>

#include <set>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"

using platform::Json;
using tamsel::translation::Translation;
using testing_support::printed;
using testing_support::RunFixture;
using testing_support::RunOptions;

namespace {

// Swedish has every entry, and an empty string counts as one; German is absent from more/games,
// and French is there but not listed as supported.
const char* kTexts = R"({
  "supported_languages": ["en", "de", "sv"],
  "categories": {
    "menu": {"play": {"en": "Play", "de": "Spielen", "sv": "Spela"},
             "quiet": {"en": "", "de": "", "sv": ""}},
    "more": {"games": {"en": "More", "sv": "Mer", "fr": "Plus"}}
  }
})";

// A run over its own resources holding only the texts.
struct TextsRun {
  // Declared before the run so that it is destroyed after it: the files outlive whatever reads
  // them.
  testing_support::TempDir resources;
  std::unique_ptr<RunFixture> fx;
  TextsRun(const std::optional<std::string>& texts, const std::string& environment, const std::string& language,
           const std::string& country = "") {
    if (texts) testing_support::writeText(resources.path() + "/tamsel/translation/translations.json", *texts);
    RunOptions o;
    o.resourceDir = resources.path();
    o.environment = environment;
    fx = std::make_unique<RunFixture>(o);
    // The profile has to be filled before tr() first asks for the module, because the language
    // choice depends on it.
    fx->rt().system().profile().language = language;
    fx->rt().system().profile().country = country;
  }
  Translation& tr() { return fx->run().use<Translation>(); }
  tamsel::Globals& g() { return fx->run().use<tamsel::Globals>(); }
};

}  // namespace

TEST(Translation, TheDeviceLanguageIsChosenOnlyWhenEveryTextHasIt) {
  struct Case {
    std::optional<std::string> texts;
    std::string environment, language, country;
    // The text language and the locale can differ: with a Swedish text of false the simulator
    // falls back to en for texts, while the locale stays sv-SE.
    std::string chosen, locale, localeAndCountry;
  } cases[] = {
      {kTexts, "device", "sv", "SE", "sv", "sv", "sv-SE"},
      {kTexts, "device", "de", "DE", "en", "en", "en-US"},  // "more/games" lacks German
      {kTexts, "device", "fr", "FR", "en", "en", "en-US"},  // not listed, though one key has it
      {kTexts, "device", "", "", "en", "en", "en-US"},
      {kTexts, "simulator", "de", "DE", "sv", "sv", "sv-SE"},
      {R"({"supported_languages": ["en", "sv"], "categories": {"a": {"b": {"en": "x", "sv": false}}}})", "simulator",
       "de", "", "en", "sv", "sv-SE"},
      {R"({"supported_languages": ["en", "de"]})", "device", "de", "AT", "de", "de", "de-AT"},
      {std::nullopt, "device", "de", "AT", "en", "en", "en-US"},
  };
  for (auto& c : cases) {
    TextsRun r(c.texts, c.environment, c.language, c.country);
    std::string what = c.texts.value_or("(no file)").substr(0, 40) + " " + c.environment + " " + c.language;
    // tr() is called first so that the module has made its choice before the globals and the
    // printed lines are read.
    EXPECT_EQ(r.tr().currentLanguage(), c.chosen) << what;
    EXPECT_EQ(r.g().localeLanguage, c.locale) << what;
    EXPECT_EQ(r.g().localeLanguageAndCountry, c.localeAndCountry) << what;
    EXPECT_EQ(printed(r.fx->rt(), "DEBUG MODE: Setting current language to sv"), c.environment == "simulator") << what;
    EXPECT_EQ(printed(r.fx->rt(), "WARNING: Could not retrieve translations"), !c.texts) << what;
  }
}

TEST(Translation, LookupsAnswerTextsEmptyTextsOrNothing) {
  TextsRun r(R"({"supported_languages": ["en"], "categories": {"c": {
      "k": {"en": "Hello"}, "empty": {"en": ""}, "off": {"en": false}, "three": {"en": ["one", "two", "three"]},
      "none": {"en": []}, "other": {"de": "Hallo"}}}})",
             "device", "en");
  auto& tr = r.tr();
  auto& rt = r.fx->rt();
  EXPECT_EQ(tr.translate("c", "k"), "Hello");
  // A missing category gives no value, an unknown one an empty string without a message, and an
  // unknown key an empty string with one.
  EXPECT_EQ(tr.translate(std::nullopt, "k"), std::nullopt);
  EXPECT_TRUE(printed(rt, "translate error: category is missing"));
  EXPECT_EQ(tr.translate("nope", "k"), "");
  EXPECT_FALSE(printed(rt, "Did not find translation for "));
  EXPECT_EQ(tr.translate("c", "empty"), "");
  EXPECT_FALSE(printed(rt, "Did not find translation for "));
  for (const char* key : {"missing", "off", "none", "other"}) {
    EXPECT_EQ(tr.translate("c", key), "") << key;
    EXPECT_TRUE(printed(rt, std::string("Did not find translation for  c  /  ") + key + " ")) << key;
  }
  std::set<std::string> seen;
  // A list answers with one of its entries, and the draws must reach all three. With even,
  // independent picks, the chance that 60 draws miss one is below 3 x (2/3)^60, under one in ten
  // billion.
  for (int i = 0; i < 60; ++i) seen.insert(*tr.translate("c", "three"));
  EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "three"}));
  EXPECT_EQ(tamsel::translation::translate(r.fx->run(), "c", "k"), "Hello");
}

TEST(Translation, TheGamesTextsAreCompleteInEverySupportedLanguage) {
  RunFixture fx;  // the simulator runs in Swedish
  auto& tr = fx.run().use<Translation>();
  ASSERT_EQ(tr.supportedLanguages(), (std::vector<std::string>{"en", "sv", "de"}));
  for (auto& language : tr.supportedLanguages()) EXPECT_TRUE(tr.isLanguageSupported(language)) << language;
  EXPECT_FALSE(tr.isLanguageSupported(std::nullopt));
  EXPECT_EQ(tr.currentLanguage(), "sv");
  // Every text the game asks for.
  struct Use {
    const char* category;
    const char* key;
  } uses[] = {{"more_games", "more_games"}};
  // All rows share the one expected text, so a further row needs an expected value of its own.
  for (auto& u : uses) EXPECT_EQ(tr.translate(u.category, u.key), "Fler spel");

  struct Device {
    std::string language, text;
  } devices[] = {{"de", "Mehr Spiele"}, {"en", "More games"}, {"fr", "More games"}};
  for (auto& d : devices) {
    RunOptions o;
    // Outside the simulator the profile's language is used; French is not supported, so it gets
    // the English text.
    o.environment = "device";
    RunFixture dev(o);
    dev.rt().system().profile().language = d.language;
    EXPECT_EQ(tamsel::translation::translate(dev.run(), "more_games", "more_games"), d.text) << d.language;
  }
}
