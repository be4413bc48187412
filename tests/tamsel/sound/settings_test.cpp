// The sound and music switches of State, read on every call.
#include "sound_run.hpp"

namespace {

using namespace sound_test;

TEST(SoundSettings, TheSoundSwitchIsReadFromStateOnEveryCall) {
  struct Row {
    Json value;
    bool on;
  };
  // The final row switches on again after the absent value, which shows that no earlier answer is
  // kept. Null stands for a setting that is absent and counts as off.
  const std::vector<Row> rows = {{true, true}, {false, false}, {Json(), false}, {true, true}};
  SoundRun r;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value.dump());
    r.state().set("sound", row.value);
    EXPECT_EQ(r.sound().isSoundEnabled(), row.on);
    EXPECT_EQ(r.sound().loadAndPlaySoundFile("beep.wav", {}, Folder::Documents), row.on);
    EXPECT_EQ(r.sound().loadAndPlaySound("clicks", "click"), row.on);
    // A loop answers with its channel, so it is compared with 0 to get the same yes or no as the
    // other calls.
    EXPECT_EQ(r.sound().loop("beep.wav", Folder::Documents) != 0, row.on);
    EXPECT_EQ(r.sound().playSoundFile("beep.wav", {}, Folder::Documents), row.on);
    EXPECT_EQ(r.sound().playSound("clicks", "click"), row.on);
    // Frees the channels this row used, so that the sounds of one row do not use up the pool for
    // the next.
    r.sound().stopSound();
    r.rt().advance(20);
  }
}

TEST(SoundSettings, EnableSoundFalseSilencesWhatPlaysAndTrueStartsNothing) {
  SoundRun r;
  ASSERT_TRUE(r.sound().loadAndPlaySoundFile("long.wav", r.record(), Folder::Documents));
  // A loop takes no callback, so stopping both sounds below yields only one event, that of the
  // long tone.
  ASSERT_NE(r.sound().loop("beep.wav", Folder::Documents), 0);
  r.sound().enableSound(false);
  EXPECT_EQ(r.state().isSoundEnabled(), Json(false));
  r.rt().advance(20);
  EXPECT_FALSE(r.audio().isChannelActive(2));
  EXPECT_FALSE(r.audio().isChannelActive(3));
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_FALSE(r.events[0].completed);

  r.sound().enableSound();
  EXPECT_EQ(r.state().isSoundEnabled(), Json(true));
  r.rt().advance(20);
  // The two starts are the tone and the loop from before the switch; neither is resumed when sound
  // comes back on.
  EXPECT_EQ(r.started().size(), 2u) << "switching on starts nothing";
  EXPECT_TRUE(r.sound().loadAndPlaySound("effects", "swish"));
}

TEST(SoundSettings, TheMusicSwitchKeepsTheTuneFromStarting) {
  SoundRun r;
  r.state().enableMusic(false);
  r.sound().loadAndPlayMusic();
  EXPECT_FALSE(r.sound().isMusicPlaying());
  r.state().set("music", Json());
  r.sound().loadAndPlayMusic();
  EXPECT_FALSE(r.sound().isMusicPlaying()) << "absent counts as off";
  r.state().enableMusic(true);
  r.sound().loadAndPlayMusic();
  EXPECT_TRUE(r.sound().isMusicPlaying());
  r.state().enableMusic(false);
  // The module reads the switch when asked to start, not continuously. Silencing a running tune
  // takes enableMusic or stopMusic on the sound module itself.
  r.rt().advance(100);
  EXPECT_TRUE(r.sound().isMusicPlaying()) << "a switch changed in State alone stops nothing";
}

}  // namespace
