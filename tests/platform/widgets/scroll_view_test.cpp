#include <gtest/gtest.h>

#include "platform/widgets/scroll_view.hpp"
#include "support/test_run.hpp"

using namespace platform;
using namespace platform::widgets;
using testing_support::RunFixture;

namespace {

struct ScrollViewTest : ::testing::Test {
  RunFixture f;
  Group& stage() { return f.rt().display().stage(); }
  void touch(platform::TouchPhase phase, float x, float y) { f.rt().input().touch(phase, 1, x, y, f.rt().now()); }
  // A view of 200 x 100 with its top-left corner at (0, 100) and content of 600 x 300.
  std::shared_ptr<ScrollView> view(ScrollViewOptions o = {}) {
    o.left = 0;
    o.top = 100;
    o.width = 200;
    o.height = 100;
    if (o.scrollWidth == 0) o.scrollWidth = 600;
    if (o.scrollHeight == 0) o.scrollHeight = 300;
    return newScrollView(f.rt(), o, &stage());
  }
  void drag(float x0, float y0, float x1, float y1) {
    touch(platform::TouchPhase::Began, x0, y0);
    touch(platform::TouchPhase::Moved, x1, y1);
    touch(platform::TouchPhase::Ended, x1, y1);
  }
};

}  // namespace

TEST_F(ScrollViewTest, AHandedOverTouchScrollsFromWhereItWasHanded) {
  auto sv = view({.verticalScrollDisabled = true});
  auto tile = newRect(nullptr, 50, 50, 50, 50);
  sv->insert(tile);
  std::vector<std::string> seen;
  tile->addEventListener(platform::EventType::Touch, [&](Event& e) {
    seen.push_back(std::string(platform::toString(e.phase)));
    if (e.phase == platform::TouchPhase::Moved && std::fabs(e.x - e.xStart) > 10) sv->takeFocus(e);
    return true;
  });
  touch(platform::TouchPhase::Began, 50, 150);  // the tile's centre on the screen
  touch(platform::TouchPhase::Moved, 58, 150);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, 0);
  touch(platform::TouchPhase::Moved, 62, 150);  // handed over here: the scroll starts at this point
  touch(platform::TouchPhase::Moved, 22, 150);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -40);
  touch(platform::TouchPhase::Moved, 2, 170);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -60);
  EXPECT_FLOAT_EQ(sv->contentPosition().y, 0);
  touch(platform::TouchPhase::Ended, 2, 170);
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "moved"}));  // the end went to the view
  EXPECT_FLOAT_EQ(tile->localToContent(0, 0).x, -10);
}

TEST_F(ScrollViewTest, ContentPositionsAreSetAtOnceOrOverTimeAndATouchCancelsTheScroll) {
  auto sv = view({.topPadding = 5, .leftPadding = 10, .rightPadding = 30});
  auto item = newRect(nullptr, 0, 0, 10, 10);
  item->anchorX = item->anchorY = 0;
  sv->insert(item);
  EXPECT_FLOAT_EQ(item->localToContent(0, 0).x, 10);  // placed after the paddings
  EXPECT_FLOAT_EQ(item->localToContent(0, 0).y, 105);
  EXPECT_FLOAT_EQ(sv->contentWidth(), 640);
  auto far = newRect(nullptr, 900, 0, 20, 10);  // reaches x 910: the content grows with it
  sv->insert(far);
  EXPECT_FLOAT_EQ(sv->contentWidth(), 950);

  int done = 0;
  sv->scrollToPosition(-120, -30, 0, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -120);
  sv->scrollToPosition(-300, std::nullopt, 500, [&] { ++done; });
  f.rt().advance(250);
  float mid = sv->contentPosition().x;
  EXPECT_LT(mid, -120);
  EXPECT_GT(mid, -300);
  f.rt().advance(300);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -300);
  EXPECT_FLOAT_EQ(sv->contentPosition().y, -30);
  EXPECT_EQ(done, 2);

  sv->scrollToPosition(0, 0, 500, [&] { ++done; });
  f.rt().advance(100);
  touch(platform::TouchPhase::Began, 100, 150);  // the finger stops the scroll where it is
  Point held = sv->contentPosition();
  touch(platform::TouchPhase::Ended, 100, 150);
  f.rt().advance(600);
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, held.x);
}

TEST_F(ScrollViewTest, ReleasedBeyondItsRangeTheContentSpringsBack) {
  struct Case {
    float from, to;  // finger x; the view starts at rest
    float pulled, rest;
  } cases[] = {
      {50, 110, 30, 0},          // pulled past the start at half speed
      {190, -390, -490, -400},   // 580 left: 400 in range, then 180 more at half speed
      {190, 70, -120, -120},     // within range: stays
  };
  for (auto& c : cases) {
    auto sv = view({.verticalScrollDisabled = true});
    touch(platform::TouchPhase::Began, c.from, 150);
    touch(platform::TouchPhase::Moved, c.to, 150);
    EXPECT_FLOAT_EQ(sv->contentPosition().x, c.pulled) << c.to;
    touch(platform::TouchPhase::Ended, c.to, 150);
    f.rt().advance(400);
    EXPECT_FLOAT_EQ(sv->contentPosition().x, c.rest) << c.to;
    sv->removeSelf();
  }
}

TEST_F(ScrollViewTest, LocksKeepAxesStill) {
  struct Case {
    ScrollViewOptions o;
    float x, y;
  } cases[] = {
      {{}, -50, -40},
      {{.horizontalScrollDisabled = true}, 0, -40},
      {{.verticalScrollDisabled = true}, -50, 0},
      {{.isLocked = true}, 0, 0},
  };
  for (auto& c : cases) {
    auto sv = view(c.o);
    drag(150, 180, 100, 140);
    f.rt().advance(400);
    EXPECT_FLOAT_EQ(sv->contentPosition().x, c.x);
    EXPECT_FLOAT_EQ(sv->contentPosition().y, c.y);
    sv->removeSelf();
  }
  auto small = view({.scrollWidth = 150, .verticalScrollDisabled = true});  // narrower than the view
  drag(150, 150, 100, 150);
  f.rt().advance(400);
  EXPECT_FLOAT_EQ(small->contentPosition().x, 0);
}

TEST_F(ScrollViewTest, UnhandledTouchesOfObjectsInsideReachTheViewAndHiddenOnesAreNotHit) {
  auto sv = view({.verticalScrollDisabled = true});
  bool answer = false;
  int itemTouches = 0;
  auto item = newRect(nullptr, 60, 50, 40, 40);
  auto outside = newRect(nullptr, 260, 50, 40, 40);  // beyond the view's right edge
  sv->insert(item);
  sv->insert(outside);
  item->addEventListener(platform::EventType::Touch, [&](Event&) { ++itemTouches; return answer; });
  bool outsideHit = false;
  outside->addEventListener(platform::EventType::Touch, [&](Event&) { outsideHit = true; return true; });
  drag(60, 150, 20, 150);
  EXPECT_EQ(itemTouches, 1);  // the began; the view took the rest
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -40);
  answer = true;
  drag(60 - 40, 150, 0, 150);  // the item handles every phase: nothing scrolls
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -40);
  touch(platform::TouchPhase::Began, 230, 150);  // the outside item's old place lies outside the view
  touch(platform::TouchPhase::Ended, 230, 150);
  EXPECT_FALSE(outsideHit);
}

TEST_F(ScrollViewTest, AReleaseInMotionGlidesAndStopsWithinRange) {
  auto sv = view({.verticalScrollDisabled = true});
  touch(platform::TouchPhase::Began, 190, 150);
  for (float x : {180.0f, 170.0f, 160.0f}) {
    f.rt().step();
    touch(platform::TouchPhase::Moved, x, 150);  // 10 units a frame: 0.6 units per ms
  }
  touch(platform::TouchPhase::Ended, 160, 150);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -30);
  f.rt().advance(100);
  float gliding = sv->contentPosition().x;
  EXPECT_LT(gliding, -40);
  f.rt().advance(1500);
  float rest = sv->contentPosition().x;
  EXPECT_LT(rest, gliding);
  EXPECT_NEAR(rest, -30 - 0.6 * 0.6 / (2 * 0.0025), 3);  // even slowing from 0.6 units per ms

  touch(platform::TouchPhase::Began, 190, 150);  // a fling far past the end stops at the end
  for (float x : {150.0f, 110.0f, 70.0f}) {
    f.rt().step();
    touch(platform::TouchPhase::Moved, x, 150);
  }
  touch(platform::TouchPhase::Ended, 70, 150);
  f.rt().advance(1500);
  EXPECT_FLOAT_EQ(sv->contentPosition().x, -400);
}
