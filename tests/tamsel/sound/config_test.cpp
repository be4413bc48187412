// The sound configuration: init, the locale reduction by recorded voices, the configured
// effects and the random pick.
#include <set>

#include "platform/audio/sound_file.hpp"
#include "sound_run.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"

namespace {

using namespace sound_test;

TEST(SoundConfig, InitWithoutAConfigurationStops) {
  // Null, a string and an array have in common that they are not objects, and init must reject all
  // three with the same message.
  for (const Json& config : {Json(), Json("sound"), Json::array()}) {
    // The flag keeps the fixture from calling init itself, so the call below is the first one.
    SoundRun r(false);
    try {
      r.sound().init(config);
      // Reached only when init returns normally, which would otherwise let the test pass
      // unnoticed.
      ADD_FAILURE() << "no assertion for " << config.dump();
    } catch (const tamsel::AssertionError& e) {
      EXPECT_STREQ(e.what(), "sound config file is missing. Bailing out.");
    }
  }
}

TEST(SoundConfig, RecordedVoiceLanguagesDecideTheLocale) {
  struct Row {
    const char* name;
    Json settings;  // null: no settings section
    std::string language, languageAndCountry;
    std::string wantLanguage, wantLanguageAndCountry;
  };
  const Json enSv = {{"recordedVoiceLanguages", {"en", "sv"}}};
  // The rows separate two cases. Without a settings section the locale stays as it was. With a
  // section but no usable list, no language counts as recorded, so even "sv" falls back to "en"
  // and "en-US".
  const std::vector<Row> rows = {
      {"language without recorded voices", enSv, "de", "de-DE", "en", "en-US"},
      {"language with recorded voices", enSv, "sv", "sv-SE", "sv", "sv-SE"},
      {"no settings section", Json(), "de", "de-DE", "de", "de-DE"},
      {"settings without a list", Json::object(), "sv", "sv-SE", "en", "en-US"},
      {"a list that is not a list", Json{{"recordedVoiceLanguages", "sv"}}, "sv", "sv-SE", "en", "en-US"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SoundRun r(false);
    auto& g = r.run().use<tamsel::Globals>();
    // The locale has to be in place before init, which reads these two globals and overwrites them
    // when the language has no recorded voices.
    g.localeLanguage = row.language;
    g.localeLanguageAndCountry = row.languageAndCountry;
    Json config = r.gameConfig();
    // Erasing the key differs from storing null under it: this row is about a configuration that
    // has no settings section at all.
    if (row.settings.is_null()) config.erase("settings");
    else config["settings"] = row.settings;
    r.sound().init(config, Json{{"music", true}, {"sound", true}});
    EXPECT_EQ(g.localeLanguage, row.wantLanguage);
    EXPECT_EQ(g.localeLanguageAndCountry, row.wantLanguageAndCountry);
  }
}

TEST(SoundConfig, HasRecordedVoiceForLanguageLooksInTheList) {
  SoundRun r(false);
  Json config = r.gameConfig();
  config["settings"] = {{"recordedVoiceLanguages", {"en", "sv"}}};
  r.sound().init(config);
  EXPECT_TRUE(r.sound().hasRecordedVoiceForLanguage("sv"));
  EXPECT_TRUE(r.sound().hasRecordedVoiceForLanguage("en"));
  EXPECT_FALSE(r.sound().hasRecordedVoiceForLanguage("de"));
  EXPECT_FALSE(r.sound().hasRecordedVoiceForLanguage(""));
  // An absent language is answered with false, like the empty one, so callers may pass on an
  // optional without checking it.
  EXPECT_FALSE(r.sound().hasRecordedVoiceForLanguage(std::nullopt));
  EXPECT_EQ(r.logged("hasRecordedVoiceForLanguage sv"), 1);
}

TEST(SoundConfig, EveryEffectTheGameAsksForLoadsWithItsRealLength) {
  // Written out by hand rather than taken from the configuration, so an effect that disappears
  // from the configuration fails here.
  const std::vector<std::pair<std::string, std::string>> asked = {
      {"clicks", "click"},  {"clicks", "error"},       {"clicks", "select"},         {"clicks", "back"},
      {"effects", "swish"}, {"memory", "match"},       {"memory", "not_match"},      {"memory", "badge"},
      {"memory", "complete"}, {"memory", "star_achieved1"}, {"memory", "star_achieved2"}, {"memory", "star_achieved3"}};
  SoundRun r;
  for (const auto& [category, name] : asked) {
    SCOPED_TRACE(category + " " + name);
    // The duration is known only after a load, so an absent value means "not loaded yet" and not a
    // length of zero.
    EXPECT_EQ(r.sound().getDuration(category, name), std::nullopt) << "nothing is preloaded";
    r.sound().loadSound(category, name);
    // The file is read and measured independently of the module, which gives the expected length
    // without relying on the value under test.
    auto bytes = r.rt().files().read("assets/sounds/" + r.sound().sfx()[category][name].get<std::string>(),
                                     Folder::Resource);
    ASSERT_TRUE(bytes);
    auto length = platform::audio::soundDurationMs(*bytes);
    ASSERT_TRUE(length);
    ASSERT_TRUE(r.sound().getDuration(category, name));
    EXPECT_DOUBLE_EQ(*r.sound().getDuration(category, name), *length);
    // A lower bound, so that a file with next to no sound in it does not pass merely because both
    // measurements agree.
    EXPECT_GT(*length, 20.0);
  }
  EXPECT_EQ(r.logged("not found"), 0);
}

TEST(SoundConfig, LoadSoundCategoryLoadsEachEffectOfIt) {
  SoundRun r;
  r.sound().loadSoundCategory("memory");
  for (const auto& [name, file] : r.sound().sfx()["memory"].items())
    EXPECT_TRUE(r.sound().getDuration("memory", name)) << name;
  // Loading one category must leave the effects of the others unloaded.
  EXPECT_FALSE(r.sound().getDuration("clicks", "click"));
  r.sound().loadSoundCategory("nosuch");
  // This key does exist in the sfx block, but it holds a path and not a group of effects, so it is
  // reported like an unknown category. Hence two warnings.
  r.sound().loadSoundCategory("baseDir");
  EXPECT_EQ(r.logged("WARNING: SOUNDMODULE: CANT FIND SOUND CATEGORY"), 2);
}

TEST(SoundConfig, BeforeInitNoConfiguredEffectIsFound) {
  SoundRun r(false);
  EXPECT_FALSE(r.sound().loadAndPlaySound("clicks", "click", false, r.record()));
  // Even before init a request that finds nothing calls back once, so a caller never waits in
  // vain.
  EXPECT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.logged("Sound clicks -> click not found. Bailing out."), 1);
  EXPECT_FALSE(r.sound().isMusicAvailable());
}

TEST(SoundConfig, NoNameOrRandomPicksAnEffectOfTheCategoryAnewEachTime) {
  SoundRun r;
  std::set<std::string> clicks;
  for (const auto& [name, file] : r.sound().sfx()["clicks"].items()) clicks.insert("assets/sounds/" + file.get<std::string>());
  // Every pick at one instant: a generator seeded anew from the clock would give one name.
  for (int i = 0; i < 20; ++i) {
    // Leaving the name out and passing "random" must mean the same, so both forms run in every
    // round and give 40 starts together.
    ASSERT_TRUE(r.sound().loadAndPlaySound("clicks", std::nullopt, true));
    ASSERT_TRUE(r.sound().loadAndPlaySound("clicks", "random", true));
  }
  std::set<std::string> heard;
  for (const auto& file : r.started()) {
    EXPECT_TRUE(clicks.count(file)) << file;
    heard.insert(file);
  }
  EXPECT_EQ(r.started().size(), 40u);
  // The category has at least four effects. If they are picked evenly, 40 picks that reach fewer
  // than three of them are so unlikely that this check does not fail by chance.
  EXPECT_GE(heard.size(), 3u);

  // A second init replaces the configured effects. With an empty category there is nothing to pick
  // from, and the log shows the name as "random" although none was passed.
  r.sound().init(Json{{"sfx", {{"baseDir", "assets/sounds/"}, {"empty", Json::object()}}}});
  EXPECT_FALSE(r.sound().loadAndPlaySound("empty", std::nullopt, false, r.record()));
  EXPECT_EQ(r.logged("Sound empty -> random not found. Bailing out."), 1);
  // The 40 earlier plays had no callback, so the single event belongs to the failed request.
  EXPECT_EQ(r.events.size(), 1u);
}

}  // namespace
