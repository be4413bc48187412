/*
 * Runs the audio service on the mixer back end against real time, then checks how a back end is
 * opened and chosen. Each fixture test opens the mixer in SetUp, writes its sounds into a
 * temporary folder and polls until a completion arrives or a limit passes. Since only one mixer
 * can be open at a time, the tests that open it themselves use no fixture. The driver is picked
 * through an environment variable, which must be set before the mixer is opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_fixtures.hpp"
#include "platform/audio/audio.hpp"

using namespace platform;
using namespace platform::audio;

namespace {

// A steady clock does not jump when the system time is changed. The service and the tests read
// this same clock.
double wallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The SDL_mixer back end on SDL's dummy driver, which consumes sound in real time and plays
// nothing aloud.
class MixerAudio : public ::testing::Test {
 protected:
  audio_test::TempFolders dirs;
  Files files{dirs.res(), dirs.data()};
  // A pointer, because the service can be built only after SetUp has set the driver and opened the
  // back end.
  std::unique_ptr<Audio> audio;
  std::vector<std::string> logs;

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = openMixerBackend(&error);
    // A fatal failure in SetUp skips the test body, so no test uses a null audio.
    ASSERT_TRUE(backend) << error;
    audio = std::make_unique<Audio>(files, std::move(backend), wallMs);
    audio->setLog([this](const std::string& m) { logs.push_back(m); });
  }

  // Polls as the main loop would, every 5 ms, until the callback ran or the time is up.
  void pollUntil(const std::vector<CompletionEvent>& events, double limitMs) {
    double until = wallMs() + limitMs;
    while (events.empty() && wallMs() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      audio->poll();
    }
  }
};

TEST_F(MixerAudio, SoundPlaysToItsEndAndTheCompletionArrivesThroughPoll) {
  EXPECT_EQ(audio->backendName(), "mixer");
  audio_test::writeAll(dirs.res() + "/beep.wav", audio_test::sineWav(300));
  SoundHandle beep = audio->loadSound("beep.wav");
  ASSERT_NE(beep, 0u) << (logs.empty() ? "" : logs.back());
  EXPECT_NEAR(audio->getDuration(beep), 300, 1);

  std::vector<CompletionEvent> events;
  double started = wallMs();
  int ch = audio->play(beep, PlayOptions{0, 0, [&](const CompletionEvent& e) { events.push_back(e); }});
  ASSERT_EQ(ch, 2);
  EXPECT_TRUE(audio->isChannelPlaying(ch));
  pollUntil(events, 5000);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].completed);
  EXPECT_EQ(events[0].channel, 2);
  // Allows 50 ms less than the 300 ms of sound, but fails if the completion came without waiting
  // for playback.
  EXPECT_GE(wallMs() - started, 250) << "the dummy driver plays in real time";
  EXPECT_FALSE(audio->isChannelActive(ch));
}

TEST_F(MixerAudio, StoppedAndFadedSoundsCompleteFalse) {
  audio_test::writeAll(dirs.res() + "/long.wav", audio_test::sineWav(3000));
  SoundHandle tone = audio->loadSound("long.wav");
  std::vector<CompletionEvent> events;
  auto record = [&](const CompletionEvent& e) { events.push_back(e); };
  // This one loops endlessly, so only stop can end it.
  int a = audio->play(tone, PlayOptions{0, -1, record});
  int b = audio->play(tone, PlayOptions{0, 0, record});
  audio->stop(a);
  EXPECT_TRUE(events.empty());
  audio->poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].completed);
  EXPECT_EQ(events[0].channel, a);

  // Without this, pollUntil would see the first completion and return before the fade is over.
  events.clear();
  audio->setVolume(0.5, b);
  EXPECT_EQ(audio->fadeOut(b, 100), 1);
  // The sound lasts 3000 ms and the wait at most 2000, so a completion in this time comes from the
  // fade.
  pollUntil(events, 2000);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].completed);
  EXPECT_EQ(events[0].channel, b);
  EXPECT_DOUBLE_EQ(audio->getVolume(b), 0.5);
  // Nothing stale is reported later for either channel.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A late report from the mixer for either channel would be delivered here and raise the count
  // above 1.
  audio->poll();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(MixerAudio, StreamsPlayOnTheMusicChannel) {
  // Copied into the resource folder because the service loads by a name relative to it.
  audio_test::writeAll(dirs.res() + "/tune.ogg", audio_test::readAll(audio_test::fixture("tone-600ms.ogg")));
  SoundHandle tune = audio->loadStream("tune.ogg");
  ASSERT_NE(tune, 0u) << (logs.empty() ? "" : logs.back());
  std::vector<CompletionEvent> events;
  // An effect channel refuses a stream; asking for any channel then gives the music channel.
  EXPECT_EQ(audio->play(tune, PlayOptions{2, 0, nullptr}), 0);
  EXPECT_EQ(audio->play(tune, PlayOptions{0, 0, [&](const CompletionEvent& e) { events.push_back(e); }}), 1);
  pollUntil(events, 5000);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].completed);
  EXPECT_EQ(events[0].channel, 1);
}

TEST_F(MixerAudio, BothBackEndsAgreeOnEachFilesLength) {
  // The silent service reads the same folders. Its clock can stand still, as only lengths are
  // asked for and nothing is played.
  Audio silent(files, makeSilentBackend(), [] { return 0.0; });
  audio_test::writeAll(dirs.res() + "/tone.wav", audio_test::sineWav(480, 22050));
  for (const char* name : {"tone-600ms-22k.mp3", "tone-1000ms-44k.mp3", "tone-600ms.ogg"})
    audio_test::writeAll(dirs.res() + "/" + name, audio_test::readAll(audio_test::fixture(name)));
  for (const char* name : {"tone.wav", "tone-600ms-22k.mp3", "tone-1000ms-44k.mp3", "tone-600ms.ogg"}) {
    for (bool stream : {false, true}) {
      // Handles belong to the service that made them, so m and s are each looked up in their own.
      SoundHandle m = stream ? audio->loadStream(name) : audio->loadSound(name);
      SoundHandle s = stream ? silent.loadStream(name) : silent.loadSound(name);
      ASSERT_NE(m, 0u) << name << (logs.empty() ? "" : logs.back());
      ASSERT_NE(s, 0u) << name;
      EXPECT_NEAR(audio->getDuration(m), silent.getDuration(s), 10) << name << (stream ? " as stream" : "");
    }
  }
}

TEST(MixerBackend, OnlyOneCanBeOpenAtATime) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto first = openMixerBackend(&error);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(openMixerBackend(&error));
  EXPECT_NE(error.find("in use"), std::string::npos);
  // Destroying the back end gives the mixer up, so the next open succeeds.
  first.reset();
  EXPECT_TRUE(openMixerBackend(&error)) << error;
}

}  // namespace

namespace {

TEST(ChooseBackend, NoAudioDeviceMeansSilenceWithAReason) {
  std::string note;
  // The first argument asks for silence outright. That is no failure, so the note stays empty.
  EXPECT_EQ(chooseBackend(true, &note)->name(), "silent");
  EXPECT_TRUE(note.empty());

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The back end is a temporary that dies with this statement, which leaves the mixer free for the
  // calls below.
  EXPECT_EQ(chooseBackend(false, &note)->name(), "mixer");
  EXPECT_TRUE(note.empty());

  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto fallback = chooseBackend(false, &note);
  // Put back before the checks, as the last open in this test needs a driver that works.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(fallback->name(), "silent");
  EXPECT_NE(note.find("no audio device"), std::string::npos) << note;
  // The failed attempt leaves the mixer free for the next one.
  EXPECT_TRUE(openMixerBackend(&note)) << note;
}

}  // namespace
