/*
 * Follows what happens after a win: the cover goes, the picture grows, and sounds and the particle
 * show run in a fixed chain. With a title, the voice starts 500 ms after the win, and its natural
 * end starts the name sound and the show together; without one, the completion sound and the show
 * start at once. The tests read this order from the runtime's sound log and the state of emitter
 * E1, advancing simulated time themselves. Several cases cut the chain at different points and
 * check that nothing later in it still happens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engines/scratch/ShowCatalogue.hpp"
#include "manager_fixture.hpp"
#include "platform/display/text.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/sound/sound.hpp"
#include <filesystem>

using engines::scratch::Engine;
using engines::scratch::Manager;
using scratch_testing::Json;
using scratch_testing::record;
using scratch_testing::Surface;

namespace {

// The run's time (ms) of the first start of a file, or -1.
double startedAt(Surface& s, const std::string& file) {
  for (auto& e : s.r.rt().log().of("sound"))
    if (e["what"] == "start" && e["file"] == file) return e["t"].get<double>();
  // A start can be logged at time 0, so callers test for 0 or more and not for a truthy value.
  return -1;
}

bool showRunning(Surface& s) {
  auto e1 = s.particles().findEmitter("E1");
  // The emitter exists as soon as a picture with a show is built, so its presence says nothing
  // about the show; the running flag does.
  return e1 && e1->running;
}

// Runs frames until the file has started (at most `ms`); answers whether it did.
bool runUntilStarted(Surface& s, const std::string& file, double ms) {
  // The log is read before a frame is run, so a file that has already started costs no time. The
  // check after the loop covers the last frame.
  for (double t = 0; t < ms; t += platform::Runtime::kFrameMs) {
    if (startedAt(s, file) >= 0) return true;
    s.r.rt().step();
  }
  return startedAt(s, file) >= 0;
}

const std::string kCatVoice = Engine::voicePath("cat"), kCatName = Engine::nameSoundPath("cat");

}  // namespace

TEST(ScratchWin, ATitledPictureFadesInItsTitleSpeaksAt500msThenPlaysItsNameAndItsShow) {
  Surface s;
  s.show(1);  // "Cat" with the show "bees"
  int hidden = 0;
  // The callback is called within win() itself, so the count can be read right after it without a
  // frame between.
  s.r.globals().particlesStartCallback = [&] { ++hidden; };
  double wonAt = s.r.rt().now();
  s.manager.win();
  EXPECT_EQ(hidden, 1);
  EXPECT_FLOAT_EQ(s.manager.cover()->alpha, 0);
  EXPECT_FALSE(showRunning(s));

  // The title: on top of the game layer, a black shadow 2 units down and right of the white text.
  auto title = s.manager.titleGroup();
  ASSERT_TRUE(title);
  EXPECT_EQ(s.layer->childAt(s.layer->numChildren() - 1), title);
  ASSERT_EQ(title->numChildren(), 2u);
  auto shade = std::dynamic_pointer_cast<platform::Text>(title->childAt(0));
  auto face = std::dynamic_pointer_cast<platform::Text>(title->childAt(1));
  ASSERT_TRUE(shade && face);
  auto& g = s.r.globals();
  // With a height of 480 the box is 64.8 high on a long screen and 43.2 on others. The text is
  // centred in it at the bottom edge: 480 - 32.4 = 447.6 for the long one.
  float box = g.aspectRatio > 1.5 ? g.h * 0.15f * 0.9f : g.h * 0.1f * 0.9f;
  EXPECT_EQ(face->text(), "CAT");
  EXPECT_EQ(face->color, (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(shade->color, (platform::Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(face->x, g.w / 2);
  EXPECT_FLOAT_EQ(face->y, g.h - box / 2);
  EXPECT_FLOAT_EQ(shade->x, face->x + 2);
  EXPECT_FLOAT_EQ(shade->y, face->y + 2);
  auto& fonts = s.r.run().use<tamsel::fonts::Fonts>();
  // The size is fitted to a fixed sample text and not to "CAT", so a short title is not blown up
  // to fill the width.
  EXPECT_FLOAT_EQ(face->fontSize(), fonts.getOptimalSize(fonts.defaultFont, "Long object Name", 0.8f * g.w, box));
  EXPECT_FLOAT_EQ(title->alpha, 0);

  s.r.rt().advance(450);
  EXPECT_LT(startedAt(s, kCatVoice), 0);
  EXPECT_GT(title->alpha, 0.3f);
  EXPECT_LT(title->alpha, 0.6f);
  // 450 ms have passed and at most about 100 more are run. The next check narrows the start to
  // within 20 ms of 500, which leaves room for whole frames.
  ASSERT_TRUE(runUntilStarted(s, kCatVoice, 100));
  EXPECT_NEAR(startedAt(s, kCatVoice) - wonAt, 500, 20);
  EXPECT_LT(startedAt(s, kCatName), 0);
  EXPECT_FALSE(showRunning(s));

  // When the voice has played to its end: the name sound and, at the same moment, the show.
  ASSERT_TRUE(runUntilStarted(s, kCatName, 10000));
  // No frame is run since the name sound was found, so this shows that both began in the same
  // step.
  EXPECT_TRUE(showRunning(s));
  s.r.rt().advance(3000);
  EXPECT_FLOAT_EQ(title->alpha, 1);
  for (auto o : {platform::ObjectPtr(s.manager.picture()), platform::ObjectPtr(s.manager.frame())}) {
    EXPECT_FLOAT_EQ(o->xScale, 1.15f);
    EXPECT_FLOAT_EQ(o->yScale, 1.15f);
    EXPECT_LE(std::fabs(o->rotation), 5);
    // Equal to its own rounding means a whole number of degrees. Picture and frame must share the
    // angle, or the frame would no longer fit the picture.
    EXPECT_FLOAT_EQ(o->rotation, std::round(o->rotation));
    EXPECT_FLOAT_EQ(o->rotation, s.manager.picture()->rotation);
  }
  EXPECT_FLOAT_EQ(s.layer->childAt(0)->xScale, 1.15f);  // the shadow
}

TEST(ScratchWin, WhatFollowsTheWinDependsOnTitleAndShow) {
  struct Case {
    int picture;
    bool voice, completion, showAtOnce, showLater;
  };
  const Case cases[] = {
      {2, true, false, false, false},  // "Dog": title and no show
      {3, false, true, true, false},   // "car": no title, the show "snow"
      {4, false, true, false, false},  // "cow": neither
  };
  for (auto& c : cases) {
    Surface s;
    s.show(c.picture);
    const std::string name = s.manager.scratchPack.name;
    s.manager.win();
    // Read straight after win(), before any time passes, which separates a show at once from one
    // that waits for the voice.
    EXPECT_EQ(showRunning(s), c.showAtOnce) << name;
    EXPECT_EQ(startedAt(s, Manager::COMPLETION_SOUND) >= 0, c.completion) << name;
    // The title and the voice go together, so one flag of the case stands for both.
    EXPECT_EQ(static_cast<bool>(s.manager.titleGroup()), c.voice) << name;
    // Long enough for the 500 ms wait, the voice and the start of the name sound.
    s.r.rt().advance(8000);
    EXPECT_EQ(startedAt(s, Engine::voicePath(name)) >= 0, c.voice) << name;
    EXPECT_EQ(startedAt(s, Engine::nameSoundPath(name)) >= 0, c.voice) << name;
    EXPECT_EQ(s.particles().findEmitter("E1").has_value(), c.showAtOnce || c.showLater) << name;
  }
}

TEST(ScratchWin, TheTitleBoxIsTallerOnScreensLongerThanThreeToTwo) {
  // The limit itself belongs to the small box: 1.5 gives 0.1 * 0.9 = 0.09 of the height, 1.51
  // gives 0.15 * 0.9 = 0.135.
  for (double ratio : {1.5, 1.51}) {
    Surface s;
    s.r.globals().aspectRatio = ratio;
    s.show(1);
    s.manager.win();
    auto face = s.manager.titleGroup()->childAt(1);
    float h = s.r.globals().h;
    EXPECT_NEAR(face->y, h - (ratio > 1.5 ? 0.135f : 0.09f) * h / 2, 1e-3) << ratio;
  }
}

TEST(ScratchWin, ARebuildHomeOrNewPictureEndsThePendingVoiceChain) {
  enum class Cut { restartBeforeVoice, restartDuringVoice, effectDuringVoice, home, newPicture };
  for (Cut cut : {Cut::restartBeforeVoice, Cut::restartDuringVoice, Cut::effectDuringVoice, Cut::home, Cut::newPicture}) {
    Surface s;
    s.show(1);
    s.manager.win();
    // These two cuts come 200 ms after the win, before the voice is due at 500 ms; the other three
    // wait until it has started.
    bool voiceExpected = cut != Cut::restartBeforeVoice && cut != Cut::home;
    if (voiceExpected) ASSERT_TRUE(runUntilStarted(s, kCatVoice, 600));
    else s.r.rt().advance(200);
    switch (cut) {
      case Cut::restartBeforeVoice:
      case Cut::restartDuringVoice: s.manager.restart(s.layer); break;
      case Cut::effectDuringVoice: s.manager.difficulty(s.layer); break;
      case Cut::home:
        // The flag goes up before destroy, so a step of the chain that is still pending can see
        // that the scene is leaving.
        s.manager.shouldBeDestroyed = true;
        s.manager.destroy();
        break;
      case Cut::newPicture:
        s.manager.destroy();
        s.show(3);
        break;
    }
    // Long enough for the voice to end, short enough that a show started then would still run.
    s.r.rt().advance(2500);
    int c = static_cast<int>(cut);
    EXPECT_EQ(startedAt(s, kCatVoice) >= 0, voiceExpected) << c;
    EXPECT_LT(startedAt(s, kCatName), 0) << c;
    // After a new picture this is the name of "car", so neither the old nor the new picture may
    // speak its name.
    EXPECT_LT(startedAt(s, Engine::nameSoundPath(s.manager.scratchPack.name)), 0) << c;
    // The rebuilt surface may have its emitter ready again, so it is the running flag that must be
    // false.
    EXPECT_FALSE(showRunning(s)) << c;
    EXPECT_FALSE(s.manager.isWon()) << c;
  }
}

TEST(ScratchWin, HomeDuringTheFirst500msKeepsTheVoiceFromStarting) {
  Surface s;
  s.show(2);
  s.manager.win();
  // The flag alone is set and the surface stays built: the pending voice step has to look at it
  // when its time comes.
  s.manager.shouldBeDestroyed = true;
  s.r.rt().advance(2000);
  EXPECT_LT(startedAt(s, Engine::voicePath("dog")), 0);
}

TEST(ScratchWin, TheStartCallbackReachesOnlyAScenesLayerThatIsStillThere) {
  Surface s;
  s.show(2);
  int calls = 0;
  s.r.globals().particlesStartCallback = [&] { ++calls; };
  s.manager.win();
  EXPECT_EQ(calls, 1);
  // The layer object is still held by the fixture, so the pointer stays valid; what has changed is
  // that it is off the stage.
  s.layer->removeSelf();  // the scene went without destroying the surface
  s.manager.win();
  EXPECT_EQ(calls, 1);
}

TEST(ScratchWin, AWinParticleThatNamesNoShowIsLoggedAndMeansNoShow) {
  Surface s(Json::array({record("car", nullptr, "fireworks")}));
  s.show(1);
  // The given name is kept as it came, while the empty emitter name is what marks the picture as
  // having no show.
  EXPECT_EQ(s.manager.winParticle, "fireworks");
  EXPECT_TRUE(s.manager.emitterName1.empty());
  EXPECT_TRUE(s.r.printed("no win show named"));
  s.manager.win();
  EXPECT_GE(startedAt(s, Manager::COMPLETION_SOUND), 0);
  EXPECT_FALSE(s.particles().findEmitter("E1"));
  s.r.rt().advance(1000);
  EXPECT_EQ(s.particles().liveCount(), 0u);
}

TEST(ScratchWin, TheShowIsPreparedAtEveryBuildWithItsEmittersAndTypes) {
  Surface s;
  // No win follows in this test: emitters and particle types are set up by the build, ready for a
  // later start.
  s.show(1);  // "bees": two figures from the bottom right
  EXPECT_EQ(s.manager.emitterName1, "E1");
  EXPECT_EQ(s.manager.emitterName2, "E2");
  EXPECT_EQ(s.manager.subParticleName, "ballp.pngsub");
  auto e1 = s.particles().findEmitter("E1");
  ASSERT_TRUE(e1);
  // One unit inside the right edge, and at nine tenths of the height: 432 on a height of 480.
  EXPECT_DOUBLE_EQ(e1->x, s.r.globals().w - 1);
  EXPECT_NEAR(e1->y, 0.9 * s.r.globals().h, 1e-3);
  EXPECT_DOUBLE_EQ(e1->direction, 320);
  for (auto* type : {"bee1.png", "bee2.png", "ballp.pngsub"}) ASSERT_TRUE(s.particles().typeParams(type)) << type;
  EXPECT_EQ(s.particles().typeParams("bee2.png")->image, "assets/game/Particles/bee2.png");
  // Figures react to a touch; the small burst particles have no handler.
  EXPECT_TRUE(s.particles().typeParams("bee1.png")->onTouch);
  EXPECT_FALSE(s.particles().typeParams("ballp.pngsub")->onTouch);
  // A picture without a show keeps its sparks only.
  s.manager.destroy();
  s.show(2);
  EXPECT_TRUE(s.manager.emitterName1.empty());
  EXPECT_FALSE(s.particles().findEmitter("E1"));
  EXPECT_TRUE(s.particles().typeParams(Manager::SPARK_TYPE));
}

TEST(ScratchWin, TouchedFiguresPopWithTheirSoundAndEveryEndingFigureBurstsWhereItEnds) {
  Surface s;
  s.show(3);  // "car": the show "snow", pop sound pop1.mp3
  s.manager.win();
  // Let figures fall in and fade up.
  std::optional<platform::particles::ParticleView> figure;
  // Waits up to 120 frames for a snowflake at least 40 units from the top and bottom edges, so
  // that the touch and not the edge ends it.
  for (int i = 0; i < 120 && !figure; ++i) {
    s.r.rt().step();
    for (auto& p : s.particles().liveParticles()) {
      if (p.typeName.rfind("snowflake", 0) == 0 && p.y > 40 && p.y < s.r.globals().h - 40) figure = p;
    }
  }
  ASSERT_TRUE(figure);
  // Many figures share a type name, so the one that was touched is followed by its id.
  auto alive = [&](std::uint64_t id) {
    for (auto& p : s.particles().liveParticles())
      if (p.id == id) return true;
    return false;
  };
  ASSERT_TRUE(alive(figure->id));
  // Other figures may have burst already, so the later count is compared with this one and not
  // with 0.
  size_t burstsBefore = 0;
  for (auto& p : s.particles().liveParticles()) burstsBefore += p.typeName == "ballp.pngsub";
  s.r.touch(platform::TouchPhase::Began, static_cast<float>(figure->x), static_cast<float>(figure->y), 2);
  s.r.touch(platform::TouchPhase::Ended, static_cast<float>(figure->x), static_cast<float>(figure->y), 2);
  EXPECT_FALSE(alive(figure->id));
  EXPECT_GE(startedAt(s, "assets/game/Particles/pop1.mp3"), 0);
  s.r.rt().step();
  auto e2 = s.particles().findEmitter("E2");
  ASSERT_TRUE(e2);
  // E2 is moved to the place where a figure ends. The tolerance of 20 allows for the way the
  // figure went in between.
  EXPECT_NEAR(e2->x, figure->x, 20);
  EXPECT_NEAR(e2->y, figure->y, 20);
  size_t bursts = 0;
  for (auto& p : s.particles().liveParticles()) bursts += p.typeName == "ballp.pngsub";
  EXPECT_GT(bursts, burstsBefore);

  // Untouched figures end by their life time or at the screen's edge, and each bursts too.
  int restarts = 0;
  double lastElapsed = 0;
  for (int i = 0; i < 60 * 12; ++i) {
    s.r.rt().step();
    auto now = s.particles().findEmitter("E2");
    // The elapsed time falls when the emitter starts over, which happens at a burst. Two bursts
    // within one frame show as one fall, so the count is a lower bound.
    if (now && now->elapsedMs < lastElapsed) ++restarts;
    if (now) lastElapsed = now->elapsedMs;
  }
  EXPECT_GT(restarts, 3);
}

TEST(ScratchWin, WithSoundOffTheShowStartsInSilenceAbout500msAfterTheWin) {
  Surface s;
  s.show(1);
  s.r.run().use<tamsel::sound::Sound>().enableSound(false);
  s.touchCell(platform::TouchPhase::Began, 1);
  EXPECT_FALSE(s.manager.scrapeChannel());
  s.touchCell(platform::TouchPhase::Ended, 1);
  s.manager.win();
  // 450 ms is before the voice would be due and 550 ms after it. With sound off there is no voice
  // to wait for, so the show follows directly.
  s.r.rt().advance(450);
  EXPECT_FALSE(showRunning(s));
  s.r.rt().advance(100);
  EXPECT_TRUE(showRunning(s));
  EXPECT_TRUE(s.r.soundsStarted().empty());
}

TEST(ScratchWin, AVoiceThatCannotBeFoundEndsTheChainWhileTheTitleStillFadesIn) {
  Surface s(Json::array({record("mute", "Mute", "snow")}));
  // The same list under a level base that holds a picture without any sounds.
  s.r.run().use<tamsel::configuration::App>().getEngineConfig("scratch")->at("images")["levelBase"] = "extra/";
  std::filesystem::create_directories(s.r.resourceDir() + "/extra/mute");
  // Without options copy_file throws if the target exists, so the resource directory must not hold
  // this file yet.
  std::filesystem::copy_file(std::string(PELLOMAR_RESOURCE_DIR) + "/assets/game/levels/cat/level.png",
                             s.r.resourceDir() + "/extra/mute/level.png");
  // The picture has to load, or win() would return early and the checks below would pass for the
  // wrong reason.
  ASSERT_GT(s.show(1).width, 0);
  s.manager.win();
  s.r.rt().advance(3000);
  EXPECT_TRUE(s.r.printed("Sound assets/game/levels/mute/voice_mute.mp3 not found"));
  EXPECT_LT(startedAt(s, Engine::nameSoundPath("mute")), 0);
  EXPECT_FALSE(showRunning(s));
  auto e1 = s.particles().findEmitter("E1");
  ASSERT_TRUE(e1);
  EXPECT_DOUBLE_EQ(e1->elapsedMs, 0);  // never started
  EXPECT_FLOAT_EQ(s.manager.titleGroup()->alpha, 1);
}

TEST(ScratchWin, AVoiceCutShortByAnotherSoundEndsTheChain) {
  Surface s;
  s.show(1);
  s.manager.win();
  ASSERT_TRUE(runUntilStarted(s, kCatVoice, 600));
  // The click cuts the voice off before its end. Only a voice that plays to its end leads on to
  // the name and the show, unlike the case with sound off.
  s.r.run().use<tamsel::sound::Sound>().loadAndPlaySoundFile("assets/sounds/click.mp3", {}, platform::Folder::Resource,
                                                             true);
  s.r.rt().advance(3000);
  EXPECT_LT(startedAt(s, kCatName), 0);
  EXPECT_FALSE(showRunning(s));
}
