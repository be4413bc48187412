/*
 * Checks a toast's whole life on a virtual clock: a band slides in at the top edge, rests, slides
 * back and takes its objects off the stage. The tests move time with until(), which takes an
 * absolute time, and read the band's position between steps. Further cases cover overlapping
 * toasts, a scene change, an early cleanUp(), text that must fit the band, the reduced band and a
 * tween cancel during the slide-out.
 */
#include "tamsel/toast.hpp"

#include <gtest/gtest.h>

#include "app/config.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"

using tamsel::Toast;
using tamsel::ToastMessage;

namespace {

struct ToastTest : ::testing::Test {
  testing_support::RunFixture f;
  void SetUp() override { app::runConfig(f.run()); }
  Toast& toast() { return f.run().use<Toast>(); }
  platform::Display& display() { return f.rt().display(); }
  // Runs the clock up to `ms` after the run's start.
  void until(double ms) { f.rt().advance(ms - f.rt().now()); }
  // Off stage means either that the toast has dropped its group or that the group is still held
  // but removed, so the pointer is tested before it is used.
  static bool onStage(const ToastMessage& t) { return t.messageGroup && !t.messageGroup->isRemoved(); }
};

}  // namespace

TEST_F(ToastTest, SlidesInStaysAndSlidesOutOnTheVirtualClock) {
  for (const char* message : {"Ad loaded", ""}) {
    SCOPED_TRACE(message);
    // The second pass begins 2540 ms after the first, so the sample times are offsets from here
    // rather than fixed clock values.
    double start = f.rt().now();
    auto t = toast().show(message);
    const float bandH = display().contentHeight() * 0.15f;
    EXPECT_FLOAT_EQ(t->bg->width(), display().contentWidth());
    EXPECT_FLOAT_EQ(t->bg->height(), bandH);
    EXPECT_FLOAT_EQ(t->bg->fill.color.a, 0.6f);
    EXPECT_EQ(t->messageText->text(), message);
    EXPECT_FLOAT_EQ(t->messageText->fontSize(), 18);
    EXPECT_FLOAT_EQ(t->messageGroup->x, display().contentWidth() / 2);
    EXPECT_FLOAT_EQ(t->messageGroup->y, display().screenOriginY());  // band bottom on the screen's top edge
    EXPECT_FLOAT_EQ(t->shownY(), bandH);

    until(start + 250);
    EXPECT_GT(t->messageGroup->y, t->hiddenY());
    EXPECT_LT(t->messageGroup->y, t->shownY());
    until(start + 520);
    EXPECT_FLOAT_EQ(t->messageGroup->y, t->shownY());
    until(start + 1980);
    EXPECT_FLOAT_EQ(t->messageGroup->y, t->shownY());
    until(start + 2250);
    EXPECT_LT(t->messageGroup->y, t->shownY());
    EXPECT_GT(t->messageGroup->y, t->hiddenY());
    // A separate pointer to the group is kept so that its removal can be checked after the toast
    // has let go of its parts.
    auto group = t->messageGroup;
    until(start + 2540);
    EXPECT_FALSE(onStage(*t));
    EXPECT_TRUE(group->isRemoved());
    EXPECT_EQ(t->bg, nullptr);
    EXPECT_EQ(t->messageText, nullptr);
    // Finished ids stay in the stashes: two slides and one timer have been started by now, though
    // none is still running.
    EXPECT_EQ(t->transitionStash.size(), 2u);
    EXPECT_EQ(t->timerStash.size(), 1u);
  }
}

TEST_F(ToastTest, TwoToastsOverlapAndLeaveOnTheirOwnSchedules) {
  auto first = toast().show("first");
  until(1000);
  auto second = toast().show("second");
  auto& kids = display().stage().children();
  EXPECT_EQ(kids.back(), second->messageGroup);  // the later one on top
  // At 2540 the second toast is 1540 ms old and at rest; its own end falls near 1000 + 2540 =
  // 3540, just before the last check.
  until(2540);
  EXPECT_FALSE(onStage(*first));
  EXPECT_TRUE(onStage(*second));
  EXPECT_FLOAT_EQ(second->messageGroup->y, second->shownY());
  until(3560);
  EXPECT_FALSE(onStage(*second));
}

TEST_F(ToastTest, ASceneChangeLeavesItAndInputPassesUnder) {
  auto& scenes = f.rt().scenes();
  scenes.registerScene("a", [] { return std::make_unique<platform::Scene>(); });
  scenes.registerScene("b", [] { return std::make_unique<platform::Scene>(); });
  scenes.gotoScene("a");
  auto t = toast().show("hello");
  // The toast sits outside the scene layer, which is why replacing scene a with b does not take it
  // along.
  EXPECT_FALSE(display().inSceneLayer(t->messageGroup.get()));
  until(600);
  scenes.gotoScene("b");
  f.rt().advance(100);
  EXPECT_TRUE(onStage(*t));
  // The band takes no touches: an object under it still gets them.
  int touches = 0;
  auto under = platform::newRect(&display().sceneLayer(), 160, 20, 320, 40);
  under->addEventListener(platform::EventType::Touch, [&](platform::Event&) { return ++touches > 0; });
  f.rt().input().touch(platform::TouchPhase::Began, 1, 160, 20, f.rt().now());
  EXPECT_EQ(touches, 1);
}

TEST_F(ToastTest, CleanUpDuringTheSlideInRemovesItAtOnce) {
  auto t = toast().show("bye");
  until(250);
  auto group = t->messageGroup;
  t->cleanUp();
  EXPECT_TRUE(group->isRemoved());
  EXPECT_FALSE(onStage(*t));
  // A timer left pending would start the slide-out on a group that is already gone.
  for (auto id : t->timerStash) EXPECT_FALSE(f.rt().timers().pending(id));
  // 3000 lies past the 2540 at which an untouched toast would have finished, so a late slide-out
  // would show up in the stash.
  until(3000);
  EXPECT_EQ(t->transitionStash.size(), 1u);  // no slide-out was started
  EXPECT_EQ(f.rt().tweens().size(), 0u);
}

TEST_F(ToastTest, EveryMessageFitsInsideTheBand) {
  // The ad manager's own notice, a long sentence and an endless word.
  for (std::string message : {std::string("Ad interstitial Called For (Simulator Warning)"),
                              std::string(12, ' ') + "a message far too long to stand on one line of a phone screen, "
                                                     "so it wraps inside the band",
                              std::string(120, 'W'), std::string("Ad loaded")}) {
    SCOPED_TRACE(message);
    auto t = toast().show(message);
    until(f.rt().now() + 600);
    auto text = t->messageText->contentBounds(), band = t->bg->contentBounds();
    EXPECT_GE(text.xMin, band.xMin);
    EXPECT_LE(text.xMax, band.xMax);
    EXPECT_GE(text.yMin, band.yMin);
    EXPECT_LE(text.yMax, band.yMax);
    EXPECT_NEAR((text.xMin + text.xMax) / 2, (band.xMin + band.xMax) / 2, 1);
    t->cleanUp();
  }
  // A short message keeps its one line at 18.
  auto t = toast().show("Ad loaded");
  EXPECT_FLOAT_EQ(t->messageText->fontSize(), 18);
  // The expected height is measured without a wrapping width, so a second line would make the text
  // taller and fail here.
  EXPECT_FLOAT_EQ(t->messageText->height(), platform::measureText(t->messageText->fontPath(), 18, "Ad loaded").height);
}

TEST_F(ToastTest, ReducedBandWhenAsked) {
  // The flag has to be set before createMessage(), which builds the band at its height: a content
  // height of 480 gives 48 here instead of 72.
  f.run().use<tamsel::Globals>().extra["reduceSize"] = true;
  auto t = toast().createMessage("small");
  EXPECT_FLOAT_EQ(t->bg->height(), display().contentHeight() * 0.10f);
  EXPECT_FLOAT_EQ(t->messageGroup->y, display().screenOriginY());  // built hidden, nothing started
  EXPECT_TRUE(t->transitionStash.empty());
}

TEST_F(ToastTest, LeavesTheScreenWhileAModeCancelsItsOwnTweens) {
  platform::TaggedTweens mode(f.rt().tweens(), "scenes.gallery.test");
  auto square = platform::newRect(&display().stage(), 0, 0, 10, 10);
  auto t = toast().show("Saved");
  until(2250);  // the toast is sliding out
  platform::TweenParams spin;
  spin.time = 1000;
  spin.set(platform::Prop::Rotation, 90);
  // The count of one below is the spin alone; the toast's slide does not belong to the mode and
  // must survive the cancel.
  mode.to(square, spin);
  // A mode's clean-up cancels everything it owns, in the middle of the toast's slide.
  EXPECT_EQ(mode.cancel(), 1);
  EXPECT_EQ(f.rt().tweens().cancelTag(""), 0);
  until(2600);
  EXPECT_FALSE(onStage(*t));
  EXPECT_FLOAT_EQ(square->rotation, 0);
}
