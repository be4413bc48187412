/*
 * Opens the ParentLock window through the widget kit and answers it with simulated touches on its
 * numbered buttons, found by their handles. The tests cover the question and layout, the three
 * ways to leave the window (right number, wrong number, close button), and the scale chosen from
 * the screen's pixel size. A callback has to be set on the lock before the answer is given, and it
 * is expected to run after the window has gone.
 */
#include "widgets/ParentLock.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "app/config.hpp"
#include "platform/widgets/kit.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"

using platform::widgets::Kit;
using testing_support::RunFixture;
using widgets::ParentLock;

namespace {

struct LockFixture {
  RunFixture f;
  // The app's configuration runs before anything asks for the lock, as lock() creates it on first
  // use.
  LockFixture() { app::runConfig(f.run()); }
  ParentLock& lock() { return f.run().use<ParentLock>(); }
  Kit& kit() { return f.rt().service<Kit>(); }
  void press(const std::string& handle) {
    auto w = kit().widget(handle);
    // A missing handle ends just this helper, and the test goes on to its own checks.
    ASSERT_TRUE(w) << handle;
    auto at = w->localToContent(0, 0);
    f.rt().input().touch(platform::TouchPhase::Began, 1, at.x, at.y, f.rt().now());
    f.rt().input().touch(platform::TouchPhase::Ended, 1, at.x, at.y, f.rt().now());
    // One step after the release lets the window and the callback settle before the test looks at
    // them.
    f.rt().step();
  }
};

}  // namespace

TEST(ParentLock, TheWindowAsksForASmallSumWithNineButtonsInThreeRows) {
  LockFixture t;
  t.lock().create();
  auto window = t.kit().window(ParentLock::kWindow);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->options().caption, "Parent Gate");
  EXPECT_TRUE(window->modalLayer());
  ASSERT_EQ(window->widgets().size(), 10u);
  auto* label = dynamic_cast<platform::widgets::Label*>(window->widgets()[0].get());
  ASSERT_TRUE(label);
  std::smatch m;
  std::string text = label->text();
  // Both numbers lie between 1 and 4, so the answer is 2 to 8 and one of the nine buttons fits.
  ASSERT_TRUE(std::regex_match(text, m, std::regex(R"(([1-4]) \+ ([1-4]) = \?)")));
  EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[2]), t.lock().answer());
  // Columns left, centre and right; each row below the last, and the window grew to hold them.
  std::vector<platform::Point> at;
  for (int n = 1; n <= 9; ++n) at.push_back(t.kit().widget("BUT_" + std::to_string(n))->localToContent(0, 0));
  for (int r = 0; r < 3; ++r) {
    EXPECT_LT(at[r * 3].x, at[r * 3 + 1].x);
    EXPECT_LT(at[r * 3 + 1].x, at[r * 3 + 2].x);
    EXPECT_FLOAT_EQ(at[r * 3].y, at[r * 3 + 2].y);
    if (r > 0) {
      // Compares the first button of a row with the last of the row above: for r = 1 that is index
      // 3 against index 2, buttons 4 and 3.
      EXPECT_GT(at[r * 3].y, at[r * 3 - 1].y);
    }
  }
  EXPECT_GT(window->windowHeight(), 3 * 48.0f);
}

TEST(ParentLock, EveryNumberClosesTheWindowAndOnlyTheRightOneRunsTheCallbackAfterwards) {
  for (bool right : {false, true}) {
    LockFixture t;
    int calls = 0;
    bool windowGoneFirst = false;
    t.lock().parentLockCallback = [&] {
      ++calls;
      // Looks the window up from inside the callback, the one moment that shows whether it was
      // closed first.
      windowGoneFirst = t.kit().window(ParentLock::kWindow) == nullptr;
    };
    t.lock().create();
    t.f.rt().advance(600);  // the window has faded in
    int answer = t.lock().answer();
    // The answer is at most 8, so the number after it is at most 9 and has a button.
    int pressed = right ? answer : (answer == 8 ? 9 : answer + 1);
    t.press("BUT_" + std::to_string(pressed));
    EXPECT_FALSE(t.kit().window(ParentLock::kWindow));
    EXPECT_EQ(calls, right ? 1 : 0);
    if (right) {
      EXPECT_TRUE(windowGoneFirst);
    }
  }
}

TEST(ParentLock, TheCloseButtonNeverRunsTheCallback) {
  LockFixture t;
  int calls = 0;
  t.lock().parentLockCallback = [&] { ++calls; };
  t.lock().create();
  auto window = t.kit().window(ParentLock::kWindow);
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->options().onClose);
  // Calls the close handler directly, without a touch on the window's corner.
  window->options().onClose(*window);
  t.f.rt().step();
  EXPECT_FALSE(t.kit().window(ParentLock::kWindow));
  EXPECT_EQ(calls, 0);
  // A new window can be opened afterwards, with a new question.
  t.lock().create();
  EXPECT_TRUE(t.kit().window(ParentLock::kWindow));
}

TEST(ParentLock, ScreensWithASideOf1024PixelsCountAsTablets) {
  struct Case {
    int w, h;
    bool tablet;
  };
  // One side of 1024 pixels is enough: 1024 x 700 counts as a tablet, while 750 x 1023 misses by
  // one pixel.
  for (auto c : {Case{640, 960, false}, Case{1080, 1920, true}, Case{1024, 700, true}, Case{750, 1023, false}}) {
    RunFixture f;
    app::runConfig(f.run());
    // The size has to be set before the lock is first used, since the flag and the scale are read
    // from it straight afterwards with no update in between.
    f.rt().display().setPixelSize(c.w, c.h);
    auto& lock = f.run().use<ParentLock>();
    EXPECT_EQ(lock.isTablet, c.tablet) << c.w << " x " << c.h;
    EXPECT_FLOAT_EQ(lock.GUIScale, c.tablet ? 0.5f : 1.0f);
    EXPECT_EQ(f.run().use<tamsel::Globals>().extra["isTablet"], c.tablet);
  }
}
