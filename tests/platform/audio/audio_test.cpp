/*
 * Drives the audio service through loading, playing, stopping, fading, pausing and disposing, with
 * time as a plain variable, so end times can be checked to the millisecond. A test loads a sound,
 * plays it with a callback that appends to events, moves the clock and polls; completions reach
 * events only inside a poll. Log lines and observer notes are gathered beside them in logs and
 * seen. Because polling is explicit, a test can check both that nothing was delivered early and
 * what the next poll brings.
 */
#include "platform/audio/audio.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "audio_fixtures.hpp"

using namespace platform;
using namespace platform::audio;

namespace {

// The service on the silent back end, over a clock that moves only when the test says so.
class SilentAudio : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: files needs the folder paths, and
  // audio needs files and reads clock through its lambda. Keep audio last, so that the service
  // goes before the vectors its callbacks write to and before the folder is removed.
  audio_test::TempFolders dirs;
  Files files{dirs.res(), dirs.data()};
  double clock = 0;
  std::vector<std::string> logs;
  std::vector<std::string> seen;
  std::vector<CompletionEvent> events;
  Audio audio{files, makeSilentBackend(), [this] { return clock; }};

  void SetUp() override {
    audio.setLog([this](const std::string& m) { logs.push_back(m); });
    audio.setObserver([this](const std::string& what, const std::string& file, int ch) {
      seen.push_back(what + " " + file + " " + std::to_string(ch));
    });
    write("beep.wav", audio_test::sineWav(500));
    write("long.wav", audio_test::sineWav(2000));
  }

  void write(const std::string& name, const std::string& bytes) { audio_test::writeAll(dirs.res() + "/" + name, bytes); }

  // Sets the clock and polls with the same value, so the service sees one time throughout. Calling
  // it again with an unchanged time still delivers what has been queued since the last poll.
  void advanceTo(double ms) {
    clock = ms;
    audio.poll(clock);
  }

  CompletionCallback record() {
    return [this](const CompletionEvent& e) { events.push_back(e); };
  }

  // Channel 0 asks for any free channel. Loops counts the repeats after the first play, so 0 plays
  // once and -1 repeats until stopped.
  PlayOptions opts(int channel = 0, int loops = 0) { return PlayOptions{channel, loops, record()}; }

  bool logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(SilentAudio, SoundPlayedToItsEndCompletesAtItsRealDurationThroughPollOnly) {
  SoundHandle beep = audio.loadSound("beep.wav");
  ASSERT_NE(beep, 0u);
  // 500 ms at 22050 Hz is exactly 11025 frames, so rounding adds no error here.
  EXPECT_NEAR(audio.getDuration(beep), 500.0, 0.05);

  // Starting at 100 rather than 0 shows that the end is counted from the start of play: 100 + 500
  // = 600, so the sound still plays at 599 and is over at 600.
  clock = 100;
  int ch = audio.play(beep, opts());
  EXPECT_EQ(ch, 2);
  EXPECT_TRUE(audio.isChannelPlaying(ch));

  // The time passes, but nothing is delivered until the loop polls.
  clock = 700;
  EXPECT_TRUE(events.empty());
  // The clock steps back from 700 to 599; no call on the service was made at 700, so it has not
  // seen that time.
  advanceTo(599);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(audio.isChannelPlaying(ch));
  advanceTo(600);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].completed);
  EXPECT_EQ(events[0].channel, 2);
  EXPECT_EQ(events[0].handle, beep);
  EXPECT_EQ(events[0].phase, "stopped");
  EXPECT_FALSE(audio.isChannelActive(ch));
  // A much later poll must not report the same end twice.
  advanceTo(5000);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(seen, (std::vector<std::string>{"start beep.wav 2", "end beep.wav 2"}));
}

TEST_F(SilentAudio, StoppedSoundCompletesFalseOnTheNextPollAndNeverAgain) {
  SoundHandle beep = audio.loadSound("beep.wav");
  int a = audio.play(beep, opts());
  int b = audio.play(beep, opts());
  EXPECT_EQ(b, 3);
  advanceTo(100);
  // The return value counts the channels stopped, so a second stop of the same channel answers 0.
  EXPECT_EQ(audio.stop(a), 1);
  EXPECT_TRUE(events.empty()) << "stop() must not call back from inside itself";
  EXPECT_FALSE(audio.isChannelPlaying(a));
  EXPECT_EQ(audio.stop(a), 0);
  // The time stays at 100: a completion queued by stop needs a poll, not a later clock.
  advanceTo(100);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].completed);
  EXPECT_EQ(events[0].channel, a);
  advanceTo(1000);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(events[1].completed);
  EXPECT_EQ(events[1].channel, b);
  // Two starts come first in seen, for channels 2 and 3, so the stop is at index 2.
  EXPECT_EQ(seen[2], "stop beep.wav 2");
}

TEST_F(SilentAudio, RefusedPlaysAnswerZeroAndNeverCallBack) {
  write("tune.wav", audio_test::sineWav(3000));
  SoundHandle beep = audio.loadSound("beep.wav");
  SoundHandle tune = audio.loadStream("tune.wav");
  ASSERT_NE(tune, 0u);
  // Holds channel 5 for the busy case below; the clock stays at 0 through the table, so this sound
  // cannot end in between.
  ASSERT_EQ(audio.play(beep, opts(5)), 5);
  struct Case {
    const char* what;
    SoundHandle handle;
    int channel;
    int loops;
    const char* reason;
  } cases[] = {
      {"unknown handle", 999, 0, 0, "no such sound"},
      {"effect on the music channel", beep, 1, 0, "kept for music"},
      {"stream on an effect channel", tune, 2, 0, "music channel only"},
      {"channel past the last", beep, 33, 0, "no such channel"},
      {"negative channel", beep, -1, 0, "no such channel"},
      {"busy channel", beep, 5, 0, "busy"},
      {"bad loop count", beep, 0, -2, "loop count"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so a reason found in the log belongs to this refusal and not to an
    // earlier one.
    logs.clear();
    EXPECT_EQ(audio.play(c.handle, opts(c.channel, c.loops)), 0) << c.what;
    EXPECT_TRUE(logged(c.reason)) << c.what << ": " << (logs.empty() ? "" : logs.back());
  }
  audio.stop(5);
  // Every refused play carried a recording callback too, so a wrongly queued completion would show
  // up here as an extra event.
  advanceTo(10000);
  ASSERT_EQ(events.size(), 1u) << "only the sound that played calls back";
  EXPECT_EQ(events[0].channel, 5);
}

TEST_F(SilentAudio, AnyFreeChannelNeverPicksTheMusicChannelForEffects) {
  SoundHandle beep = audio.loadSound("beep.wav");
  EXPECT_EQ(audio.totalChannels(), 32);
  // Effects get channels 2 to 32, lowest first, which makes 31 of them; the next play finds none
  // free although channel 1 is idle.
  for (int expected = 2; expected <= 32; ++expected) ASSERT_EQ(audio.play(beep, opts()), expected);
  EXPECT_EQ(audio.play(beep, opts()), 0);
  EXPECT_TRUE(logged("no free channel"));
  EXPECT_FALSE(audio.isChannelActive(1));

  write("tune.wav", audio_test::sineWav(3000));
  SoundHandle tune = audio.loadStream("tune.wav");
  // Channel 0 sends a stream to channel 1, even with all of the effect channels taken.
  EXPECT_EQ(audio.play(tune, opts(0, -1)), 1);
  EXPECT_EQ(audio.play(tune, opts()), 0) << "one stream at a time";
  // A freed effect channel is handed out again, lowest first.
  audio.stop(7);
  audio.stop(4);
  EXPECT_EQ(audio.play(beep, opts()), 4);
  // Of 31 effects two were stopped and one was started again, leaving 30, and the endless stream
  // makes 31.
  EXPECT_EQ(audio.stop(), 31);
  advanceTo(1);
  EXPECT_EQ(events.size(), 2u + 31u);
}

TEST_F(SilentAudio, FilesThatCannotBeLoadedFailAndAreLogged) {
  // The explicit length of 24 keeps the zero bytes, at which a plain C string would end. The RIFF
  // and WAVE marks are right, but no format chunk follows.
  write("noise.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24));
  write("empty.wav", audio_test::sineWav(0));
  write("notes.mp3", "just some text, not a sound");
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"missing.wav", "no such file"},
      {"noise.wav", "format chunk"},
      {"empty.wav", "no audio"},
      {"notes.mp3", "not a WAV, MP3 or Ogg"},
      {"../beep.wav", "relative path"},
      {"/etc/passwd", "relative path"},
      {"", "relative path"},
  };
  for (const auto& c : cases) {
    logs.clear();
    EXPECT_EQ(audio.loadSound(c.file), 0u) << c.file;
    // One failure writes exactly one log line, and it must name both the file and the reason.
    ASSERT_EQ(logs.size(), 1u) << c.file;
    EXPECT_NE(logs[0].find(c.file), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(c.reason), std::string::npos) << logs[0];
  }
  EXPECT_EQ(audio.loadStream("missing.ogg"), 0u);
  // A sound in another folder loads from there.
  audio_test::writeAll(files.folderPath(Folder::Documents) + "/saved.wav", audio_test::sineWav(250));
  EXPECT_NEAR(audio.getDuration(audio.loadSound("saved.wav", Folder::Documents)), 250, 0.05);
}

TEST_F(SilentAudio, LoopsPlayTheSoundAgainAsManyTimesAsAsked) {
  SoundHandle beep = audio.loadSound("beep.wav");
  // Two repeats make three plays, 3 * 500 = 1500 ms, so the sound is still going at 1499.
  int twice = audio.play(beep, opts(0, 2));
  int endless = audio.play(beep, opts(0, -1));
  advanceTo(1499);
  EXPECT_TRUE(events.empty());
  advanceTo(1500);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].channel, twice);
  EXPECT_TRUE(events[0].completed);
  advanceTo(600000);
  EXPECT_TRUE(audio.isChannelPlaying(endless));
  audio.stop(endless);
  // Polling at the same time again collects the completion that stop queued.
  advanceTo(600000);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[1].completed);
}

TEST_F(SilentAudio, FadeOutStopsTheSoundWhenTheFadeEndsAndKeepsTheVolumeSetting) {
  SoundHandle tone = audio.loadSound("long.wav");
  SoundHandle beep = audio.loadSound("beep.wav");
  int ch = audio.play(tone, opts());
  int other = audio.play(tone, opts());
  ASSERT_TRUE(audio.setVolume(0.5, ch));
  advanceTo(200);
  // The fade runs from 200 to 500, far short of the sound's own end at 2000, so the completion at
  // 500 can only come from the fade.
  EXPECT_EQ(audio.fadeOut(ch, 300), 1);
  EXPECT_EQ(audio.fadeOut(ch, 100), 0) << "a fade in progress is not restarted";
  advanceTo(499);
  EXPECT_TRUE(audio.isChannelPlaying(ch));
  // The fade must not show in the volume setting, or the next sound on this channel would start
  // too quiet.
  EXPECT_DOUBLE_EQ(audio.getVolume(ch), 0.5);
  advanceTo(500);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].completed);
  EXPECT_EQ(events[0].channel, ch);
  EXPECT_DOUBLE_EQ(audio.getVolume(ch), 0.5);
  EXPECT_TRUE(audio.isChannelPlaying(other));

  // Fading every channel touches only those that play; no time means at once.
  audio.play(beep, opts(10));
  // Two channels play now: the other long sound on 3 and the beep on 10.
  EXPECT_EQ(audio.fadeOut(0, 1000), 2);
  // A fade is already running on both, yet a fade of zero time still takes them, unlike the 100 ms
  // fade refused above.
  EXPECT_EQ(audio.fadeOut(0, 0), 2);
  advanceTo(500);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(seen.back(), "stop beep.wav 10");
}

TEST_F(SilentAudio, VolumeIsClampedAndKeptPerChannel) {
  // Values are held to the range 0 to 1 and NaN becomes 0. A channel number out of range is
  // refused and reads as 0.
  struct Case {
    double set;
    int channel;
    bool accepted;
    double read;
  } cases[] = {
      {0.25, 2, true, 0.25}, {1.5, 3, true, 1.0}, {-1, 4, true, 0.0}, {std::nan(""), 5, true, 0.0},
      {0.75, 0, true, 0.75}, {0.5, 1, true, 0.5}, {0.5, 33, false, 0.0}, {0.5, -1, false, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(audio.setVolume(c.set, c.channel), c.accepted) << c.channel;
    EXPECT_DOUBLE_EQ(audio.getVolume(c.channel), c.read) << c.channel;
  }
  // Channel 0 was set to 0.75 in the table, yet an untouched channel still reads 1.0, so the two
  // settings are kept apart.
  EXPECT_DOUBLE_EQ(audio.getVolume(6), 1.0);
  SoundHandle beep = audio.loadSound("beep.wav");
  audio.play(beep, opts(2));
  // The first beep ended at 500; this poll frees channel 2 for another play, which must find the
  // volume unchanged.
  advanceTo(1000);
  audio.play(beep, opts(2));
  EXPECT_DOUBLE_EQ(audio.getVolume(2), 0.25);
}

TEST_F(SilentAudio, PausedSoundHoldsItsPlaceAndFinishesTheRestAfterResume) {
  SoundHandle beep = audio.loadSound("beep.wav");
  int ch = audio.play(beep, opts());
  advanceTo(200);
  // Without a channel, pause takes in all that play. At 200 of 500 ms, 300 ms are left, so a
  // resume at 5000 ends the sound at 5300.
  EXPECT_EQ(audio.pause(), 1);
  EXPECT_FALSE(audio.isChannelPlaying(ch));
  EXPECT_TRUE(audio.isChannelActive(ch));
  EXPECT_EQ(audio.play(beep, opts(ch)), 0) << "a paused channel is still taken";
  advanceTo(5000);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(audio.resume(ch), 1);
  advanceTo(5299);
  EXPECT_TRUE(events.empty());
  advanceTo(5300);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].completed);
}

TEST_F(SilentAudio, DisposingAPlayingSoundStopsItAndForgetsTheHandle) {
  SoundHandle beep = audio.loadSound("beep.wav");
  audio.play(beep, opts());
  audio.play(beep, opts());
  // Both plays of the handle are stopped, and their callbacks still arrive on the next poll, after
  // the handle is gone.
  EXPECT_TRUE(audio.dispose(beep));
  EXPECT_FALSE(audio.dispose(beep));
  EXPECT_EQ(audio.getDuration(beep), 0.0);
  EXPECT_EQ(audio.play(beep, opts()), 0);
  advanceTo(10);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FALSE(events[0].completed);
  EXPECT_FALSE(events[1].completed);
}

TEST_F(SilentAudio, CompletionsArriveInTheOrderTheSoundsEnded) {
  SoundHandle tone = audio.loadSound("long.wav");
  SoundHandle beep = audio.loadSound("beep.wav");
  audio.play(tone, opts());  // ends at 2000
  clock = 1000;
  audio.play(beep, opts());  // ends at 1500
  // One poll covers both ends. The beep started later and sits on a higher channel, so only
  // sorting by end time puts it first.
  advanceTo(3000);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].handle, beep);
  EXPECT_EQ(events[1].handle, tone);
}

TEST_F(SilentAudio, WorkDoneInsideACallbackWaitsForTheNextPoll) {
  SoundHandle beep = audio.loadSound("beep.wav");
  int chained = 0;
  int deferredRuns = 0;
  // The lambda holds references to locals of this test, so polls that may run it must happen
  // before the test returns.
  audio.play(beep, PlayOptions{0, 0, [&](const CompletionEvent& e) {
                                 events.push_back(e);
                                 // A chain: the next sound starts and is stopped at once.
                                 chained = audio.play(beep, opts());
                                 audio.stop(chained);
                                 audio.defer([&] { ++deferredRuns; });
                               }});
  advanceTo(500);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(chained, 2) << "the ended sound's channel is free when its callback runs";
  EXPECT_EQ(deferredRuns, 0);
  // This second poll brings the completion of the chained sound and the deferred call. Handling
  // them in the first poll would let a callback that queues more work keep it running without end.
  advanceTo(501);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(deferredRuns, 1);
}

TEST_F(SilentAudio, ACallbackThatThrowsLeavesTheRestQueued) {
  SoundHandle beep = audio.loadSound("beep.wav");
  audio.play(beep, PlayOptions{0, 0, [](const CompletionEvent&) { throw std::runtime_error("boom"); }});
  audio.play(beep, opts());
  // Both sounds end at 500. The exception leaves poll before the second callback has run.
  EXPECT_THROW(advanceTo(500), std::runtime_error);
  EXPECT_TRUE(events.empty());
  // The throwing callback must already be off the queue, or this poll would throw again.
  advanceTo(500);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(SilentAudio, SoundsFromMemoryAndStreamsOnTheMusicChannel) {
  // The second argument is a label for the log, as the junk case shows.
  SoundHandle mem = audio.loadSoundBytes(audio_test::sineWav(300, 8000, 2), "memory tone");
  EXPECT_NEAR(audio.getDuration(mem), 300, 0.2);
  EXPECT_EQ(audio.loadSoundBytes("not a sound", "junk"), 0u);
  EXPECT_TRUE(logged("junk"));

  write("music/tune.wav", audio_test::sineWav(1000, 44100, 2));
  SoundHandle tune = audio.loadStream("music/tune.wav");
  // One repeat of a 1000 ms stream ends at 2000. By 1999 only the 300 ms sound from memory has
  // completed.
  EXPECT_EQ(audio.play(tune, opts(1, 1)), 1);
  EXPECT_EQ(audio.play(mem, opts()), 2);
  advanceTo(1999);
  EXPECT_EQ(events.size(), 1u);
  advanceTo(2000);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].channel, 1);
  EXPECT_TRUE(events[1].completed);
}

}  // namespace
