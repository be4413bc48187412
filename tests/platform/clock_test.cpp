/*
 * Checks easing curves, timers, tweens and error handling on the runtime's virtual clock. No real
 * time passes: advance() runs the frames that fit into the given milliseconds, and callbacks fire
 * inside those frames. Times are therefore exact only to a frame, and the expectations leave room
 * for that. Several tests remove an object or cancel a handle first and then advance well past the
 * due time to show that nothing happens.
 */
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (std::string kind : {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Back", "Elastic", "Bounce"})
    for (std::string pre : {"in", "out", "inOut", "outIn"}) {
      auto e = easingByName(pre + kind);
      EXPECT_NEAR(e(0), 0, 1e-9) << pre << kind;
      EXPECT_NEAR(e(1), 1, 1e-9) << pre << kind;
    }
  // Easing out mirrors the square: 1 - (1 - 0.5) * (1 - 0.5) = 0.75.
  EXPECT_NEAR(easingByName("outQuad")(0.5), 0.75, 1e-9);
  EXPECT_NEAR(easingByName("linear")(0.25), 0.25, 1e-9);
  EXPECT_GT(easingByName("inOutBack")(0.9), 1.0);  // overshoots before it settles
}

struct ClockTest : ::testing::Test {
  RunFixture f;
  Runtime& rt() { return f.rt(); }
};

TEST_F(ClockTest, VirtualClockAdvancesSixtyFramesASecond) {
  rt().advance(1000);
  EXPECT_EQ(rt().frameCount(), 60u);
  EXPECT_NEAR(rt().now(), 1000, 1e-6);
}

TEST_F(ClockTest, TimersFireAfterTheirDelayForTheirIterations) {
  std::vector<double> fired;
  rt().timers().performWithDelay(100, [&](TimerEvent&) { fired.push_back(rt().now()); }, 3);
  // If the cancel failed, this would add a -1 and make four entries instead of three.
  auto cancelled = rt().timers().performWithDelay(50, [&](TimerEvent&) { fired.push_back(-1); });
  rt().timers().cancel(cancelled);
  rt().advance(1000);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_GE(fired[0], 100);
  // A timer fires on the first frame at or after its due time, so it may be late by up to one
  // frame but not early.
  EXPECT_LT(fired[0], 100 + Runtime::kFrameMs + 1e-6);
  EXPECT_GE(fired[2], 300);
}

TEST_F(ClockTest, ATimerOfARemovedObjectDoesNothing) {
  auto r = newRect(&rt().display().stage(), 0, 0, 10, 10);
  int n = 0;
  rt().timers().performWithDelay(100, [&](TimerEvent&) { ++n; }, 1, r);
  // The test still holds r, so the timer has to go by the object being removed, not by its memory
  // being freed.
  r->removeSelf();
  rt().advance(500);
  EXPECT_EQ(n, 0);
}

TEST_F(ClockTest, TweensReachTheirEndValuesExactlyOnce) {
  auto& st = rt().display().stage();
  struct Case {
    bool delta;
    int iterations;
    float expectX;
    // From x = 100, a plain target of 200 ends at 200, while a delta of 200 ends at 300. Three
    // iterations still end at the target and complete once, not once per round.
    int completions;
  } cases[] = {{false, 1, 200, 1}, {true, 1, 300, 1}, {false, 3, 200, 1}};
  for (auto& c : cases) {
    auto r = newRect(&st, 100, 0, 10, 10);
    int done = 0;
    TweenParams p;
    p.time = 300;
    p.delay = 100;
    p.easing = "outQuad";
    p.delta = c.delta;
    p.iterations = c.iterations;
    p.set(Prop::X, 200);
    p.onComplete = [&](DisplayObject&) { ++done; };
    rt().tweens().to(r, p);
    rt().advance(90);
    EXPECT_FLOAT_EQ(r->x, 100);  // still in its delay
    rt().advance(2000);
    EXPECT_FLOAT_EQ(r->x, c.expectX);
    EXPECT_EQ(done, c.completions);
    r->removeSelf();
  }
}

TEST_F(ClockTest, FromTweensStartAtTheGivenValues) {
  auto r = newRect(&rt().display().stage(), 0, 0, 10, 10);
  r->alpha = 1;
  TweenParams p;
  p.time = 200;
  p.set(Prop::Alpha, 0);
  rt().tweens().from(r, p);
  // The given value applies at once, before any frame has run; the tween then leads back to the
  // alpha of 1 the object had.
  EXPECT_FLOAT_EQ(r->alpha, 0);
  rt().advance(100);
  EXPECT_GT(r->alpha, 0.3f);
  rt().advance(200);
  EXPECT_FLOAT_EQ(r->alpha, 1);
}

TEST_F(ClockTest, CancelStopsTweensByHandleObjectAndTag) {
  auto& st = rt().display().stage();
  auto a = newRect(&st, 0, 0, 10, 10), b = newRect(&st, 0, 0, 10, 10), c = newRect(&st, 0, 0, 10, 10);
  TweenParams p;
  p.time = 100;
  p.set(Prop::Y, 50);
  auto ida = rt().tweens().to(a, p);
  rt().tweens().to(b, p);
  // The same parameters are reused, and only the tween started after this line carries the tag.
  p.tag = "t";
  rt().tweens().to(c, p);
  EXPECT_TRUE(rt().tweens().cancel(ida));
  EXPECT_EQ(rt().tweens().cancel(b.get()), 1);
  EXPECT_EQ(rt().tweens().cancelTag("t"), 1);
  rt().advance(200);
  EXPECT_FLOAT_EQ(a->y, 0);
  EXPECT_FLOAT_EQ(b->y, 0);
  EXPECT_FLOAT_EQ(c->y, 0);
  // An owner cancels only its own tag; untagged tweens belong to no owner.
  platform::TaggedTweens owner(rt().tweens(), "t");
  // With the tag cleared, the one on a's tween can only come from the owner.
  p.tag.clear();
  owner.to(a, p);
  rt().tweens().to(b, p);
  EXPECT_EQ(owner.cancel(), 1);
  // An empty tag matches nothing, not even b's untagged tween, which is the one still counted
  // below.
  EXPECT_EQ(rt().tweens().cancelTag(""), 0);
  EXPECT_EQ(rt().tweens().size(), 1u);
  EXPECT_THROW(platform::TaggedTweens(rt().tweens(), ""), std::invalid_argument);
}

TEST_F(ClockTest, RemovingAnObjectEndsItsTweensWithoutCompletion) {
  auto g = newGroup(&rt().display().stage());
  auto r = newRect(g.get(), 0, 0, 10, 10);
  bool completed = false;
  TweenParams p;
  p.time = 100;
  p.set(Prop::X, 50);
  p.onComplete = [&](DisplayObject&) { completed = true; };
  rt().tweens().to(r, p);
  rt().advance(50);
  g->removeSelf();  // the parent goes; the child's tween goes with it
  rt().advance(200);
  EXPECT_FALSE(completed);
  EXPECT_EQ(rt().tweens().size(), 0u);
  // Removing the parent marks the child as removed too, although the test still holds it.
  EXPECT_TRUE(r->isRemoved());
}

TEST_F(ClockTest, AnExceptionInACallbackIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> errors;
  rt().setUnhandledErrorListener([&](const UnhandledError& e) { errors.push_back(e.message); return true; });
  int after = 0;
  rt().timers().performWithDelay(10, [](TimerEvent&) { throw std::runtime_error("boom"); });
  rt().timers().performWithDelay(10, [&](TimerEvent&) { ++after; });
  // The frame count equals 3 in a single frame, so this throws once. That is later than the 10 ms
  // timers, which are due by the first frame, hence the order of the two messages.
  rt().listeners().add(platform::EventType::EnterFrame, [&](Event&) -> bool { if (rt().frameCount() == 3) throw std::runtime_error("frame"); return false; });
  rt().advance(100);
  EXPECT_EQ(errors, (std::vector<std::string>{"boom", "frame"}));
  // Both timers are due in the same frame, and the second must run although the first one threw.
  EXPECT_EQ(after, 1);
}
