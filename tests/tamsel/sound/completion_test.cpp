// When the completion callback of a play request runs, and with what: exactly once per request,
// at once for the requests the module settles itself, from the audio service otherwise.
#include <functional>
#include <optional>

#include "sound_run.hpp"

namespace {

using namespace sound_test;

// The part of a completion record that is compared. In the table the phase is empty for requests
// that the module settles before asking the service to play, and "stopped" for a refused play and
// for sounds that really ran.
struct Expect {
  bool completed;
  std::string phase;
};

// One row of the table. A row fills either atOnce, or both endsAt and later: the test reads later
// without checking it whenever endsAt is set. Empty arrange and afterStart functions are skipped,
// but request must be given.
struct Case {
  const char* name;
  std::function<void(SoundRun&)> arrange;
  std::function<bool(SoundRun&)> request;
  // Runs once the request has returned, and is where a row stops, fades or switches off the sound
  // it started.
  std::function<void(SoundRun&)> afterStart;
  bool started;
  std::optional<Expect> atOnce;              // before the request returned
  std::function<double(SoundRun&)> endsAt;   // ms after the request when the callback comes
  std::optional<Expect> later;
};

bool playBeep(SoundRun& r) { return r.sound().loadAndPlaySoundFile("beep.wav", r.record(), Folder::Documents); }
bool playLong(SoundRun& r) { return r.sound().loadAndPlaySoundFile("long.wav", r.record(), Folder::Documents); }
// A stopped effect completes from the next poll of the audio service.
double soon(SoundRun&) { return 0; }

// The table is built on the first call and then shared. Its functions take the run as an argument
// and keep nothing themselves, so rows cannot influence each other.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"sound off, by file", [](SoundRun& r) { r.state().enableSound(false); }, playBeep, {}, false,
       Expect{true, ""}, {}, {}},
      {"sound off, by category", [](SoundRun& r) { r.state().enableSound(Json()); },
       [](SoundRun& r) { return r.sound().loadAndPlaySound("clicks", "click", false, r.record()); }, {}, false,
       Expect{true, ""}, {}, {}},
      {"file missing", {},
       [](SoundRun& r) { return r.sound().loadAndPlaySoundFile("nothing.wav", r.record(), Folder::Documents); }, {},
       false, Expect{true, ""}, {}, {}},
      {"file that does not decode",
       [](SoundRun& r) { r.rt().files().write("broken.wav", Folder::Documents, "RIFF....WAVEjunk"); },
       [](SoundRun& r) { return r.sound().loadAndPlaySoundFile("broken.wav", r.record(), Folder::Documents); }, {},
       false, Expect{true, ""}, {}, {}},
      {"path leaving its folder", {},
       [](SoundRun& r) { return r.sound().loadAndPlaySoundFile("../Documents/beep.wav", r.record(), Folder::Documents); },
       {}, false, Expect{true, ""}, {}, {}},
      {"name missing from the category", {},
       [](SoundRun& r) { return r.sound().loadAndPlaySound("clicks", "moo", false, r.record()); }, {}, false,
       Expect{true, ""}, {}, {}},
      {"random pick from a missing category", {},
       [](SoundRun& r) { return r.sound().loadAndPlaySound("nosuch", std::nullopt, false, r.record()); }, {}, false,
       Expect{true, ""}, {}, {}},
      {"refused: every channel busy",
       [](SoundRun& r) {
         // A failing ASSERT here leaves only this lambda, not the test, so the test body asks
         // HasFatalFailure after arranging.
         for (int i = 2; i <= r.audio().totalChannels(); ++i) ASSERT_NE(r.sound().loop("long.wav", Folder::Documents), 0);
       },
       playBeep, {}, false, Expect{true, "stopped"}, {}, {}},
      {"played to its end, by file", {}, playBeep, {}, true, {}, [](SoundRun&) { return kBeepMs; },
       Expect{true, "stopped"}},
      {"played to its end, by category", {},
       [](SoundRun& r) { return r.sound().loadAndPlaySound("clicks", "click", false, r.record()); }, {}, true, {},
       [](SoundRun& r) { return *r.sound().getDuration("clicks", "click"); }, Expect{true, "stopped"}},
      {"stopped by stopSound", {}, playLong, [](SoundRun& r) { r.sound().stopSound(); }, true, {}, soon,
       Expect{false, "stopped"}},
      {"stopped by the next effect's stopCurrent", {}, playLong,
       [](SoundRun& r) { ASSERT_TRUE(r.sound().loadAndPlaySoundFile("beep.wav", {}, Folder::Documents, true)); }, true,
       {}, soon, Expect{false, "stopped"}},
      {"stopped by enableSound(false)", {}, playLong, [](SoundRun& r) { r.sound().enableSound(false); }, true, {},
       soon, Expect{false, "stopped"}},
      {"faded out", {}, playLong, [](SoundRun& r) { r.sound().fadeOutSound(300); }, true, {},
       [](SoundRun&) { return 300.0; }, Expect{false, "stopped"}},
      {"switched off in State while playing: plays to its end", {}, playBeep,
       [](SoundRun& r) { r.state().enableSound(false); }, true, {}, [](SoundRun&) { return kBeepMs; },
       Expect{true, "stopped"}},
  };
  return all;
}

TEST(SoundCompletion, RunsExactlyOncePerRequestAtTheRightTimeWithTheRightRecord) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // A new run for each row keeps channels, switches and recorded events from carrying over.
    SoundRun r;
    if (c.arrange) c.arrange(r);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(c.request(r), c.started);
    // Looked at before the clock moves, so only a callback made inside the request itself can
    // satisfy the first branch.
    if (c.atOnce) {
      ASSERT_EQ(r.events.size(), 1u) << "settled before the request returned";
      EXPECT_EQ(r.events[0].completed, c.atOnce->completed);
      EXPECT_EQ(r.events[0].phase, c.atOnce->phase);
    } else {
      EXPECT_TRUE(r.events.empty()) << "the service calls back after the request returned";
    }
    if (c.afterStart) c.afterStart(r);
    if (c.endsAt) {
      // Stopping must not call back synchronously, so callers need not expect their callback to
      // run in the middle of a stop or fade call.
      EXPECT_TRUE(r.events.empty()) << "not from within the call that stopped it";
      double end = c.endsAt(r);
      // The callback must fall within 40 ms either side of the expected end. For the 500 ms beep
      // nothing may come by 460 ms and the event must be there by 540 ms. An end of 0, as for a
      // stopped sound, leaves no room for the early check.
      if (end > 40) {
        r.rt().advance(end - 40);
        EXPECT_TRUE(r.events.empty()) << "not before " << end << " ms";
      }
      r.rt().advance(80);
      ASSERT_EQ(r.events.size(), 1u);
      EXPECT_EQ(r.events[0].completed, c.later->completed);
      EXPECT_EQ(r.events[0].phase, c.later->phase);
      // Channel 1 is reserved for the tune, so an effect reports 2 or higher.
      EXPECT_GE(r.events[0].channel, 2);
    }
    // Three more seconds outlast even the 2000 ms tone, so a second callback from the sound's
    // natural end would show up here, also for requests settled at once.
    r.rt().advance(3000);
    EXPECT_EQ(r.events.size(), 1u) << "exactly once";
  }
}

TEST(SoundCompletion, WithSoundOffNothingIsLoaded) {
  SoundRun r;
  r.state().enableSound(false);
  // The requests name a file and an effect that do not exist, so any attempt to find them would
  // leave a line in the log. With sound off there is none.
  EXPECT_FALSE(r.sound().loadAndPlaySoundFile("missing.wav", r.record(), Folder::Documents));
  EXPECT_FALSE(r.sound().loadAndPlaySound("clicks", "moo", false, r.record()));
  EXPECT_EQ(r.sound().loop("beep.wav", Folder::Documents), 0);
  EXPECT_EQ(r.logged("missing.wav"), 0) << "no load was tried";
  EXPECT_EQ(r.logged("not found"), 0);
  // Each of the two play requests still calls back once, while the loop takes no callback.
  EXPECT_EQ(r.events.size(), 2u);
}

TEST(SoundCompletion, AMissingFileIsLookedForAndReportedAgainOnEveryRequest) {
  SoundRun r;
  for (int i = 1; i <= 2; ++i) {
    EXPECT_FALSE(r.sound().loadAndPlaySoundFile("voice_moo.mp3", r.record()));
    // The count rises with each round, 1 and then 2, so a failure is neither remembered nor
    // reported only once.
    EXPECT_EQ(r.logged("Sound voice_moo.mp3 not found. Bailing out."), i);
    EXPECT_FALSE(r.sound().loadAndPlaySound("clicks", "moo", false, r.record()));
    EXPECT_EQ(r.logged("Sound clicks -> moo not found. Bailing out."), i);
  }
  // Two rounds with two failing requests each, and one callback for every request.
  EXPECT_EQ(r.events.size(), 4u);
  // Once the file exists, the same request plays it: a failed load left nothing behind.
  r.writeTone("voice_moo.mp3.wav", 100);
  EXPECT_TRUE(r.sound().loadAndPlaySoundFile("voice_moo.mp3.wav", {}, Folder::Documents));
}

TEST(SoundCompletion, ARefusedPlayOnAChosenChannelMarksItFailedAndTheNextEffectMovesOn) {
  SoundRun r;
  // Loading first makes the module keep a handle, which the later request reuses instead of
  // reading the file again. Without this the disposed handle would never be played.
  ASSERT_TRUE(r.sound().loadSoundFile("beep.wav", Folder::Documents));
  // A handle freed behind the module's back: the service refuses the channel the module chose.
  for (platform::audio::SoundHandle h = 1; h < 50; ++h) r.audio().dispose(h);
  EXPECT_FALSE(r.sound().loadAndPlaySoundFile("beep.wav", r.record(), Folder::Documents));
  ASSERT_EQ(r.events.size(), 1u);
  // A refusal counts as completed although nothing was heard, so code waiting for the sound to
  // finish carries on.
  EXPECT_TRUE(r.events[0].completed);
  EXPECT_EQ(r.events[0].phase, "stopped");
  EXPECT_EQ(r.logged("Failed to play on channel 2"), 1);
  EXPECT_EQ(r.sound().channels().at(2), tamsel::sound::ChannelMark::Failed);

  EXPECT_TRUE(r.sound().loadAndPlaySoundFile("long.wav", {}, Folder::Documents));
  // Lets channel 3 run out, so the next effect has a real choice between an idle 2 and an idle 3.
  // It takes 3 although 2 is lower, because 2 is marked Failed.
  r.rt().advance(kLongMs + 100);
  EXPECT_TRUE(r.sound().loadAndPlaySoundFile("long.wav", {}, Folder::Documents));
  EXPECT_EQ(r.startChannels(), (std::vector<int>{3, 3})) << "a failed channel is never handed out again";
}

}  // namespace
