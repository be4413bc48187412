/*
 * Feeds simulated finger events into a run and checks which listeners hear them, and in what
 * order. A touch goes to the topmost object under it, then to those below and the groups around
 * them, and last to the runtime's listeners, until one answers true. Focus and hand-over replace
 * that search with one chosen object until the release. Many tests note each call as text, such as
 * "top:began", and compare the whole list.
 */
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

namespace {

// Notes who heard what; the answer passed in is what the listener returns, true to stop the event
// there. Listeners keep a pointer to the recorder, so it has to outlive every event they can still
// receive.
struct Recorder {
  std::vector<std::string> seen;
  Listener make(const std::string& who, bool answer) {
    return [this, who, answer](Event& e) {
      seen.push_back(who + ":" + (e.name == platform::EventType::Tap ? "tap" + std::to_string(e.numTaps) : std::string(platform::toString(e.phase))));
      return answer;
    };
  }
};

struct TouchTest : ::testing::Test {
  RunFixture f;
  Group& stage() { return f.rt().display().stage(); }
  // Events are stamped with the run's own clock, so advancing the run is what puts time between
  // two taps.
  void touch(platform::TouchPhase phase, float x, float y, int finger = 1) { f.rt().input().touch(phase, finger, x, y, f.rt().now()); }
};

}  // namespace

TEST_F(TouchTest, PropagatesTopDownUntilHandled) {
  struct Case {
    bool topAnswers;
    std::vector<std::string> expect;
  } cases[] = {
      {true, {"top:began"}},
      {false, {"top:began", "bottom:began", "runtime:began"}},
  };
  for (auto& c : cases) {
    Recorder r;
    auto bottom = newRect(&stage(), 100, 100, 50, 50);
    auto top = newRect(&stage(), 100, 100, 50, 50);
    bottom->addEventListener(platform::EventType::Touch, r.make("bottom", false));
    top->addEventListener(platform::EventType::Touch, r.make("top", c.topAnswers));
    auto id = f.rt().listeners().add(platform::EventType::Touch, r.make("runtime", false));
    touch(platform::TouchPhase::Began, 100, 100);
    EXPECT_EQ(r.seen, c.expect);
    // Ends the press while its objects still exist, so that the next case starts with finger 1
    // free.
    touch(platform::TouchPhase::Cancelled, 100, 100);
    // Removing the objects does not remove this listener, and it would go on writing into a
    // recorder that is gone.
    f.rt().listeners().remove(id);
    bottom->removeSelf();
    top->removeSelf();
  }
}

TEST_F(TouchTest, HiddenObjectsAreSkippedUnlessHitTestable) {
  struct Case {
    bool visible;
    float alpha;
    bool hitTestable;
    bool hit;
  } cases[] = {{true, 1, false, true}, {true, 0, false, false}, {false, 1, false, false},
               {true, 0, true, true},  {false, 1, true, true}};
  for (auto& c : cases) {
    Recorder r;
    auto o = newRect(&stage(), 50, 50, 20, 20);
    o->isVisible = c.visible;
    o->alpha = c.alpha;
    o->isHitTestable = c.hitTestable;
    o->addEventListener(platform::EventType::Touch, r.make("o", true));
    touch(platform::TouchPhase::Began, 50, 50);
    touch(platform::TouchPhase::Ended, 50, 50);
    EXPECT_EQ(!r.seen.empty(), c.hit) << c.visible << c.alpha << c.hitTestable;
    o->removeSelf();
  }
}

TEST_F(TouchTest, GroupsReceiveTouchesOfTheirChildrenAfterThem) {
  Recorder r;
  auto g = newGroup(&stage());
  auto child = newRect(g.get(), 10, 10, 10, 10);
  child->addEventListener(platform::EventType::Touch, r.make("child", false));
  g->addEventListener(platform::EventType::Touch, r.make("group", false));
  touch(platform::TouchPhase::Began, 10, 10);
  touch(platform::TouchPhase::Began, 200, 200, 2);  // misses the child, so misses the group
  EXPECT_EQ(r.seen, (std::vector<std::string>{"child:began", "group:began"}));
}

TEST_F(TouchTest, AListeningGroupIsHitThroughChildrenThatDoNotListen) {
  Recorder r;
  auto g = newGroup(&stage());
  auto inner = newGroup(g.get());
  // Neither this rectangle nor the group around it listens, so the hit has to climb two levels to
  // reach the listener.
  newRect(inner.get(), 10, 10, 10, 10);
  auto hidden = newRect(g.get(), 100, 100, 10, 10);
  hidden->isVisible = false;
  g->addEventListener(platform::EventType::Touch, r.make("group", true));
  touch(platform::TouchPhase::Began, 10, 10);
  touch(platform::TouchPhase::Ended, 10, 10);
  touch(platform::TouchPhase::Began, 100, 100);  // only a hidden child there
  touch(platform::TouchPhase::Ended, 100, 100);
  EXPECT_EQ(r.seen, (std::vector<std::string>{"group:began", "group:ended"}));
}

TEST_F(TouchTest, FocusSendsLaterPhasesToTheFocusedObjectAlone) {
  Recorder r;
  auto a = newRect(&stage(), 50, 50, 20, 20);
  auto b = newRect(&stage(), 150, 150, 20, 20);
  a->addEventListener(platform::EventType::Touch, [&](Event& e) {
    r.seen.push_back("a:" + std::string(platform::toString(e.phase)));
    // Focus is tied to the id of this touch, not to the finger, and so does not carry over to the
    // next press.
    if (e.phase == platform::TouchPhase::Began) f.rt().input().setFocus(a, e.id);
    return true;
  });
  b->addEventListener(platform::EventType::Touch, r.make("b", true));
  touch(platform::TouchPhase::Began, 50, 50);
  touch(platform::TouchPhase::Moved, 150, 150);   // over b, still a's
  touch(platform::TouchPhase::Ended, 150, 150);
  touch(platform::TouchPhase::Began, 150, 150);   // a new touch after the release reaches b
  EXPECT_EQ(r.seen, (std::vector<std::string>{"a:began", "a:moved", "a:ended", "b:began"}));
}

TEST_F(TouchTest, EveryTouchGetsAFreshId) {
  std::vector<int> ids;
  // Listening on the runtime hears touches on an empty stage. The finger number is 1 throughout,
  // so only the id can tell the two touches apart.
  f.rt().listeners().add(platform::EventType::Touch, [&](Event& e) { ids.push_back(e.id); return false; });
  touch(platform::TouchPhase::Began, 1, 1);
  touch(platform::TouchPhase::Ended, 1, 1);
  touch(platform::TouchPhase::Began, 1, 1);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
}

TEST_F(TouchTest, TapsAreSynthesisedOnReleaseOnlyWhenTheFingerStayed) {
  Recorder r;
  auto o = newRect(&stage(), 100, 100, 100, 100);
  o->addEventListener(platform::EventType::Tap, r.make("o", true));
  touch(platform::TouchPhase::Began, 100, 100);
  touch(platform::TouchPhase::Ended, 102, 101);
  touch(platform::TouchPhase::Began, 100, 100);
  // The object spans x 50 to 150, so the finger never leaves it: the distance moved is what rules
  // out the tap.
  touch(platform::TouchPhase::Moved, 140, 100);
  touch(platform::TouchPhase::Ended, 100, 100);  // moved away and back: no tap
  EXPECT_EQ(r.seen, (std::vector<std::string>{"o:tap1"}));
  // The pause cuts these taps off from the first one, so the count starts again and two quick taps
  // end at 2, not 3.
  f.rt().advance(1000);
  touch(platform::TouchPhase::Began, 100, 100);
  touch(platform::TouchPhase::Ended, 100, 100);
  touch(platform::TouchPhase::Began, 100, 100);
  touch(platform::TouchPhase::Ended, 100, 100);
  EXPECT_EQ(r.seen.back(), "o:tap2");
}

TEST_F(TouchTest, HandOverMakesTheTargetSeeANewBegan) {
  Recorder r;
  auto scroller = newRect(&stage(), 160, 240, 300, 300);
  auto item = newRect(&stage(), 160, 240, 50, 50);
  scroller->addEventListener(platform::EventType::Touch, r.make("scroller", true));
  item->addEventListener(platform::EventType::Touch, [&](Event& e) {
    r.seen.push_back("item:" + std::string(platform::toString(e.phase)));
    if (e.phase == platform::TouchPhase::Began) f.rt().input().setFocus(item, e.id);
    // The hand-over happens inside the item's own move, 20 units from the start. The item has
    // already noted that move, so the scroller's began comes after it in the list.
    if (e.phase == platform::TouchPhase::Moved && std::abs(e.x - e.xStart) > 10) f.rt().input().handOver(e, scroller);
    return true;
  });
  touch(platform::TouchPhase::Began, 160, 240);
  touch(platform::TouchPhase::Moved, 180, 240);
  touch(platform::TouchPhase::Moved, 200, 240);
  touch(platform::TouchPhase::Ended, 200, 240);
  EXPECT_EQ(r.seen, (std::vector<std::string>{"item:began", "item:moved", "scroller:began", "scroller:moved",
                                              "scroller:ended"}));
}

TEST_F(TouchTest, ATouchFromBeforeASceneChangeReachesNoObjectOfTheNewScene) {
  // Both scenes listen over the same area, so a release wrongly passed on to the new scene would
  // show in the log as b:ended or b:tap.
  struct S : Scene {
    std::vector<std::string>* log;
    std::string tag;
    void create(SceneEvent&) override {
      auto r = newRect(view.get(), 160, 240, 320, 480);
      r->addEventListener(platform::EventType::Touch, [this](Event& e) { log->push_back(tag + ":" + std::string(platform::toString(e.phase))); return true; });
      r->addEventListener(platform::EventType::Tap, [this](Event&) { log->push_back(tag + ":tap"); return true; });
    }
  };
  std::vector<std::string> log;
  auto& scenes = f.rt().scenes();
  // The name is copied into the factory because the loop variable is gone by the time a scene is
  // made.
  for (std::string n : {"a", "b"})
    scenes.registerScene(n, [&, n] {
      auto s = std::make_unique<S>();
      s->log = &log;
      s->tag = n;
      return s;
    });
  scenes.gotoScene("a");
  touch(platform::TouchPhase::Began, 160, 240);
  scenes.gotoScene("b");
  touch(platform::TouchPhase::Ended, 160, 240);
  touch(platform::TouchPhase::Began, 160, 240);
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began"}));
}

TEST_F(TouchTest, RotatedAndScaledObjectsAreHitWhereTheyAreDrawn) {
  auto g = newGroup(&stage());
  g->x = 100;
  g->y = 100;
  g->rotation = 90;
  auto r = newRect(g.get(), 50, 0, 40, 10);  // after the turn: centred at (100, 150), 10 wide, 40 high
  bool hit = false;
  r->addEventListener(platform::EventType::Touch, [&](Event&) { hit = true; return true; });
  // The turned rectangle covers x 95 to 105 and y 130 to 170. Unturned it would cover x 130 to 170
  // and y 95 to 105, and this point would miss it.
  touch(platform::TouchPhase::Began, 100, 165);
  EXPECT_TRUE(hit);
  hit = false;
  // Finger 1 is still down, so a second one presses, 15 units to the right of the turned
  // rectangle.
  touch(platform::TouchPhase::Began, 120, 150, 2);
  EXPECT_FALSE(hit);
  auto b = r->contentBounds();
  EXPECT_NEAR(b.xMin, 95, 1e-3);
  EXPECT_NEAR(b.yMax, 170, 1e-3);
}
