/*
 * Drives fingers through the input dispatcher to pin down the UI's touch helpers: press handling
 * with focus, the two hit tests, tap listeners, the hand-over to a scroll view, and the layers
 * that block touches. Most tests put a recorder on the stage first and the object under test above
 * it, so the recorder's list shows which phases were let through. Coordinates are content units,
 * and objects are placed by their centre.
 */
#include <gtest/gtest.h>

#include "tamsel/logger.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using platform::Event;
using ui_testing::UiFixture;

namespace {

struct Step {
  platform::TouchPhase phase;
  float x, y;
};

// A 100 x 100 button at (160, 240) (box 110..210 x 190..290) bound to handleTouchEvent, over a
// recorder that shows what the button lets through.
struct TouchHelpers : ::testing::Test {
  UiFixture fx;
  std::vector<std::string> below;
  // Must be created before button, so that it lies beneath it. Its box is 10..310 x 90..390, which
  // leaves room for touches that miss the button but still land here.
  std::shared_ptr<platform::Rect> under = fx.recorder(below, 160, 240, 300, 300, true);
  std::shared_ptr<platform::Rect> button = platform::newRect(&fx.stage(), 160, 240, 100, 100);
  int calls = 0;
  std::string answers;

  void SetUp() override {
    button->addEventListener(platform::EventType::Touch, [this](Event& e) {
      bool handled = fx.ui().handleTouchEvent(e, [this](Event& ended) {
        ++calls;
        EXPECT_EQ(ended.target.lock(), button);
      });
      // Builds one word per phase the button sees, with + for handled and - for passed on, as in
      // "began+ ended+ ".
      answers += std::string(platform::toString(e.phase)) + (handled ? "+ " : "- ");
      return handled;
    });
  }
  void play(const std::vector<Step>& steps) {
    for (auto& s : steps) fx.touch(s.phase, s.x, s.y);
  }
  // A button that never had isFocus set counts as unfocused; the first test stops the expression
  // before the field is read.
  bool focused() const { return platform::member(button->fields, "isFocus") && button->fields["isFocus"] == true; }
};

}  // namespace

// A began on the button takes the focus, and only an ended that still finds it runs the callback.
// Dragging to x = 250 leaves the box (right edge 210): that move is still answered true, but the
// focus is gone, so the later move and end fall through to the recorder. An end at 215 after a
// move to 205 still counts, since the position is judged on moves and not at the end. In the first
// case the recorder gets a tap because the button listens for touches only.
TEST_F(TouchHelpers, HandleTouchEventFollowsTheFocus) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int calls;
    std::string answers;
    std::vector<std::string> below;
  } cases[] = {
      {"press and release", {{platform::TouchPhase::Began, 160, 240}, {platform::TouchPhase::Ended, 160, 240}}, 1, "began+ ended+ ", {"tap"}},
      {"drag off and back",
       {{platform::TouchPhase::Began, 160, 240}, {platform::TouchPhase::Moved, 250, 240}, {platform::TouchPhase::Moved, 160, 240}, {platform::TouchPhase::Ended, 160, 240}},
       0,
       "began+ moved+ moved- ended- ",
       {"moved", "ended"}},
      {"last move inside, end just outside",
       {{platform::TouchPhase::Began, 160, 240}, {platform::TouchPhase::Moved, 205, 240}, {platform::TouchPhase::Ended, 215, 240}},
       1,
       "began+ moved+ ended+ ",
       {}},
      {"cancelled", {{platform::TouchPhase::Began, 160, 240}, {platform::TouchPhase::Cancelled, 160, 240}}, 0, "began+ cancelled+ ", {}},
      {"began elsewhere, moved and ended over it",
       {{platform::TouchPhase::Began, 20, 240}, {platform::TouchPhase::Moved, 160, 240}, {platform::TouchPhase::Ended, 160, 240}},
       0,
       "moved- ended- ",
       {"began", "moved", "ended"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    calls = 0;
    answers.clear();
    below.clear();
    play(c.steps);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(below, c.below);
    // However the touch went, neither the button's flag nor the dispatcher's focus may outlive it.
    EXPECT_FALSE(focused());
    EXPECT_EQ(fx.rt().input().focusOf(0), nullptr);
  }
}

// The isFocus field and the dispatcher's focus have to change together. Once a move has dropped
// them, ending back inside at (160, 240) does not revive the press, so calls stays 0.
TEST_F(TouchHelpers, FocusIsReleasedAtTheFirstMoveOutside) {
  fx.touch(platform::TouchPhase::Began, 160, 240);
  EXPECT_TRUE(focused());
  EXPECT_EQ(fx.rt().input().focusOf(0), button.get());
  fx.touch(platform::TouchPhase::Moved, 209, 240);  // inside
  EXPECT_TRUE(focused());
  fx.touch(platform::TouchPhase::Moved, 210, 240);  // the edge counts as outside
  EXPECT_FALSE(focused());
  EXPECT_EQ(fx.rt().input().focusOf(0), nullptr);
  fx.touch(platform::TouchPhase::Ended, 160, 240);
  EXPECT_EQ(calls, 0);
}

// The point is in content units, so the parent's offset is added to the object's position: 100 +
// 20 = 120 and 50 + 30 = 80. The last case, (20, 30), is the object's position within its parent
// and must miss. Points exactly on an edge miss as well.
TEST(OnTarget, StrictlyInsideTheBoxAroundTheOrigin) {
  auto parent = platform::newGroup();
  parent->x = 100;
  parent->y = 50;
  auto obj = platform::newRect(parent.get(), 20, 30, 40, 20);  // origin at (120, 80): box 100..140 x 70..90
  struct Case {
    float x, y;
    bool on;
  } cases[] = {{120, 80, true}, {101, 71, true}, {139.9f, 89.9f, true}, {100, 80, false},
               {140, 80, false}, {120, 70, false}, {120, 90, false}, {20, 30, false}};
  for (auto& c : cases) EXPECT_EQ(tamsel::ui::UI::onTarget(c.x, c.y, *obj), c.on) << c.x << "," << c.y;
}

// Unlike onTarget, this test counts the edges as hits: (40, 45) and (60, 55) are opposite corners
// of the bounds.
TEST(IsTouchOnTarget, BoundsIncludedAndMissingArgumentsWarn) {
  UiFixture fx;
  auto obj = platform::newRect(&fx.stage(), 50, 50, 20, 10);  // bounds 40..60 x 45..55
  auto& ui = fx.ui();
  EXPECT_TRUE(ui.isTouchOnTarget(obj.get(), 40, 45));
  EXPECT_TRUE(ui.isTouchOnTarget(obj.get(), 60, 55));
  EXPECT_FALSE(ui.isTouchOnTarget(obj.get(), 39.9f, 50));
  EXPECT_FALSE(ui.isTouchOnTarget(obj.get(), 50, 55.1f));
  EXPECT_TRUE(ui.isTouchOnTarget(nullptr, 0, 0));
  // A y of 500 is far outside 45..55, yet the answer is true: with x missing the bounds are not
  // consulted, and a warning is logged instead.
  EXPECT_TRUE(ui.isTouchOnTarget(obj.get(), std::nullopt, 500));
  auto& history = fx.f.run().use<tamsel::Logger>().getHistory();
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back(), "[warning]: [ui]: Invalid parameters set to isTouchOnTarget\n");
}

// The finger goes down outside the tile and is lifted over it, which still counts as a tap because
// no began on the tile is required. With passOnEvent false the tile keeps moved and ended to
// itself, so the recorder has only the began from (20, 20); with true it sees all three phases.
TEST(AddTapEvent, SecondCallReplacesTheFirstAndAnyEndOverCounts) {
  struct Case {
    bool passOnEvent;
    std::vector<std::string> below;
  } cases[] = {{false, {"began"}}, {true, {"began", "moved", "ended"}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.passOnEvent);
    UiFixture fx;
    std::vector<std::string> below;
    fx.recorder(below, 160, 240, 320, 480);
    auto tile = platform::newRect(&fx.stage(), 160, 240, 100, 100);
    int first = 0, second = 0;
    fx.ui().addTapEvent(tile, [&](Event&) { ++first; }, c.passOnEvent);
    fx.ui().addTapEvent(tile, [&](Event& e) {
      ++second;
      EXPECT_EQ(e.target.lock(), tile);
    }, c.passOnEvent);
    fx.touch(platform::TouchPhase::Began, 20, 20);  // outside the tile: only the recorder sees it
    fx.touch(platform::TouchPhase::Moved, 160, 240);
    fx.touch(platform::TouchPhase::Ended, 160, 240);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(below, c.below);
    EXPECT_EQ(fx.rt().input().focusOf(0), nullptr);  // no focus taken
  }
}

// Each axis is compared with 10 on its own, and exactly 10 is not enough: (10, 10) stays a tap
// although the finger travelled about 14 units, while 10.5 along one axis hands the touch over.
TEST(AddScrollViewTouch, HandsTheTouchToTheScrollViewPastTenUnits) {
  struct Case {
    float dx, dy;
    bool handedOver;
  } cases[] = {{10, 10, false}, {-10, 10, false}, {10.5f, 0, true}, {0, 10.5f, true}, {-10.5f, 0, true}, {0, -11, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    UiFixture fx;
    std::vector<std::string> scroll;
    // Away from the finger: reached only by a hand-over.
    auto view = platform::newRect(&fx.stage(), 20, 20, 10, 10);
    platform::DisplayObject* viewTarget = nullptr;
    view->addEventListener(platform::EventType::Touch, [&](Event& e) {
      scroll.push_back(std::string(platform::toString(e.phase)));
      viewTarget = e.target.lock().get();
      return true;
    });
    auto tile = platform::newRect(&fx.stage(), 160, 240, 100, 100);
    // Set beforehand so that the reset to false at the hand-over can be seen.
    tile->fields["isFocus"] = true;
    int taps = 0;
    fx.ui().addScrollViewTouch(tile, view, [&](Event& e) {
      ++taps;
      EXPECT_EQ(e.target.lock(), tile);
    });
    fx.touch(platform::TouchPhase::Began, 160, 240);
    fx.touch(platform::TouchPhase::Moved, 160 + c.dx, 240 + c.dy);
    // The move that crosses the limit reaches the view as began, so a second one at the same spot
    // is needed for the view to see a moved.
    fx.touch(platform::TouchPhase::Moved, 160 + c.dx, 240 + c.dy);
    fx.touch(platform::TouchPhase::Ended, 160 + c.dx, 240 + c.dy);
    if (c.handedOver) {
      EXPECT_EQ(scroll, (std::vector<std::string>{"began", "moved", "ended"}));
      EXPECT_EQ(viewTarget, view.get());
      EXPECT_EQ(taps, 0);
      EXPECT_EQ(tile->fields["isFocus"], false);
    } else {
      EXPECT_TRUE(scroll.empty());
      EXPECT_EQ(taps, 1);
    }
  }
}

TEST(BlockingBackground, TransparentLayerStillSwallowsTouchesAndTaps) {
  UiFixture fx;
  std::vector<std::string> below, runtime;
  // Answers false, so that a tap missing from the runtime listener cannot be put down to this
  // recorder.
  fx.recorder(below, 160, 240, 320, 480, false);
  fx.rt().listeners().add(platform::EventType::Tap, [&](Event&) {
    runtime.push_back("tap");
    return false;
  });
  tamsel::ui::BlockingOptions options;
  options.alpha = 0;
  auto layer = fx.ui().createBlockingBackground(options);
  EXPECT_EQ(layer->parent(), nullptr);  // the caller inserts it
  fx.stage().insert(layer);
  fx.touch(platform::TouchPhase::Began, 100, 100);
  fx.touch(platform::TouchPhase::Ended, 100, 100);
  EXPECT_TRUE(below.empty());
  EXPECT_TRUE(runtime.empty());
  // With the layer gone the same touch reaches the recorder, which shows that the layer was what
  // held it back before.
  layer->removeSelf();
  fx.touch(platform::TouchPhase::Began, 100, 100);
  fx.touch(platform::TouchPhase::Ended, 100, 100);
  EXPECT_EQ(below, (std::vector<std::string>{"began", "ended", "tap"}));
}

TEST(BlockingBackground, DefaultsFromTheScreenGlobalsAndOverrides) {
  UiFixture fx;
  const auto& g = fx.globals();
  auto plain = fx.ui().createBlockingBackground();
  EXPECT_FLOAT_EQ(plain->x, g.centerX);
  EXPECT_FLOAT_EQ(plain->y, g.centerY);
  EXPECT_FLOAT_EQ(plain->width(), g.w);
  EXPECT_FLOAT_EQ(plain->height(), g.h);
  EXPECT_FLOAT_EQ(plain->alpha, 0.9f);
  // The fill stays opaque; the see-through look comes from the object's alpha of 0.9.
  EXPECT_EQ(plain->fill.color, (platform::Color{0, 0, 0, 1}));
  EXPECT_TRUE(plain->isHitTestable);

  tamsel::ui::BlockingOptions o;
  o.x = 10;
  o.y = 20;
  o.width = 30;
  o.height = 40;
  o.color = "#ff0000";
  o.alpha = 0.25f;
  auto custom = fx.ui().createBlockingBackground(o);
  EXPECT_FLOAT_EQ(custom->x, 10);
  EXPECT_FLOAT_EQ(custom->y, 20);
  EXPECT_FLOAT_EQ(custom->width(), 30);
  EXPECT_FLOAT_EQ(custom->height(), 40);
  EXPECT_FLOAT_EQ(custom->alpha, 0.25f);
  EXPECT_EQ(custom->fill.color, (platform::Color{1, 0, 0, 1}));
}

// Showing a second overlay makes it the current one without removing the first, which from then on
// is the caller's to remove. The third argument decides whether the overlay gets a touch listener.
TEST(FullScreenOverlay, HideRemovesOnlyTheCurrentOne) {
  UiFixture fx;
  fx.ui().hideFullScreenOverlay();  // none yet: nothing happens
  auto first = fx.ui().showFullScreenOverlay("#102030", 0.5f, true);
  auto second = fx.ui().showFullScreenOverlay("#000000", 0.3f, false);
  fx.stage().insert(first);
  fx.stage().insert(second);
  EXPECT_FLOAT_EQ(second->width(), fx.globals().w);
  EXPECT_TRUE(first->hasEventListener(platform::EventType::Touch));
  EXPECT_FALSE(second->hasEventListener(platform::EventType::Touch));
  fx.ui().hideFullScreenOverlay();
  EXPECT_TRUE(second->isRemoved());
  EXPECT_FALSE(first->isRemoved());
  // Nothing is current any more, and hiding does not fall back to the earlier overlay.
  fx.ui().hideFullScreenOverlay();
  EXPECT_FALSE(first->isRemoved());
}
