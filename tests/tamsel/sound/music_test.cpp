// The background tune: one at a time on channel 1, released on suspend and exit, started anew
// on resume.
#include <set>

#include "sound_run.hpp"

namespace {

using namespace sound_test;

// The tune is chosen at random, so tests can check only that a started file belongs to this set,
// not which one it is.
const std::set<std::string> kTunes = {"assets/music/sunny_meadow.mp3", "assets/music/bubble_parade.mp3",
                                      "assets/music/little_waltz.mp3"};

// Compares the module's own view with the audio service's, so a module that merely believes it is
// playing does not pass.
void expectPlaying(SoundRun& r) {
  EXPECT_TRUE(r.sound().isMusicPlaying());
  EXPECT_EQ(r.sound().musicChannel(), 1);
  EXPECT_TRUE(r.audio().isChannelPlaying(1));
}

// The counterpart of expectPlaying. While no tune is loaded musicChannel has no value at all,
// rather than 0. It also needs channel 1 to be idle in the service, so it does not suit a test in
// which another sound holds that channel.
void expectSilent(SoundRun& r) {
  EXPECT_FALSE(r.sound().isMusicPlaying());
  EXPECT_EQ(r.sound().musicChannel(), std::nullopt);
  EXPECT_FALSE(r.audio().isChannelActive(1));
}

TEST(SoundMusic, OneRandomTunePlaysEndlesslyOnChannelOne) {
  SoundRun r;
  ASSERT_TRUE(r.sound().isMusicAvailable());
  r.sound().loadAndPlayMusic();
  expectPlaying(r);
  r.sound().loadAndPlayMusic();
  r.rt().advance(45000);  // longer than any tune
  expectPlaying(r);
  // The single entry covers two things: the second call was ignored, and the tune repeats within
  // one start instead of being started anew after each pass.
  ASSERT_EQ(r.started("music").size(), 1u) << "a second start while playing does nothing";
  EXPECT_TRUE(kTunes.count(r.started("music")[0])) << r.started("music")[0];
  EXPECT_EQ(r.startChannels("music"), std::vector<int>{1});
  EXPECT_EQ(r.logged("Turning on music"), 1);
}

TEST(SoundMusic, StopMusicReleasesItAndALaterStartPlaysAgainOnChannelOne) {
  SoundRun r;
  r.sound().loadAndPlayMusic();
  r.sound().stopMusic();
  // Checked without moving the clock, so the tune must be released by the time stopMusic returns.
  expectSilent(r);
  r.sound().stopMusic();  // nothing loaded: nothing to do
  r.sound().loadAndPlayMusic();
  expectPlaying(r);
  EXPECT_EQ(r.startChannels("music"), (std::vector<int>{1, 1}));
}

TEST(SoundMusic, SuspendReleasesTheTuneAndResumePicksOneAnew) {
  SoundRun r;
  r.sound().loadAndPlayMusic();
  std::set<std::string> heard;
  for (int i = 0; i < 12; ++i) {
    r.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
    expectSilent(r);
    // This flag carries the state across the suspend: the tune itself is gone, and the resume has
    // only the flag to tell it that music should start again.
    EXPECT_TRUE(r.sound().musicWasPlaying());
    r.rt().advance(100);
    r.rt().dispatchSystem(platform::SystemEvent::ApplicationResume);
    expectPlaying(r);
    heard.insert(r.started("music").back());
  }
  // One start from the first call and one for each of the 12 resumes.
  EXPECT_EQ(r.started("music").size(), 13u);
  // With an even choice among three tunes, 12 resumes would all give the same one about once in
  // 177,000 runs.
  EXPECT_GE(heard.size(), 2u) << "a tune chosen at random each time";
  for (const auto& tune : heard) EXPECT_TRUE(kTunes.count(tune)) << tune;
}

TEST(SoundMusic, ExitReleasesTheTuneLikeASuspend) {
  SoundRun r;
  r.sound().loadAndPlayMusic();
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
  expectSilent(r);
  // Exit sets the same flag as a suspend does, although no resume follows here.
  EXPECT_TRUE(r.sound().musicWasPlaying());
}

TEST(SoundMusic, AfterStopMusicSuspendAndResumeStartNothing) {
  SoundRun r;
  r.sound().loadAndPlayMusic();
  // The first suspend and resume set the flag by a real interruption, so the test can show that
  // stopMusic clears it afterwards.
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationResume);
  r.sound().stopMusic();
  EXPECT_FALSE(r.sound().musicWasPlaying());
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationResume);
  expectSilent(r);
  // The first start and the first resume make two; the second resume must add none.
  EXPECT_EQ(r.started("music").size(), 2u);
}

TEST(SoundMusic, AResumeWithMusicOffStartsNothingAndTheNextResumeWithItOnDoes) {
  SoundRun r;
  r.sound().loadAndPlayMusic();
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  r.state().enableMusic(false);
  // The switch keeps this resume silent but does not clear the flag, which is why a later resume
  // can still bring the music back.
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationResume);
  expectSilent(r);
  r.state().enableMusic(true);
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);  // nothing loaded: the flag stays
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationResume);
  expectPlaying(r);
}

TEST(SoundMusic, EnableMusicSwitchesTheSettingAndTheTune) {
  SoundRun r;
  r.state().enableMusic(false);
  // With the switch off in State a direct start request is ignored as well.
  r.sound().loadAndPlayMusic();
  expectSilent(r);
  // Called without an argument it switches on, and it does both jobs: it stores the setting and
  // starts the tune. The same call with false stores the setting and releases the tune.
  r.sound().enableMusic();
  EXPECT_EQ(r.state().isMusicEnabled(), Json(true));
  expectPlaying(r);
  r.sound().enableMusic(false);
  EXPECT_EQ(r.state().isMusicEnabled(), Json(false));
  expectSilent(r);
  // A value that is not a boolean still switches the music on, and State receives a plain true
  // rather than the text.
  r.sound().enableMusic("yes");
  EXPECT_EQ(r.state().isMusicEnabled(), Json(true));
  expectPlaying(r);
}

TEST(SoundMusic, NoTunesConfiguredMeansNoMusicAndALogLine) {
  // Four ways to have no tunes: an empty block, no list, an empty list, and a single name where a
  // list is expected.
  const std::vector<Json> blocks = {Json::object(), Json{{"baseDir", "assets/music/"}},
                                    Json{{"baseDir", "assets/music/"}, {"background", Json::array()}},
                                    Json{{"background", "sunny_meadow.mp3"}}};
  for (const Json& music : blocks) {
    SCOPED_TRACE(music.dump());
    SoundRun r(false);
    Json config = r.gameConfig();
    config["music"] = music;
    r.sound().init(config);
    EXPECT_FALSE(r.sound().isMusicAvailable());
    r.sound().loadAndPlayMusic();
    expectSilent(r);
    EXPECT_EQ(r.logged("Music couldn't be found"), 1);
  }
}

TEST(SoundMusic, ATuneThatCannotLoadOrPlayLeavesTheMusicOffAndStartableLater) {
  {
    SoundRun r(false);
    Json config = r.gameConfig();
    // The list of tunes stays intact and only the folder is wrong, so music counts as configured
    // and the failure comes at load time.
    config["music"]["baseDir"] = "assets/nothing/";
    r.sound().init(config);
    r.sound().loadAndPlayMusic();
    expectSilent(r);
    EXPECT_EQ(r.logged("could not be loaded; the music stays off"), 1);
  }
  {
    SoundRun r;
    auto& audio = r.audio();
    auto other = audio.loadStream("assets/music/little_waltz.mp3");
    // A repeat count of -1 keeps the other stream on channel 1 until it is stopped, so the
    // module's start is bound to be refused.
    ASSERT_EQ(audio.play(other, {1, -1, {}}), 1);
    r.sound().loadAndPlayMusic();
    // Only the module's view is checked, since expectSilent would fail on channel 1, where the
    // other stream is playing.
    EXPECT_FALSE(r.sound().isMusicPlaying()) << "the reserved channel was busy";
    EXPECT_EQ(r.logged("could not be played; the music stays off"), 1);
    audio.stop(1);
    // The same call now succeeds, so the refused attempt must not leave the module believing that
    // a tune is loaded.
    r.sound().loadAndPlayMusic();
    expectPlaying(r);
  }
}

}  // namespace
