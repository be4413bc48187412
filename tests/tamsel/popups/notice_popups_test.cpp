// The reward notice and the consent popup.
#include <gtest/gtest.h>

#include "tamsel/PopupManager.hpp"
#include "tamsel/popups/consent_popup.hpp"
#include "tamsel/popups/popup_world.hpp"

using popup_testing::World;

TEST(RewardNotice, OkRunsItsCallbackAndStaysWhileCloseTakesItAway) {
  World world;
  auto& g = world.globals();
  // The pass without a callback shows that OK does not fall back to closing the notice.
  for (bool withCallback : {false, true}) {
    int ok = 0;
    tamsel::PopupCallbacks cb;
    // Layer callbacks are keyed by the layer's name in the picture.
    if (withCallback) cb.layers["OkButton"] = [&](platform::Event&) { ++ok; };
    auto popup = world.run().use<tamsel::PopupManager>().newPopup("PuzzleRewardPopup", "reward", cb);
    ASSERT_TRUE(popup);
    popup->show(g.w * 0.9f, g.w * 0.9f, g.centerX, g.centerY);
    world.press(World::centreOf(World::layer(popup->popup->popupObject, "OkButton")));
    EXPECT_EQ(ok, withCallback ? 1 : 0);
    EXPECT_TRUE(popup->popup->isShown());
    // Cleared after the OK press, so the list then holds the closing sound alone.
    world.soundFiles.clear();
    world.press(World::centreOf(World::layer(popup->popup->popupObject, "CloseButton")));
    EXPECT_FALSE(popup->popup->isShown());
    EXPECT_TRUE(popup->background->isRemoved());
    EXPECT_EQ(world.soundFiles, (std::vector<std::string>{"tamsel/popups/audio/swish2.mp3"}));
  }
}

TEST(ConsentPopup, OnlyItsButtonsAnswerAndItStaysUntilACallbackRemovesIt) {
  World world;
  auto& g = world.globals();
  // Callbacks and touches that fall through write to the same list, so one comparison at the end
  // shows the order, the number of calls and that nothing leaked.
  std::vector<std::string> seen;
  // The rect fills the screen in the scene layer under the popup. It listens for touches and taps
  // alike, since a popup could hold back one and let the other through.
  auto below = platform::newRect(&world.rt().display().sceneLayer(), g.centerX, g.centerY, g.w, g.h);
  below->addEventListener(platform::EventType::Touch, [&](platform::Event& e) { return seen.push_back("below " + std::string(platform::toString(e.phase))), true; });
  below->addEventListener(platform::EventType::Tap, [&](platform::Event&) { return seen.push_back("below tap"), true; });
  auto popup = world.run().use<tamsel::popups::ConsentPopup>().create(
      "Your data", "We keep what you choose.", "OK", "Learn more",
      [&](platform::Event&) { seen.push_back("ok"); }, [&](platform::Event&) { seen.push_back("learn"); });
  world.rt().display().stage().insert(popup);
  // Gives the first child of that name or an empty pointer, on which centreOf throws.
  auto find = [&](const std::string& name) {
    for (auto& c : popup->children())
      if (c->name == name) return c;
    return platform::ObjectPtr();
  };
  auto panel = find("consent_panel");
  // The buttons sit on the bottom edge, so a quarter of the height above the centre is well clear
  // of them.
  world.press({g.centerX, g.centerY - panel->height() / 4});  // the panel, away from the buttons
  world.press({5, 5});                                        // outside the panel
  world.press(World::centreOf(find("consent_ok")));
  world.press(World::centreOf(find("consent_learn")));
  EXPECT_EQ(seen, (std::vector<std::string>{"ok", "learn"}));
  // Neither callback removes the popup, so it must still be there after both buttons.
  EXPECT_FALSE(popup->isRemoved());
  // The OK button lies right of the centre line, learn more left of it, both on the bottom edge.
  EXPECT_GT(find("consent_ok")->x, g.centerX);
  EXPECT_LT(find("consent_learn")->x, g.centerX);
  EXPECT_FLOAT_EQ(find("consent_ok")->y, g.centerY + panel->height() / 2);
}
