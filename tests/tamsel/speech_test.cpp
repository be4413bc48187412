// Texts spoken one after the other through the speech plug-in, on the silent back end.
#include "tamsel/speech.hpp"

#include <gtest/gtest.h>

#include "platform/audio/speech_service.hpp"
#include "support/test_run.hpp"

namespace {

using platform::Json;

// Drives tamsel::Speech from above and reads the sound log from below, so the tests can compare
// the queue with what was really started, ended or stopped.
struct SpeechRun {
  testing_support::RunFixture fx;
  tamsel::Speech& speech() { return fx.run().use<tamsel::Speech>(); }
  platform::audio::Speech& plugin() { return fx.rt().service<platform::audio::SpeechService>().speech(); }

  // init() must come before the clock moves, since the plug-in becomes ready as time advances. The
  // ASSERT leaves only this helper, not the test that called it.
  void start() {
    speech().init();
    fx.rt().advance(20);
    ASSERT_TRUE(speech().isReady());
  }
  // The ids of the texts started, in order.
  std::vector<std::string> spoken() {
    std::vector<std::string> out;
    for (const Json& e : fx.rt().log().of("sound"))
      if (e["what"] == "start") out.push_back(e["file"].get<std::string>());
    return out;
  }
  // "start one", "end one", "stop one", ... in order.
  std::vector<std::string> story() {
    std::vector<std::string> out;
    for (const Json& e : fx.rt().log().of("sound")) {
      std::string file = e["file"].get<std::string>();
      // The log names a text as speech "one". The word begins at index 8, after speech, a space
      // and a quote, and 12 characters less 9 leaves the 3 of one.
      out.push_back(e["what"].get<std::string>() + " " + file.substr(8, file.size() - 9));
    }
    return out;
  }
  // Looks at the queue as well as the plug-in, because a text may be waiting while none is being
  // spoken. The limit of 200 steps keeps a stuck queue from looping for ever, and the last step
  // lets late events arrive.
  void untilQuiet() {
    for (int i = 0; i < 200 && (plugin().isSpeaking() || !speech().queue().empty()); ++i) fx.rt().advance(100);
    fx.rt().advance(100);
  }
  int logged(const std::string& text) {
    int n = 0;
    for (const Json& e : fx.rt().log().of("console"))
      n += e["line"].get<std::string>().find(text) != std::string::npos;
    return n;
  }
};

std::vector<std::string> ids(std::initializer_list<const char*> words) {
  std::vector<std::string> out;
  for (const char* w : words) out.push_back(std::string("speech \"") + w + "\"");
  return out;
}

TEST(Speech, ATextAskedForBeforeThePluginIsReadyIsDropped) {
  SpeechRun r;
  // Nothing is kept for later: once the plug-in is ready the text is neither queued nor spoken.
  r.speech().speak("one");
  EXPECT_EQ(r.logged("Not ready to speak"), 1);
  r.start();
  r.untilQuiet();
  EXPECT_TRUE(r.spoken().empty());
  EXPECT_TRUE(r.speech().queue().empty());
  EXPECT_EQ(r.speech().currentLanguage(), "en-US");
  EXPECT_FALSE(r.speech().hasError());
}

TEST(Speech, AValueThatIsNotTextIsNotSpoken) {
  SpeechRun r;
  r.start();
  // The array holds a string but is not one itself, so it is refused like the number and the null.
  for (const Json& v : {Json(5), Json(), Json::array({"one"})}) r.speech().speak(v);
  EXPECT_EQ(r.logged("Can not speak something that is not a string"), 3);
  r.untilQuiet();
  EXPECT_TRUE(r.spoken().empty());
}

TEST(Speech, TextsAskedForWhileOneIsSpokenFollowInTurn) {
  SpeechRun r;
  r.start();
  r.speech().speak("one");
  r.speech().speak("two");
  r.speech().speak("three");
  // The first text starts within its speak() call, before any time has passed, while the other two
  // wait.
  EXPECT_EQ(r.spoken(), ids({"one"}));
  EXPECT_EQ(r.speech().queue(), (std::deque<std::string>{"two", "three"}));
  r.untilQuiet();
  EXPECT_EQ(r.story(), (std::vector<std::string>{"start one", "end one", "start two", "end two", "start three",
                                                 "end three"}));
}

TEST(Speech, CancelPreviousStopsTheTextEmptiesTheQueueAndSpeaksTheNewOne) {
  SpeechRun r;
  r.start();
  for (const char* w : {"one", "two", "three"}) r.speech().speak(w);
  r.speech().speak("four", true);
  // The new text goes straight to the plug-in, not into the emptied queue; two and three never
  // start.
  EXPECT_TRUE(r.speech().queue().empty());
  // These wait behind four in turn, even though the cut-short one completes first.
  r.speech().speak("five");
  r.speech().speak("six");
  r.untilQuiet();
  EXPECT_EQ(r.story(), (std::vector<std::string>{"start one", "stop one", "start four", "end four", "start five",
                                                 "end five", "start six", "end six"}));
}

TEST(Speech, StopSpeakingLeavesTheQueueSoItsNextTextFollows) {
  SpeechRun r;
  r.start();
  r.speech().speak("one");
  r.speech().speak("two");
  r.speech().stopSpeaking();
  // Stopping does not itself take the next text from the queue; that happens once time advances.
  EXPECT_EQ(r.speech().queue().size(), 1u);
  r.untilQuiet();
  EXPECT_EQ(r.story(), (std::vector<std::string>{"start one", "stop one", "start two", "end two"}));
}

}  // namespace
