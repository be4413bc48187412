/*
 * Checks speech synthesis played through the audio service, with a silent back end and a clock
 * that moves only when a test changes it. The events travel one way: a call to init, speak or stop
 * leaves its report waiting, and the next audio.poll hands it to the callback. That is why the
 * tests check that nothing has arrived before they poll. The fixture gathers completions in one
 * list and the audio observer's notes in another, and start() must run before speaking can
 * succeed.
 */
#include "platform/audio/speech.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio_fixtures.hpp"

using namespace platform;
using namespace platform::audio;

namespace {

// Speech over the silent back end: the real synthesised length, on a clock moved by hand.
class SpeechTest : public ::testing::Test {
 protected:
  // These members are built in the order written and destroyed in reverse: files needs the
  // folders, audio needs files and the clock, and speech needs audio. Moving one up would hand its
  // user an object that is not built yet.
  audio_test::TempFolders dirs;
  Files files{dirs.res(), dirs.data()};
  double clock = 0;
  std::vector<SpeechEvent> done;
  std::vector<std::string> seen;
  Audio audio{files, makeSilentBackend(), [this] { return clock; }};
  Speech speech{audio};

  void SetUp() override {
    audio.setObserver([this](const std::string& what, const std::string&, int ch) {
      seen.push_back(what + " " + std::to_string(ch));
    });
  }

  // The callback holds a reference to the local reports, so the poll that delivers the event has
  // to happen before this returns. A failed ASSERT in here leaves only start(), and the calling
  // test goes on.
  void start() {
    std::vector<SpeechInitEvent> reports;
    speech.init([&](const SpeechInitEvent& e) { reports.push_back(e); });
    EXPECT_TRUE(reports.empty()) << "the report arrives as an event";
    audio.poll(clock);
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_FALSE(reports[0].isError) << reports[0].errorMessage;
    EXPECT_EQ(reports[0].defaultEngine, "espeak-ng");
    EXPECT_EQ(reports[0].engines, std::vector<std::string>{"espeak-ng"});
  }

  SpeechOptions options(const std::string& id, double rate = 1.0) {
    SpeechOptions o;
    o.language = "en-US";
    o.rate = rate;
    o.id = id;
    o.onComplete = [this](const SpeechEvent& e) { done.push_back(e); };
    return o;
  }

  // Moves the clock in 10 ms frames until an utterance completes; answers the time it took.
  double runUntilDone(double limitMs = 20000) {
    // The time is counted in whole frames, so it is up to 10 ms more than the real length. If
    // nothing completes, the answer is at least limitMs, and the default of 20000 then fails the
    // callers' upper bounds.
    double began = clock;
    std::size_t before = done.size();
    while (done.size() == before && clock - began < limitMs) {
      clock += 10;
      audio.poll(clock);
    }
    return clock - began;
  }
};

TEST_F(SpeechTest, OffersTheEnginesLanguagesAndVoices) {
  start();
  EXPECT_TRUE(speech.isReady());
  auto offer = speech.getLanguagesAndVoices();
  for (const char* code : {"en-US", "en-GB", "sv", "de"})
    EXPECT_TRUE(std::count(offer.languages.begin(), offer.languages.end(), code)) << code;
  EXPECT_TRUE(std::is_sorted(offer.languages.begin(), offer.languages.end()));
  EXPECT_GE(offer.voices.size(), offer.languages.size() / 2);
  auto sv = std::find_if(offer.voices.begin(), offer.voices.end(), [](const SpeechVoice& v) { return v.language == "sv"; });
  ASSERT_NE(sv, offer.voices.end());
  EXPECT_FALSE(sv->name.empty());
}

TEST_F(SpeechTest, SpokenTextLastsItsRealLengthAndCompletesThroughTheAudioService) {
  start();
  ASSERT_TRUE(speech.speak("The quick brown fox jumps over the lazy dog.", options("fox")));
  EXPECT_TRUE(speech.isSpeaking());
  // The list is compared before the first poll after speak, so the sound has to start within the
  // call itself.
  EXPECT_EQ(seen, std::vector<std::string>{"start 2"}) << "speech plays on an effect channel";
  double normal = runUntilDone();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_TRUE(done[0].completed);
  EXPECT_EQ(done[0].id, "fox");
  EXPECT_TRUE(done[0].error.empty());
  EXPECT_FALSE(speech.isSpeaking());
  // Nine words at the normal 175 words a minute: about three seconds.
  EXPECT_GT(normal, 1500);
  // Nine words at that pace take 9 * 60000 / 175, about 3086 ms; the two bounds are roughly half
  // and double that.
  EXPECT_LT(normal, 6000);

  ASSERT_TRUE(speech.speak("The quick brown fox jumps over the lazy dog.", options("fast", 2.0)));
  double fast = runUntilDone();
  EXPECT_LT(fast, normal * 0.75) << "the rate is applied";

  // A language given only with a region the engine lacks falls back to the language itself.
  ASSERT_TRUE(speech.speak("Hej", [&] { auto o = options("sv"); o.language = "sv-SE"; return o; }()));
  runUntilDone();
  EXPECT_TRUE(done.back().completed);
}

TEST_F(SpeechTest, StoppingOrSpeakingAgainEndsTheUtteranceWithCompletedFalse) {
  start();
  ASSERT_TRUE(speech.speak("This sentence is long enough to be cut short.", options("first")));
  clock += 300;
  audio.poll(clock);
  ASSERT_TRUE(speech.speak("Second.", options("second")));
  // The first utterance is already replaced, but its completion waits for the poll below.
  EXPECT_TRUE(done.empty());
  audio.poll(clock);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].id, "first");
  EXPECT_FALSE(done[0].completed);
  EXPECT_TRUE(speech.isSpeaking());

  speech.stop();
  EXPECT_FALSE(speech.isSpeaking());
  audio.poll(clock);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1].id, "second");
  EXPECT_FALSE(done[1].completed);
  // Nothing more should complete, so this runs through its whole 3000 ms and gives a wrong second
  // event for either utterance time to show up.
  runUntilDone(3000);
  EXPECT_EQ(done.size(), 2u) << "a stopped utterance completes once";
}

TEST_F(SpeechTest, FailuresStillCompleteLaterWithTheReason) {
  // A refused speak still owes its caller a completion: it returns false at once, and the reason
  // comes with the next poll.
  EXPECT_FALSE(speech.speak("too early", options("early")));
  EXPECT_TRUE(done.empty());
  audio.poll(clock);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completed);
  EXPECT_NE(done[0].error.find("not been started"), std::string::npos);

  start();
  EXPECT_FALSE(speech.speak("hello", [&] { auto o = options("xx"); o.language = "xx-YY"; return o; }()));
  audio.poll(clock);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_NE(done[1].error.find("xx-YY"), std::string::npos);

  // Text with nothing to pronounce is done at once, through the next poll.
  EXPECT_TRUE(speech.speak(" \n\t", options("blank")));
  // Blank text counts as success, so speak answers true although nothing is playing and isSpeaking
  // stays false.
  EXPECT_FALSE(speech.isSpeaking());
  audio.poll(clock);
  ASSERT_EQ(done.size(), 3u);
  EXPECT_TRUE(done[2].completed);
}

}  // namespace
