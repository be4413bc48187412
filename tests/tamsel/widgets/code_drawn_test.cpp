// The code-drawn parental gate and settings popup.
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/popups/popup_world.hpp"
#include "tamsel/widgets/popup_parent_gate.hpp"
#include "tamsel/widgets/popup_settings.hpp"

using platform::Json;
using popup_testing::World;
using tamsel::widgets::PopupParentGate;
using tamsel::widgets::PopupSettings;

namespace {

// Looks at direct children and returns the first match, or null when there is none; it does not
// descend into nested groups.
platform::ObjectPtr child(const platform::GroupPtr& group, const std::string& name) {
  for (auto& c : group->children())
    if (c->name == name) return c;
  return nullptr;
}

platform::ObjectPtr key(const platform::GroupPtr& gate, int number) { return child(gate, "key_" + std::to_string(number)); }

// Gives a number that has a key but is not the sum: 9 in general, and 8 when the sum itself is 9.
int wrongKey(const PopupParentGate& gate) { return gate.answer() == 9 ? 8 : 9; }

// Walks the whole stage tree and counts rects that listen for taps at an alpha of exactly 0.7f. A
// layer still part-way through a fade would not be counted.
size_t dimmingLayers(World& world) {
  size_t n = 0;
  std::function<void(const platform::DisplayObject&)> walk = [&](const platform::DisplayObject& o) {
    if (o.type() == "rect" && o.alpha == 0.7f && o.hasEventListener(platform::EventType::Tap)) ++n;
    if (auto* g = o.asGroup())
      for (auto& c : g->children()) walk(*c);
  };
  walk(world.rt().display().stage());
  return n;
}

}  // namespace

TEST(PopupParentGate, NineKeysInReadingOrderAndOnlyTheSumIsRight) {
  World world;
  auto& gates = world.run().use<PopupParentGate>();
  auto& g = world.globals();
  // The question changes between openings, so forty rounds cover many sums. Even rounds press a
  // wrong key and odd rounds the right one, which is why the expected call count is round % 2.
  // Both presses must remove the gate, or the next round would be handed the old one.
  for (int round = 0; round < 40; ++round) {
    int called = 0;
    auto gate = gates.openParentGate([&] { ++called; });
    ASSERT_GE(gates.answer(), 2);
    // The sum has to stay within 1 to 9, as there is no tenth key to answer with.
    ASSERT_LE(gates.answer(), 9);
    auto first = key(gate, 1), fifth = key(gate, 5), ninth = key(gate, 9);
    ASSERT_TRUE(first && fifth && ninth && !key(gate, 10));
    if (round == 0) {
      // Child 0 of a key is its plate, whose width sets the grid step of side + 5. Key 5 stands in
      // the middle column, key 1 one step to its left, and key 9 two steps below key 1.
      float side = std::static_pointer_cast<platform::Group>(fifth)->childAt(0)->width();
      EXPECT_FLOAT_EQ(fifth->x, g.centerX);
      EXPECT_FLOAT_EQ(first->x, g.centerX - (side + 5));
      EXPECT_FLOAT_EQ(ninth->y - first->y, 2 * (side + 5));
    }
    world.press(World::centreOf(key(gate, round % 2 ? gates.answer() : wrongKey(gates))));
    EXPECT_EQ(called, round % 2) << gates.question();
    EXPECT_TRUE(gate->isRemoved());
  }
}

TEST(PopupParentGate, ASecondOpenAnswersTheOpenGateWhichStaysClosable) {
  World world;
  auto& gates = world.run().use<PopupParentGate>();
  int first = 0, second = 0;
  auto gate = gates.openParentGate([&] { ++first; });
  auto again = gates.openParentGate([&] { ++second; });
  // The second call hands back the same group and adds no second dimming layer. A second layer
  // would be left behind once the one gate closes.
  EXPECT_EQ(gate, again);
  EXPECT_EQ(dimmingLayers(world), 1u);
  auto close = child(gate, "close");
  ASSERT_TRUE(close);
  world.press(World::centreOf(close));
  EXPECT_TRUE(gate->isRemoved());
  EXPECT_FALSE(gates.isOpen());
  // Closing is not an answer, so neither callback may have run; the sum covers both counters at
  // once.
  EXPECT_EQ(first + second, 0);
  EXPECT_EQ(dimmingLayers(world), 0u);
}

TEST(PopupParentGate, APressDraggedOffStillCountsAndTheCallbackDrawsAboveTheGate) {
  World world;
  auto& gates = world.run().use<PopupParentGate>();
  platform::ObjectPtr opened;
  platform::GroupPtr gate;
  // The gate is captured by reference because the variable is assigned after the lambda has been
  // built; a copy taken here would be null inside the callback.
  gate = gates.openParentGate([&] {
    // Still on the screen while the callback runs: what it opens lies above it.
    EXPECT_FALSE(gate->isRemoved());
    opened = platform::newRect(&world.rt().display().stage(), 0, 0, 10, 10);
  });
  auto& stage = world.rt().display().stage();
  auto right = World::centreOf(key(gate, gates.answer()));
  world.touch(platform::TouchPhase::Began, right);
  // The finger leaves the key by 200 units both ways before lifting, and the press must still
  // count as an answer.
  world.touch(platform::TouchPhase::Moved, {right.x + 200, right.y + 200});
  world.touch(platform::TouchPhase::Ended, {right.x + 200, right.y + 200});
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->isRemoved());
  EXPECT_TRUE(gate->isRemoved());
  // The last child of the stage is drawn on top. The callback runs before the gate is removed, so
  // what it opens is added after the gate and must outlive the removal.
  EXPECT_EQ(stage.children().back(), opened);
  EXPECT_EQ(world.soundFiles, (std::vector<std::string>{PopupParentGate::kSound, PopupParentGate::kSound}));
}

TEST(PopupParentGate, ATapListeningObjectUnderTheGateNeverFires) {
  World world;
  auto& g = world.globals();
  int taps = 0;
  // This rect fills the whole screen and listens for both taps and raw touches, so a leak of
  // either kind through the gate raises the counter.
  auto link = platform::newRect(&world.rt().display().sceneLayer(), g.centerX, g.centerY, g.w, g.h);
  link->addEventListener(platform::EventType::Tap, [&](platform::Event&) { return ++taps, true; });
  link->addEventListener(platform::EventType::Touch, [&](platform::Event&) { return ++taps, true; });
  world.run().use<PopupParentGate>().openParentGate(nullptr);
  // Both presses land near the edges of the screen, away from the keys in the middle, where the
  // gate still has to swallow them.
  world.press({g.centerX, g.h - 5});
  world.press({5, 5});
  EXPECT_EQ(taps, 0);
}

namespace {

struct SettingsPopupTest : ::testing::Test {
  // One base ends in a slash and the other does not, so the links expected further down also show
  // that each is joined with a single slash.
  World world{true, true, Json{{"storeWebGoogle", "https://play.example.com/"}, {"makerWebsite", "https://maker.example.com"}}};
  PopupSettings& popups() { return world.run().use<PopupSettings>(); }
  // Returns null for an unknown label, and tap() uses the result unchecked, so the popup must be
  // open and the label spelled as the button stores it.
  std::shared_ptr<PopupSettings::Button> button(const std::string& label) {
    for (auto& b : popups().buttons())
      if (b->label == label) return b;
    return nullptr;
  }
  void tap(const std::string& label) { world.press(World::centreOf(button(label)->group)); }
  void answerGate(bool right) {
    auto& gates = world.run().use<PopupParentGate>();
    // A failed ASSERT leaves just this helper; the calling test carries on with its next line.
    ASSERT_TRUE(gates.isOpen());
    // The gate lies inside the popup's group, at its top.
    auto gate = std::static_pointer_cast<platform::Group>(popups().popup()->children().back());
    world.press(World::centreOf(key(gate, right ? gates.answer() : wrongKey(gates))));
  }
  std::vector<std::string> urls() {
    std::vector<std::string> out;
    for (auto& e : world.rt().log().of("url")) out.push_back(e.value("url", ""));
    return out;
  }
};

}  // namespace

TEST_F(SettingsPopupTest, TheGateToggleSwitchesOnAtOnceAndOffOnlyAfterTheRightKey) {
  popups().openSettings();
  auto gateToggle = button("parent gate");
  EXPECT_FALSE(gateToggle->on);
  tap("parent gate");
  EXPECT_TRUE(gateToggle->on);
  EXPECT_EQ(world.state().get("useParentGate"), true);
  EXPECT_FALSE(world.run().use<PopupParentGate>().isOpen());
  // The wrong key goes first on purpose: it leaves the toggle on, so the second pass again starts
  // from "on" and can switch it off. The other way round, the second tap would switch it on
  // without asking.
  for (bool right : {false, true}) {
    tap("parent gate");
    answerGate(right);
    EXPECT_EQ(gateToggle->on, !right);
    EXPECT_EQ(world.state().get("useParentGate"), !right);
  }
  // The button keeps its label in lower case for lookup, while the text drawn as child 1 is in
  // capitals.
  auto label = std::static_pointer_cast<platform::Text>(gateToggle->group->childAt(1));
  EXPECT_EQ(label->text(), "PARENT GATE");
  EXPECT_EQ(label->color, *platform::parseColor("#0C4063"));
}

TEST_F(SettingsPopupTest, LinksOpenAtOnceWithoutTheGateAndAfterTheRightKeyWithIt) {
  world.globals().platform = "google";
  popups().openSettings();
  tap("privacy policy");
  tap("rate");
  std::vector<std::string> both{"https://maker.example.com/privacy-policy",
                                "https://play.example.com/store/apps/details?id=com.pellomar.scratch"};
  EXPECT_EQ(urls(), both);

  // The popup is already open when the state changes, so the buttons have to look at the setting
  // when tapped, not when built.
  world.state().set("useParentGate", true);
  for (const char* label : {"privacy policy", "rate"}) {
    tap(label);
    answerGate(false);
  }
  // Two wrong answers add nothing to the two links opened earlier. The two right answers that
  // follow bring the log to four, in the order of the taps.
  EXPECT_EQ(urls().size(), 2u);
  for (const char* label : {"privacy policy", "rate"}) {
    tap(label);
    answerGate(true);
  }
  auto twice = both;
  twice.insert(twice.end(), both.begin(), both.end());
  EXPECT_EQ(urls(), twice);
}

TEST_F(SettingsPopupTest, TheSoundToggleStartsOffWhenAbsentAndPlaysNothingOfItsOwn) {
  // A null value stands for a setting that was never stored, and the toggle must read it as off.
  world.state().set("sound", Json());
  auto popup = popups().openSettings();
  EXPECT_FALSE(button("sound")->on);
  // Drops what opening the popup has played, so the list holds just what follows: nothing for the
  // two toggles, then one sound for the close button.
  world.soundFiles.clear();
  tap("sound");
  EXPECT_EQ(world.state().get("sound"), true);
  tap("sound");
  EXPECT_EQ(world.state().get("sound"), false);
  EXPECT_TRUE(world.soundFiles.empty());
  EXPECT_TRUE(world.sounds.empty());
  world.press(World::centreOf(child(popup, "close")));
  EXPECT_TRUE(popup->isRemoved());
  EXPECT_EQ(world.soundFiles, (std::vector<std::string>{PopupSettings::kSound}));
}

TEST_F(SettingsPopupTest, ButtonSizesStayAsTheyWereAtTheFirstLoad) {
  auto& g = world.globals();
  float w = g.w, h = g.h;
  // The module has to be loaded before the globals are doubled. Its sizes come from that first
  // load, so opening it on a screen twice as large still gives 0.3 and 0.1 of the old width and
  // height.
  auto& module = popups();
  g.w *= 2;
  g.h *= 2;
  module.openSettings();
  auto shape = button("sound")->group->childAt(0);
  EXPECT_FLOAT_EQ(shape->width(), 0.3f * w);
  EXPECT_FLOAT_EQ(shape->height(), 0.1f * h);
}
