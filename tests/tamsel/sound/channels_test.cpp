// The module's channel pool, loops, stopping and fading.
#include "sound_run.hpp"
#include "tamsel/logger.hpp"

namespace {

using namespace sound_test;
using tamsel::sound::ChannelMark;

// Passes an empty callback, so a test that plays through this helper adds nothing to r.events and
// judges the outcome by channels alone.
bool play(SoundRun& r, const std::string& file) { return r.sound().loadAndPlaySoundFile(file, {}, Folder::Documents); }

TEST(SoundChannels, PoolGrowsInSequenceAndHandsOutTheLowestFreeChannel) {
  SoundRun r;
  EXPECT_EQ(r.sound().channels(), (std::map<int, ChannelMark>{{1, ChannelMark::Reserved}}));
  ASSERT_TRUE(play(r, "beep.wav"));
  ASSERT_TRUE(play(r, "long.wav"));
  // At 550 ms the 500 ms beep on channel 2 has ended while the 2000 ms tone on channel 3 has not.
  r.rt().advance(kBeepMs + 50);
  ASSERT_TRUE(play(r, "beep.wav"));  // 2 is free again, 3 still plays
  ASSERT_TRUE(play(r, "beep.wav"));
  // The third start takes 2 back because it is the lowest free channel; the fourth finds 2 and 3
  // busy, so the pool grows by one to 4.
  EXPECT_EQ(r.startChannels(), (std::vector<int>{2, 3, 2, 4}));
  EXPECT_EQ(r.sound().channels(), (std::map<int, ChannelMark>{{1, ChannelMark::Reserved},
                                                                {2, ChannelMark::Use},
                                                                {3, ChannelMark::Use},
                                                                {4, ChannelMark::Use}}));
  EXPECT_EQ(r.sound().effectChannels(), (std::set<int>{2, 3, 4}));
}

TEST(SoundChannels, AChannelAnotherSoundHoldsIsPassedOverNotMarkedFailed) {
  SoundRun r;
  auto& audio = r.audio();
  auto other = audio.loadSound("long.wav", Folder::Documents);
  // Playing straight through the audio service makes channel 2 busy without the module's
  // knowledge, so the pool still lacks an entry for it.
  ASSERT_EQ(audio.play(other, {2, 0, {}}), 2);
  ASSERT_TRUE(play(r, "beep.wav"));
  EXPECT_EQ(r.startChannels().back(), 3);
  // The module never played on 2, yet passing it over still enters it in the pool as Use. That
  // entry lets the last play get channel 2 once the other sound has ended.
  EXPECT_EQ(r.sound().channels().at(2), ChannelMark::Use);
  r.rt().advance(kLongMs + 50);
  ASSERT_TRUE(play(r, "beep.wav"));
  EXPECT_EQ(r.startChannels().back(), 2);
}

TEST(SoundChannels, WhenThePoolIsSpentTheServiceChoosesOrRefuses) {
  SoundRun r;
  int total = r.audio().totalChannels();
  // Endless loops never free a channel by themselves, so they fill 2 up to the total in order.
  // With the reserved channel 1 the pool then has exactly as many entries as the service has
  // channels.
  for (int ch = 2; ch <= total; ++ch) EXPECT_EQ(r.sound().loop("long.wav", Folder::Documents), ch);
  EXPECT_EQ(static_cast<int>(r.sound().channels().size()), total) << "the pool stops at the service's total";
  // A loop that could not start answers 0, which is no valid channel, and the log line names that
  // 0 too.
  EXPECT_EQ(r.sound().loop("beep.wav", Folder::Documents), 0);
  EXPECT_EQ(r.logged("Failed to play on channel 0"), 1);
  // A refusal for lack of a free channel must not mark any pool entry Failed, or that channel
  // would be lost for later effects.
  for (const auto& [ch, mark] : r.sound().channels()) EXPECT_NE(mark, ChannelMark::Failed) << ch;

  // A channel that comes free again is handed out from the pool.
  r.audio().stop(7);
  EXPECT_EQ(r.sound().loop("beep.wav", Folder::Documents), 7);
  r.sound().stopSound();
  for (int ch = 2; ch <= total; ++ch) EXPECT_FALSE(r.audio().isChannelActive(ch)) << ch;
}

TEST(SoundChannels, LoopPlaysUntilItsChannelIsStoppedAndStopsNothingElse) {
  SoundRun r;
  r.run().use<tamsel::Logger>().setLogLevel(3, "SOUND");
  int rub = r.sound().loop("beep.wav", Folder::Documents);
  ASSERT_EQ(rub, 2);
  ASSERT_TRUE(r.sound().loadAndPlaySoundFile("long.wav", r.record(), Folder::Documents));
  // 1600 ms is past three passes of the 500 ms beep but still inside the 2000 ms tone, so both
  // channels should be busy here.
  r.rt().advance(kBeepMs * 3 + 100);
  EXPECT_TRUE(r.audio().isChannelPlaying(rub)) << "still looping after three passes";
  EXPECT_EQ(r.logged("looping beep.wav 2"), 1);

  r.sound().stopSound(0);  // the answer of a loop that did not start
  r.sound().stopSound(9);  // never used
  r.rt().advance(20);
  EXPECT_TRUE(r.audio().isChannelPlaying(rub));
  EXPECT_TRUE(r.audio().isChannelPlaying(3));

  r.sound().stopSound(rub);
  r.rt().advance(20);
  EXPECT_FALSE(r.audio().isChannelActive(rub));
  EXPECT_TRUE(r.audio().isChannelPlaying(3));
  // The tone on channel 3 was started with the recording callback, so an empty list shows that no
  // stop request above ended it.
  EXPECT_TRUE(r.events.empty());
}

TEST(SoundChannels, StopAndFadeReachEveryEffectAndLoopButNeverTheMusic) {
  SoundRun r;
  r.sound().loadAndPlayMusic();
  ASSERT_TRUE(r.sound().isMusicPlaying());
  ASSERT_EQ(r.sound().loop("long.wav", Folder::Documents), 2);
  r.sound().stopSound();
  r.rt().advance(20);
  EXPECT_FALSE(r.audio().isChannelActive(2)) << "only channel 2 was ever used";

  // Channel 2 was released by the stop, so this tone takes it again and the loop after it gets 3.
  // The fade then has both a one-off effect and a loop to end.
  ASSERT_TRUE(play(r, "long.wav"));
  ASSERT_EQ(r.sound().loop("beep.wav", Folder::Documents), 3);
  r.sound().fadeOutSound(200);
  r.rt().advance(250);
  EXPECT_FALSE(r.audio().isChannelActive(2));
  EXPECT_FALSE(r.audio().isChannelActive(3));

  // Even when channel 1 is named outright the stop leaves it alone, because the tune is not among
  // the effect channels.
  r.sound().stopSound(1);
  r.rt().advance(20);
  EXPECT_TRUE(r.audio().isChannelPlaying(1));
  EXPECT_TRUE(r.sound().isMusicPlaying());
  // A single start proves the tune kept running, rather than being stopped and begun again.
  EXPECT_EQ(r.started("music").size(), 1u);
  EXPECT_EQ(r.sound().effectChannels().count(1), 0u);
}

TEST(SoundChannels, FadeOutPutsTheChannelVolumeBackAfterTheFadeAndAPause) {
  SoundRun r;
  // Set before the effect starts, so the channel has a volume other than the later 0.1 that the
  // module must remember and restore.
  r.audio().setVolume(0.6, 2);
  ASSERT_TRUE(r.sound().loadAndPlaySoundFile("long.wav", r.record(), Folder::Documents));
  r.sound().fadeOutSound(400);
  r.rt().advance(450);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_FALSE(r.events[0].completed);
  r.audio().setVolume(0.1, 2);  // whatever happens to the channel meanwhile
  // With a fade of 400 ms the volume comes back at 600 ms, 200 ms after the fade ends. The clock
  // stands at 550 ms after this step, still too early, and at 650 ms after the next.
  r.rt().advance(100);
  EXPECT_DOUBLE_EQ(r.audio().getVolume(2), 0.1) << "not before 600 ms";
  r.rt().advance(100);
  EXPECT_DOUBLE_EQ(r.audio().getVolume(2), 0.6);
}

TEST(SoundChannels, FadeOutTakesASecondByDefault) {
  SoundRun r;
  ASSERT_TRUE(r.sound().loadAndPlaySoundFile("long.wav", r.record(), Folder::Documents));
  r.sound().fadeOutSound();
  // The checks at 950 ms and 1050 ms bracket the default fade of 1000 ms.
  r.rt().advance(950);
  EXPECT_TRUE(r.events.empty());
  r.rt().advance(100);
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_FALSE(r.events[0].completed);
}

}  // namespace
