// One text at a time in the device's language, wanted only where no recorded voices exist.
#include "tamsel/sound/tts.hpp"

#include <gtest/gtest.h>

#include "platform/audio/speech_service.hpp"
#include "support/test_run.hpp"

namespace {

using platform::Json;
using platform::audio::SpeechEvent;
using tamsel::sound::TTS;

// Bundles one run with the completion events it collects. The callback made by record() keeps a
// pointer to this object, so a TtsRun must stay alive and in place while a text is pending.
struct TtsRun {
  testing_support::RunFixture fx;
  std::vector<SpeechEvent> done;
  // The environment has to be known before the fixture exists, so options() is static and runs
  // while fx is being built.
  explicit TtsRun(const std::string& environment = "device") : fx(options(environment)) {}
  static testing_support::RunOptions options(const std::string& environment) {
    testing_support::RunOptions o;
    o.environment = environment;
    return o;
  }
  TTS& tts() { return fx.run().use<TTS>(); }
  platform::audio::Speech& plugin() { return fx.rt().service<platform::audio::SpeechService>().speech(); }
  tamsel::sound::SpeechCallback record() {
    return [this](const SpeechEvent& e) { done.push_back(e); };
  }
  // Counts whatever the sound log holds, not just starts, so zero means that nothing at all was
  // logged there.
  std::size_t starts() { return fx.rt().log().of("sound").size(); }
};

TEST(TTS, InitWantsSpeechOnlyWhereNoRecordedVoiceExistsAndAlwaysInTheSimulator) {
  struct Row {
    const char* name;
    std::string environment;
    Json config;
    bool enabled;
  };
  // Used in two rows: en-US is the device's own language, so a device leaves speech off, while the
  // simulator turns it on from the same configuration.
  const Json recordedHere = {{"enableTTS", true}, {"recordedVoiceLanguages", {"en-US"}}};
  const std::vector<Row> rows = {
      {"recorded voices in the device's language", "device", recordedHere, false},
      {"none in the device's language", "device", {{"enableTTS", true}, {"recordedVoiceLanguages", {"sv-SE"}}}, true},
      {"no list", "device", {{"enableTTS", true}}, true},
      {"a list that is not a list", "device", {{"enableTTS", true}, {"recordedVoiceLanguages", "sv-SE"}}, true},
      {"switched off", "device", {{"enableTTS", false}}, false},
      {"a true value that is not true", "device", {{"enableTTS", 1}}, false},
      {"no configuration", "device", Json(), false},
      {"the simulator", "simulator", recordedHere, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new run per row, so a plug-in started for one row cannot make the next one look ready.
    TtsRun r(row.environment);
    r.tts().init(row.config);
    r.fx.rt().advance(20);
    EXPECT_EQ(r.tts().isEnabled(), row.enabled);
    EXPECT_EQ(r.plugin().isReady(), row.enabled) << "the plug-in is started only when speech is wanted";
  }
}

TEST(TTS, TheSimulatorPresetsItsLanguagesUntilThePluginReports) {
  TtsRun r("simulator");
  r.tts().init();
  EXPECT_EQ(r.tts().getCurrentLanguage(), "sv-SE");
  EXPECT_EQ(r.tts().languagesAndVoices().languages.size(), 10u);
  // sv-SV is in the preset list but not in the plug-in's, so it shows which list is answering
  // before and after time moves on.
  EXPECT_TRUE(r.tts().isLanguageSupported("sv-SV"));
  r.fx.rt().advance(20);
  EXPECT_FALSE(r.tts().isLanguageSupported("sv-SV")) << "replaced by what the plug-in offers";
  EXPECT_TRUE(r.tts().isLanguageSupported("en-US"));
  EXPECT_TRUE(r.tts().isLanguageSupported("sv"));
}

TEST(TTS, IsLanguageSupportedAsksThePluginOnlyWhileEnabled) {
  TtsRun off;
  off.tts().init({{"enableTTS", false}});
  EXPECT_FALSE(off.tts().isLanguageSupported("en-US"));

  TtsRun on;
  on.tts().init({{"enableTTS", true}});
  on.fx.rt().advance(20);
  EXPECT_EQ(on.tts().getCurrentLanguage(), "en-US");
  EXPECT_TRUE(on.tts().isLanguageSupported());
  EXPECT_TRUE(on.tts().isLanguageSupported("de"));
  EXPECT_FALSE(on.tts().isLanguageSupported("xx-YY"));
}

TEST(TTS, AnEmptyTextCompletesAtOnceAndNothingIsSpoken) {
  TtsRun r;
  r.tts().init({{"enableTTS", true}});
  r.fx.rt().advance(20);
  EXPECT_TRUE(r.tts().speak("", r.record()));
  EXPECT_TRUE(r.tts().speak(std::nullopt, r.record()));
  // Without a callback the call still succeeds but records nothing, which is why three calls leave
  // two events.
  EXPECT_TRUE(r.tts().speak(std::nullopt));
  ASSERT_EQ(r.done.size(), 2u) << "at once, once per call";
  EXPECT_TRUE(r.done[0].completed);
  r.fx.rt().advance(500);
  EXPECT_EQ(r.done.size(), 2u);
  EXPECT_EQ(r.starts(), 0u);
}

TEST(TTS, ATextIsSpokenToItsEndOrHandedOnEvenWhileDisabled) {
  TtsRun on;
  on.tts().init({{"enableTTS", true}});
  on.fx.rt().advance(20);
  EXPECT_TRUE(on.tts().speak("hello there", on.record()));
  // The text has only been handed over here; its completion comes as time advances.
  EXPECT_TRUE(on.done.empty());
  on.fx.rt().advance(5000);
  ASSERT_EQ(on.done.size(), 1u);
  EXPECT_TRUE(on.done[0].completed);
  EXPECT_EQ(on.done[0].id, "hello there");

  TtsRun off;
  // With no configuration a device leaves speech disabled, yet speak() still answers true: the
  // failure arrives later through the callback, with completed false and an error text.
  off.tts().init();
  EXPECT_TRUE(off.tts().speak("hello", off.record()));
  off.fx.rt().advance(20);
  ASSERT_EQ(off.done.size(), 1u);
  EXPECT_FALSE(off.done[0].completed) << "the plug-in was never started";
  EXPECT_FALSE(off.done[0].error.empty());
}

TEST(TTS, StopSpeakingEndsTheText) {
  TtsRun r;
  r.tts().init({{"enableTTS", true}});
  r.fx.rt().advance(20);
  r.tts().speak("a longer sentence to be cut short", r.record());
  // The cut-short text still answers its callback, once, with completed false, so a caller waiting
  // for the end hears of it.
  r.tts().stopSpeaking();
  r.fx.rt().advance(20);
  ASSERT_EQ(r.done.size(), 1u);
  EXPECT_FALSE(r.done[0].completed);
  r.tts().destroy();
  r.tts().cancelTimer();  // nothing pending: nothing happens
}

}  // namespace
