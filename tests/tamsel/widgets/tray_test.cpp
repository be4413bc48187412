/*
 * Drives horizontal and vertical trays with simulated fingers and checks when an item is scrolled,
 * pulled out or left alone, and how the remaining items close up. TrayWorld builds a tray, a board
 * and the items, and its touch handler moves an item from one to the other through purge(). The
 * tests speak of "along" and "across" the tray's axis, so the same numbers serve both directions.
 * Slides run on the fixture's clock, so a test must advance the time before it reads final
 * positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/shapes.hpp"
#include "tamsel/ui/ui_fixture.hpp"
#include "tamsel/widgets/HorizontalBar.hpp"
#include "tamsel/widgets/VerticalBar.hpp"

using tamsel::widgets::Tray;
using tamsel::widgets::TrayOptions;
using ui_testing::UiFixture;

namespace {

// A tray on the stage with `count` squares of 60 units, each with the handler a puzzle gives its
// pieces: focus on touch-down; pulled out on a drag, put onto the board at the same screen
// position and moved with the finger from then on.
struct TrayWorld {
  UiFixture fx;
  std::shared_ptr<Tray> tray;
  platform::GroupPtr board;
  std::vector<std::shared_ptr<platform::Rect>> items;
  // Receives one entry per pull-out, the screen position that purge() returned, so its size also
  // counts the pull-outs.
  std::vector<platform::Point> purgedAt;

  TrayWorld(Tray::Axis axis, int count) {
    auto& g = fx.globals();
    board = platform::newGroup(&fx.stage());
    TrayOptions o;
    o.margin = 5;
    if (axis == Tray::Axis::Horizontal) {
      o.bottom = g.h + 1;
      o.left = 0;
      o.width = g.w + 1;
      o.height = 80;
      tray = fx.f.run().use<tamsel::widgets::HorizontalBar>().create(o);
    } else {
      o.top = 0;
      o.left = 200;
      o.width = 100;
      o.height = 300;
      tray = fx.f.run().use<tamsel::widgets::VerticalBar>().create(o);
    }
    fx.stage().insert(tray);
    for (int i = 0; i < count; ++i) add();
  }

  void add() {
    auto item = platform::newRect(nullptr, 0, 0, 60, 60);
    items.push_back(item);
    // Held weakly so that a handler stored with the item does not keep that item alive. The strong
    // reference in items makes lock() succeed as long as this world exists.
    std::weak_ptr<platform::Rect> weak = item;
    tray->add(item, [this, weak](platform::Event& e) {
      auto o = weak.lock();
      auto& input = fx.rt().input();
      if (e.phase == platform::TouchPhase::Began) {
        // Focus ties the finger to the item, so later moves still reach it after the finger has
        // left its square.
        input.setFocus(o, e.id);
        o->fields["isFocus"] = true;
      } else if (e.phase == platform::TouchPhase::Moved && o->fields.value("_isDragging", false) && tray->isInBar(*o)) {
        // Gets here with _isDragging already set: this handler reads and clears the flag but does
        // not set it. The isInBar() test keeps purge() from running a second time for an item that
        // is already out.
        platform::Point at = tray->purge(o);
        purgedAt.push_back(at);
        // The position is taken as screen coordinates and converted for the board, because the
        // item's own x and y were relative to the tray's content.
        platform::Point local = board->contentToLocal(at.x, at.y);
        board->insert(o);
        o->x = local.x;
        o->y = local.y;
        // The distance from finger to centre is fixed at the moment of the pull-out, which avoids
        // a jump. With the item at 100 and the finger at 115 it is 15; a finger later at 130 puts
        // the item at 115. The result is used directly as x and y, which relies on the board
        // standing at the stage's origin.
        float offX = e.x - at.x, offY = e.y - at.y;
        // The listener sits on the object it moves, so it takes a raw pointer: a shared one would
        // make the object own itself and never be freed.
        o->addEventListener(platform::EventType::Touch, [o = o.get(), offX, offY, &input](platform::Event& m) {
          if (m.phase == platform::TouchPhase::Moved) {
            o->x = m.x - offX;
            o->y = m.y - offY;
          } else if (m.phase != platform::TouchPhase::Began) {
            input.setFocus(nullptr, m.id);
            o->fields["isFocus"] = false;
            o->fields["_isDragging"] = false;
          }
          return true;
        });
      } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
        // Covers a finger lifted without a pull-out. Focus and both flags are reset, so the next
        // touch starts afresh.
        input.setFocus(nullptr, e.id);
        o->fields["isFocus"] = false;
        o->fields["_isDragging"] = false;
      }
    });
  }
  bool horizontal() const { return tray->axis() == Tray::Axis::Horizontal; }
  platform::Point centreOf(const platform::DisplayObject& o) const { return o.localToContent(0, 0); }
  // A finger from the centre of item i, moved along and across the tray's axis.
  void drag(size_t i, float along, float across, bool lift = true) {
    auto c = centreOf(*items[i]);
    // Turns along and across into screen directions: along is x for a horizontal tray and y for a
    // vertical one. With lift false the finger stays down, so the caller can go on moving it and
    // has to end the touch.
    float dx = horizontal() ? along : across, dy = horizontal() ? across : along;
    fx.touch(platform::TouchPhase::Began, c.x, c.y);
    fx.touch(platform::TouchPhase::Moved, c.x + dx, c.y + dy);
    if (lift) fx.touch(platform::TouchPhase::Ended, c.x + dx, c.y + dy);
  }
  float alongOf(const platform::DisplayObject& o) const { return horizontal() ? o.x : o.y; }
  float sizeOf(const platform::DisplayObject& o) const {
    return horizontal() ? o.width() * o.xScale : o.height() * o.yScale;
  }
};

const Tray::Axis kBoth[] = {Tray::Axis::Horizontal, Tray::Axis::Vertical};

const char* nameOf(Tray::Axis a) { return a == Tray::Axis::Horizontal ? "horizontal" : "vertical"; }

}  // namespace

TEST(Trays, TheAlongTestComesFirstThenAMoveAcrossPullsOut) {
  struct Case {
    float along, across;
    // More than 20 along scrolls, and that is tested first; otherwise more than 10 across pulls
    // out. So (25, 25) scrolls although it is also far enough across, (15, 15) pulls out, and (20,
    // 10) sits on both limits and does neither.
    bool pulled;
  } cases[] = {{21, 0, false}, {0, 11, true}, {15, 15, true}, {25, 25, false}, {20, 10, false}};
  for (auto axis : kBoth)
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << nameOf(axis) << " along " << c.along << " across " << c.across);
      TrayWorld w(axis, 8);
      auto before = w.centreOf(*w.items[1]);
      w.drag(1, c.along, c.across, false);
      EXPECT_EQ(w.tray->isInBar(*w.items[1]), !c.pulled);
      if (c.pulled) {
        // Out on the board where it stood, then following the finger.
        ASSERT_EQ(w.purgedAt.size(), 1u);
        EXPECT_EQ(w.items[1]->parent(), w.board.get());
        // The finger goes 30 right and 40 up from where the pull-out happened. The item must end
        // at exactly that offset from its old centre, which shows that the along and across part
        // of the drag was not added to it.
        float fx = before.x + (w.horizontal() ? c.along : c.across) + 30;
        float fy = before.y + (w.horizontal() ? c.across : c.along) - 40;
        w.fx.touch(platform::TouchPhase::Moved, fx, fy);
        auto now = w.centreOf(*w.items[1]);
        EXPECT_NEAR(now.x, before.x + 30, 1e-3);
        EXPECT_NEAR(now.y, before.y - 40, 1e-3);
        w.fx.touch(platform::TouchPhase::Ended, fx, fy);
      } else if (c.along > 20) {
        // The same finger scrolls the tray from here on; the item stays in its place.
        auto c1 = w.centreOf(*w.items[1]);
        // Moves the same finger 80 units back along the axis, starting from where the item now is.
        // The content must follow by more than 40, and eight items make the tray long enough for
        // that.
        float fx = c1.x + (w.horizontal() ? -80 : 0), fy = c1.y + (w.horizontal() ? 0 : -80);
        w.fx.touch(platform::TouchPhase::Moved, fx, fy);
        auto pos = w.tray->contentPosition();
        EXPECT_LT(w.horizontal() ? pos.x : pos.y, -40);
        w.fx.touch(platform::TouchPhase::Ended, fx, fy);
        EXPECT_TRUE(w.tray->isInBar(*w.items[1]));
        // The fallback is true, so a missing flag fails as well: the item must have given up its
        // focus explicitly when the tray took over the finger.
        EXPECT_FALSE(w.items[1]->fields.value("isFocus", true));
      } else {
        w.fx.touch(platform::TouchPhase::Ended, before.x + 20, before.y + 10);
      }
    }
}

TEST(Trays, RemovingTheThirdOfFiveSlidesTheLaterOnesOneSlotIn200Ms) {
  for (auto axis : kBoth) {
    SCOPED_TRACE(nameOf(axis));
    TrayWorld w(axis, 5);
    float third = w.alongOf(*w.items[2]), fourth = w.alongOf(*w.items[3]), fifth = w.alongOf(*w.items[4]);
    // One slot is the margin of 5 plus the scaled size of the item taken out, not its unscaled 60
    // units.
    float shift = 5 + w.sizeOf(*w.items[2]);
    auto screen = w.centreOf(*w.items[2]);
    // The finger stays down, so the slide has to start with the pull-out and not with the release.
    w.drag(2, 0, 15, false);
    ASSERT_EQ(w.purgedAt.size(), 1u);
    EXPECT_NEAR(w.purgedAt[0].x, screen.x, 1e-3);
    EXPECT_NEAR(w.purgedAt[0].y, screen.y, 1e-3);
    w.fx.rt().advance(100);
    // Half-way through, the fourth item has left its place. The next 120 ms bring the total to
    // 220, past the end of the 200 ms slide.
    EXPECT_NE(w.alongOf(*w.items[3]), fourth);
    w.fx.rt().advance(120);
    EXPECT_NEAR(w.alongOf(*w.items[3]), fourth - shift, 1e-3);
    EXPECT_NEAR(w.alongOf(*w.items[4]), fifth - shift, 1e-3);
    EXPECT_NEAR(w.alongOf(*w.items[3]), third, 1e-3);  // the fourth now stands where the third stood
    EXPECT_EQ(w.tray->trayObjects().size(), 4u);
  }
}

TEST(Trays, TwoPullOutsInQuickSuccessionEndInTheGaplessLayout) {
  for (auto axis : kBoth) {
    SCOPED_TRACE(nameOf(axis));
    TrayWorld w(axis, 6);
    // Slot positions are noted while nothing has moved; they are the reference for the final
    // layout.
    std::vector<float> slots;
    for (auto& i : w.items) slots.push_back(w.alongOf(*i));
    w.drag(1, 0, 15);
    w.fx.rt().advance(80);  // the first shift is in the middle of its swing
    // The second pull-out comes while items are still sliding. Targets worked out from half-way
    // positions would leave the items off their slots for good.
    w.drag(3, 0, 15);
    w.fx.rt().advance(400);
    // Items 0, 2, 4, 5 remain, in the first four slots exactly.
    EXPECT_NEAR(w.alongOf(*w.items[0]), slots[0], 1e-3);
    EXPECT_NEAR(w.alongOf(*w.items[2]), slots[1], 1e-3);
    EXPECT_NEAR(w.alongOf(*w.items[4]), slots[2], 1e-3);
    EXPECT_NEAR(w.alongOf(*w.items[5]), slots[3], 1e-3);
  }
}

TEST(Trays, InsertionNumbersAreNeverReusedAndTheLastOneOutHidesTheTray) {
  for (auto axis : kBoth) {
    SCOPED_TRACE(nameOf(axis));
    TrayWorld w(axis, 3);
    w.drag(0, 0, 15);
    w.drag(1, 0, 15);
    w.add();
    // The first three items got 1 to 3. Two have been pulled out, yet the new one gets 4 rather
    // than a number based on the two now in the tray.
    EXPECT_EQ(w.items[3]->fields["objectIndex"], 4);
    auto& left = w.tray->trayObjects();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->fields["objectIndex"], 3);
    float y = w.tray->y;
    w.drag(2, 0, 15);
    // Lets the slide finish, so that the last item is at rest when the next finger goes for its
    // centre.
    w.fx.rt().advance(300);
    w.drag(3, 0, 15);
    w.fx.rt().advance(300);
    EXPECT_TRUE(w.tray->trayObjects().empty());
    if (w.horizontal()) {
      // The two trays hide differently: the horizontal one moves down by its own height and turns
      // transparent, while the vertical one moves 100 units past the right edge and stays opaque.
      EXPECT_NEAR(w.tray->y, y + w.tray->viewHeight(), 1e-3);
      EXPECT_FLOAT_EQ(w.tray->alpha, 0);
    } else {
      EXPECT_NEAR(w.tray->x, w.fx.globals().w + 100, 1e-3);
      EXPECT_FLOAT_EQ(w.tray->alpha, 1);
    }
  }
}

TEST(Trays, TheHorizontalTrayScalesToItsHeightAndKeepsClearOfALeftInset) {
  TrayWorld plain(Tray::Axis::Horizontal, 2);
  auto& first = *plain.items[0];
  // The item fills 0.9 of 81, one more than the height option of 80: 72.9 units, a scale of 1.215
  // for a square of 60. With the same scale in x, the first centre is at 36.45 + 5 = 41.45 and the
  // second at 41.45 + 72.9 + 5 = 119.35.
  EXPECT_NEAR(first.height() * first.yScale, 0.9f * 81, 1e-3);
  float width = first.width() * first.xScale;
  EXPECT_NEAR(first.x, width / 2 + 5, 1e-3);
  EXPECT_NEAR(plain.items[1]->x, first.x + width + 5, 1e-3);

  // Built with a left safe-area inset of 44 units, the first centre lies a third of the
  // piece's width right of it.
  TrayWorld inset(Tray::Axis::Horizontal, 0);
  // The tray starts empty because the inset is read when an item is added; it has to be set before
  // add(). For a width of 72.9 the centre is then expected at 44 + 24.3 = 68.3.
  inset.fx.globals().safeLeftSide = 44;
  inset.add();
  auto& piece = *inset.items[0];
  EXPECT_NEAR(piece.x, 44 + piece.width() * piece.xScale / 3, 1e-3);
}
