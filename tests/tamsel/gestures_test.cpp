#include "tamsel/gestures.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/shapes.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using tamsel::gestures::Gestures;
using ui_testing::UiFixture;

namespace {

struct Tap {
  int tile;
  float x, y;
};

// Three 80 x 80 tiles in a board group at (160, 240): their centres at x 68, 160 and 252. The
// board is the pan and the zoom object of all three, with sliding on.
struct Board {
  UiFixture fx;
  platform::GroupPtr board;
  std::vector<std::shared_ptr<platform::Rect>> tiles;
  std::vector<Tap> taps;

  Board() {
    board = platform::newGroup(&fx.stage());
    board->x = 160;
    board->y = 240;
    for (int i = 0; i < 3; ++i) {
      auto tile = platform::newRect(board.get(), (i - 1) * 92.0f, 0, 80, 80);
      tiles.push_back(tile);
      tamsel::gestures::Settings s;
      s.object = tile;
      s.panObject = board;
      s.zoomObject = board;
      s.slide = true;
      s.onTap = [this, i](platform::DisplayObject&, float x, float y) { taps.push_back({i + 1, x, y}); };
      gestures().newTouch(s);
    }
  }
  Gestures& gestures() { return fx.f.run().use<Gestures>(); }
  void touch(platform::TouchPhase phase, float x, float y, int finger = 1) { fx.touch(phase, x, y, finger); }
  std::vector<int> tapped() const {
    std::vector<int> out;
    for (auto& t : taps) out.push_back(t.tile);
    return out;
  }
};

}  // namespace

TEST(Gestures, AMoveOfTenIsATapAtTheLiftAndMoreThanTenPans) {
  struct Case {
    float dx, dy;
    bool tap;
  } cases[] = {{10, 0, true}, {0, -10, true}, {-10, 10, true}, {11, 0, false}, {0, -11, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    Board b;
    b.touch(platform::TouchPhase::Began, 160, 240);
    b.touch(platform::TouchPhase::Moved, 160 + c.dx / 2, 240 + c.dy / 2);
    b.touch(platform::TouchPhase::Moved, 160 + c.dx, 240 + c.dy);
    b.touch(platform::TouchPhase::Ended, 160 + c.dx, 240 + c.dy);
    if (c.tap) {
      ASSERT_EQ(b.taps.size(), 1u);
      EXPECT_EQ(b.taps[0].tile, 2);
      EXPECT_FLOAT_EQ(b.taps[0].x, 160 + c.dx);
      EXPECT_FLOAT_EQ(b.taps[0].y, 240 + c.dy);
      EXPECT_FLOAT_EQ(b.board->x, 160);
    } else {
      EXPECT_TRUE(b.taps.empty());
      EXPECT_FLOAT_EQ(b.board->x, 160 + c.dx);
      EXPECT_FLOAT_EQ(b.board->y, 240 + c.dy);
    }
    EXPECT_TRUE(b.gestures().record(*b.tiles[1])->touchState.empty());
    EXPECT_EQ(b.fx.rt().input().focusOf(0), nullptr);
  }
}

TEST(Gestures, AHoldThenASlideTapsEveryTileItCrosses) {
  Board b;
  b.touch(platform::TouchPhase::Began, 68, 240);
  b.fx.rt().advance(450);
  EXPECT_TRUE(b.taps.empty());
  b.fx.rt().advance(70);
  // The hold reports a tap where the finger came down and starts slide mode.
  ASSERT_EQ(b.tapped(), std::vector<int>{1});
  EXPECT_FLOAT_EQ(b.taps[0].x, 68);
  EXPECT_EQ(b.gestures().panState(*b.board)->type, "slide");
  for (float x : {80.0f, 130.0f, 160.0f, 220.0f, 252.0f}) b.touch(platform::TouchPhase::Moved, x, 240);
  b.touch(platform::TouchPhase::Ended, 252, 240);
  std::vector<int> order;
  for (int t : b.tapped())
    if (order.empty() || order.back() != t) order.push_back(t);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(b.board->x, 160);  // sliding does not pan
  EXPECT_TRUE(b.gestures().panState(*b.board)->type.empty());
  EXPECT_EQ(b.gestures().panState(*b.board)->slideTimer, 0u);

  // The slide ended over tile 3, so tile 1 never saw its finger lift; it still takes a tap.
  b.taps.clear();
  b.touch(platform::TouchPhase::Began, 68, 240);
  b.touch(platform::TouchPhase::Ended, 68, 240);
  EXPECT_EQ(b.tapped(), std::vector<int>{1});

  // Held and lifted without moving: the hold's tap only, and slide mode ends.
  b.taps.clear();
  b.touch(platform::TouchPhase::Began, 160, 240);
  b.fx.rt().advance(520);
  b.touch(platform::TouchPhase::Ended, 160, 240);
  EXPECT_EQ(b.tapped(), std::vector<int>{2});
  EXPECT_TRUE(b.gestures().panState(*b.board)->type.empty());
}

TEST(Gestures, CancelEndsSlideModeAtOnce) {
  Board b;
  b.touch(platform::TouchPhase::Began, 68, 240);
  b.fx.rt().advance(520);
  b.touch(platform::TouchPhase::Moved, 70, 240);
  b.taps.clear();
  b.gestures().cancel(*b.tiles[0]);
  EXPECT_TRUE(b.gestures().panState(*b.board)->type.empty());
  b.touch(platform::TouchPhase::Moved, 160, 240);
  b.touch(platform::TouchPhase::Moved, 252, 240);
  b.touch(platform::TouchPhase::Ended, 252, 240);
  EXPECT_TRUE(b.taps.empty());
}

TEST(Gestures, TwoFingersZoomAboutTheirCentre) {
  struct Case {
    const char* what;
    float a0, b0, a1, b1;   // the fingers' x before and after (y 240)
    float scale, boardX;    // expected after the moves
  } cases[] = {
      // Centre 200 stays; the board's origin (160) moves away from it twice as far.
      {"apart", 180, 220, 160, 240, 2, 120},
      // Twice the distance about a centre that moves by 30: the board moves with it.
      {"apart and along", 140, 180, 150, 230, 2, 190},
      // Both on one point: a zero previous distance counts as a ratio of 1, not a division.
      {"one point", 160, 160, 160, 180, 1, 170},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    b.touch(platform::TouchPhase::Began, c.a0, 240, 1);
    b.touch(platform::TouchPhase::Began, c.b0, 240, 2);
    EXPECT_EQ(b.gestures().record(*b.tiles[1])->touchState, "zoom");
    b.touch(platform::TouchPhase::Moved, c.a1, 240, 1);
    b.touch(platform::TouchPhase::Moved, c.b1, 240, 2);
    ASSERT_TRUE(std::isfinite(b.board->xScale));
    EXPECT_NEAR(b.board->xScale, c.scale, 1e-4);
    EXPECT_NEAR(b.board->yScale, c.scale, 1e-4);
    EXPECT_NEAR(b.board->x, c.boardX, 1e-3);
    EXPECT_NEAR(b.board->y, 240, 1e-3);
    // One finger lifted: the other is idle and neither pans nor taps.
    b.touch(platform::TouchPhase::Ended, c.b1, 240, 2);
    float x = b.board->x;
    b.touch(platform::TouchPhase::Moved, c.a1 - 60, 240, 1);
    b.touch(platform::TouchPhase::Ended, c.a1 - 60, 240, 1);
    EXPECT_FLOAT_EQ(b.board->x, x);
    EXPECT_TRUE(b.taps.empty());
    EXPECT_FALSE(b.gestures().record(*b.tiles[1])->hasFocus);
  }
}

TEST(Gestures, ApplyScalingMultipliesAndCallsOnZoomOnce) {
  Board b;
  b.board->xScale = b.board->yScale = 2;
  int zooms = 0;
  b.gestures().setOnZoom(b.board, [&](platform::DisplayObject&) { ++zooms; });
  b.gestures().applyScaling(*b.board, 1.1f);
  EXPECT_FLOAT_EQ(b.board->xScale, 2.2f);
  EXPECT_FLOAT_EQ(b.board->yScale, 2.2f);
  EXPECT_EQ(zooms, 1);
}
