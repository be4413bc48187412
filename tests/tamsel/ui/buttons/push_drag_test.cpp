#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "tamsel/ui/buttons/DragButton.hpp"
#include "tamsel/ui/buttons/PushButton.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using namespace tamsel::ui::buttons;
using ui_testing::UiFixture;

namespace {

// A 100 x 100 target centred on (160, 240) over a recorder that notes any phase reaching it.
struct Target {
  UiFixture fx;
  std::vector<std::string> beneath, calls;
  std::shared_ptr<platform::Rect> below, target;
  Target() {
    below = fx.recorder(beneath, 160, 240, 300, 300);
    target = platform::newRect(&fx.stage(), 160, 240, 100, 100);
  }
  ButtonCallback note(const std::string& what) {
    return [this, what](platform::DisplayObject&, platform::Event&) { calls.push_back(what); };
  }
  bool field(const char* name) { return target->fields.value(name, false); }
};

}  // namespace

TEST(PushButton, PushesOnlyWhenTheTouchEndsWithinTheBoundsEdgesIncluded) {
  struct Case {
    platform::TouchPhase phase;
    float x, y;
    std::vector<std::string> calls;
  } cases[] = {
      {platform::TouchPhase::Ended, 170, 250, {"press", "push", "release"}},
      {platform::TouchPhase::Ended, 210, 290, {"press", "push", "release"}},     // the corner of the bounds
      {platform::TouchPhase::Ended, 210.5f, 240, {"press", "release"}},          // just outside
      {platform::TouchPhase::Ended, 40, 100, {"press", "release"}},
      {platform::TouchPhase::Cancelled, 160, 240, {"press", "push", "release"}},  // a cancel inside counts too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << platform::toString(c.phase) << " at " << c.x << ", " << c.y);
    Target t;
    PushSettings s;
    s.onPress = t.note("press");
    s.onPush = t.note("push");
    s.onRelease = t.note("release");
    t.fx.f.run().use<PushButton>().addBehavior(t.target, s);
    t.fx.touch(platform::TouchPhase::Began, 160, 240);
    EXPECT_TRUE(t.field("isPressed"));
    EXPECT_TRUE(t.field("isFocus"));
    t.fx.touch(platform::TouchPhase::Moved, c.x, c.y);
    t.fx.touch(c.phase, c.x, c.y);
    EXPECT_EQ(t.calls, c.calls);
    EXPECT_FALSE(t.field("isPressed"));
    EXPECT_FALSE(t.field("isFocus"));
    EXPECT_TRUE(t.beneath.empty());
  }
}

TEST(PushButton, WithoutCallbacksItStillConsumesAndTracksThePress) {
  Target t;
  t.fx.f.run().use<PushButton>().addBehavior(t.target, {});
  t.fx.touch(platform::TouchPhase::Began, 160, 240);
  EXPECT_TRUE(t.field("isPressed"));
  t.fx.touch(platform::TouchPhase::Moved, 170, 240);
  t.fx.touch(platform::TouchPhase::Ended, 170, 240);
  EXPECT_FALSE(t.field("isPressed"));
  // The tap synthesised after the release is another event; the touch phases never got through.
  for (auto& p : t.beneath) EXPECT_EQ(p, "tap");
}

TEST(DragButton, FollowsTheFingerFromTheMarkTakenAfterOnStart) {
  Target t;
  DragSettings s;
  // An onStart that lifts the target by 50 shifts the drag's starting point with it.
  s.onStart = [&](platform::DisplayObject& o, platform::Event&) {
    o.y -= 50;
    t.calls.push_back("start");
  };
  s.onEnd = [&](platform::DisplayObject& o, platform::Event&) {
    t.calls.push_back("end");
    EXPECT_TRUE(o.fields.value("isPressed", false));  // still pressed while onEnd runs
  };
  t.fx.f.run().use<DragButton>().addBehavior(t.target, s);
  t.fx.touch(platform::TouchPhase::Began, 150, 230);
  EXPECT_FLOAT_EQ(t.target->fields["markX"].get<float>(), 160);
  EXPECT_FLOAT_EQ(t.target->fields["markY"].get<float>(), 190);
  t.fx.touch(platform::TouchPhase::Moved, 180, 260);  // the finger is now outside where the target went: focus holds
  EXPECT_FLOAT_EQ(t.target->x, 190);
  EXPECT_FLOAT_EQ(t.target->y, 220);
  t.fx.touch(platform::TouchPhase::Moved, 100, 300);
  t.fx.touch(platform::TouchPhase::Ended, 100, 300);
  EXPECT_FLOAT_EQ(t.target->x, 110);  // it stays where the finger left it
  EXPECT_FLOAT_EQ(t.target->y, 260);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"start", "end"}));
  EXPECT_FALSE(t.field("isPressed"));
  EXPECT_FALSE(t.field("isFocus"));
  for (auto& p : t.beneath) EXPECT_EQ(p, "tap");
}
