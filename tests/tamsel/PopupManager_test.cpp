/*
 * Exercises tamsel's popup manager and the popups it makes, by driving a simulated screen with
 * touches and inspecting the display tree, the log and the sounds played. The fixture holds a
 * fresh world per test and fetches the manager from its run. A test asks the manager for a popup
 * by type name, shows the returned wrapper in a box, then presses layers found by name in the
 * popup's picture. The wrapper exposes the inner popup, whose picture and dimming layer go on the
 * stage and not in the group that show returns.
 */
#include "tamsel/PopupManager.hpp"

#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/popups/RatePopup.hpp"
#include "tamsel/popups/popup_world.hpp"

using platform::Json;
using popup_testing::World;
using tamsel::PopupCallbacks;
using tamsel::PopupManager;

namespace {

struct PopupManagerTest : ::testing::Test {
  World world;
  PopupManager& manager() { return world.run().use<PopupManager>(); }
  // A box the way every caller passes it.
  platform::GroupPtr show(tamsel::Popup& p) {
    // The box is 90 percent of the content size, centred on the screen, so a popup has room to be
    // laid out on whatever device size the world reports.
    auto& g = world.globals();
    return p.show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
  }
  std::vector<std::string> history(const std::string& level) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: a line that merely mentions the level further on is not counted.
    for (auto& line : world.run().use<tamsel::Logger>().getHistory())
      if (line.rfind("[" + level + "]", 0) == 0) out.push_back(line);
    return out;
  }
};

}  // namespace

TEST_F(PopupManagerTest, TypesAreFoundOnceAndGiveIndependentInstances) {
  // An unknown type gives null plus one logged error, not an exception, so callers have to check
  // the result.
  EXPECT_EQ(manager().newPopup("NoSuchPopup", "x"), nullptr);
  auto errors = history("error");
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "[error]: [PopupManager]: Error: Can't find popup NoSuchPopup\n");
  // A type is looked for under its path; once registered the path no longer matters.
  EXPECT_EQ(manager().newPopup("RatePopup", "rate", {}, "elsewhere"), nullptr);
  // This first successful lookup goes through the default path and registers the type. The failed
  // lookup with another path has to come before it, because afterwards the path is ignored, as the
  // next line shows.
  auto a = manager().newPopup("RatePopup", "rate");
  auto b = manager().newPopup("RatePopup", "rate", {}, "elsewhere");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(manager().isRegistered("RatePopup"));
  EXPECT_NE(a->popup, b->popup);
  EXPECT_TRUE(std::dynamic_pointer_cast<tamsel::popups::RatePopup>(a->popup));
  EXPECT_EQ(a->popup->name, "rate");
  EXPECT_FALSE(a->popup->isShown());  // nothing is drawn before show
  // Unlike newPopup, registerPopup still looks at the path for a type that is already registered:
  // the wrong path gives false and the right one true, even on a repeat.
  EXPECT_FALSE(manager().registerPopup("RatePopup", "elsewhere"));
  EXPECT_TRUE(manager().registerPopup("RatePopup", PopupManager::kDefaultPath));
}

TEST_F(PopupManagerTest, ShownPopupLiesAboveEveryScene) {
  auto& display = world.rt().display();
  auto scene = platform::newGroup(&display.sceneLayer());
  int sceneHits = 0;
  auto button = platform::newRect(scene.get(), 40, 40, 60, 60);
  // The comma expression counts the hit and then returns true, which marks the event as handled.
  // Touch and tap are both counted, so a leak of either kind raises sceneHits.
  button->addEventListener(platform::EventType::Touch, [&](platform::Event&) { return ++sceneHits, true; });
  button->addEventListener(platform::EventType::Tap, [&](platform::Event&) { return ++sceneHits, true; });

  auto popup = manager().newPopup("RatePopup", "rate");
  auto group = show(*popup);
  ASSERT_TRUE(group);
  // The returned group is an empty, parentless handle that the caller may insert into its scene.
  // Since the picture is not inside it, removing the scene later cannot take the popup away.
  EXPECT_EQ(group->numChildren(), 0u);
  EXPECT_EQ(group->parent(), nullptr);
  scene->insert(group);

  // The dimming layer: twice the screen, centred on (w / 2, h / 2), "#0f0204" at 0.6.
  auto& g = world.globals();
  auto dim = popup->background;
  ASSERT_TRUE(dim);
  EXPECT_EQ(dim, popup->popup->background);
  EXPECT_EQ(dim->parent(), &display.stage());
  EXPECT_FLOAT_EQ(dim->width(), g.w * 2);
  EXPECT_FLOAT_EQ(dim->height(), g.h * 2);
  EXPECT_FLOAT_EQ(dim->x, g.w / 2);
  EXPECT_FLOAT_EQ(dim->y, g.h / 2);
  EXPECT_FLOAT_EQ(dim->alpha, 0.6f);
  // The hex pairs of the colour become fractions of 255: 0f is 15, 02 is 2 and 04 is 4. The
  // tolerance absorbs float rounding.
  EXPECT_NEAR(dim->fill.color.r, 15 / 255.f, 1e-4);
  EXPECT_NEAR(dim->fill.color.g, 2 / 255.f, 1e-4);
  EXPECT_NEAR(dim->fill.color.b, 4 / 255.f, 1e-4);
  auto picture = popup->popup->popupObject;
  // A higher index on the stage is drawn later and so in front; the picture must follow the
  // dimming layer or it would be dimmed too.
  EXPECT_GT(display.stage().indexOf(picture.get()), display.stage().indexOf(dim.get()));
  EXPECT_EQ(picture->numChildren(), 5u);
  EXPECT_EQ(world.soundFiles, (std::vector<std::string>{"tamsel/popups/audio/swish2.mp3"}));

  // A press on the scene's button and one on the panel reach nothing but the dimming layer.
  world.press({40, 40});
  world.press(World::centreOf(World::layer(picture, "StarsAndLogo")));
  EXPECT_EQ(sceneHits, 0);
  // Counted while the popup is open, so a second show that added another dimming layer or picture
  // would change the number.
  size_t onStage = display.stage().numChildren();
  show(*popup);  // shown already: nothing more on the screen
  EXPECT_EQ(display.stage().numChildren(), onStage);
  // Removing the scene leaves the popup in place.
  scene->removeSelf();
  EXPECT_TRUE(popup->popup->isShown());
  world.press({40, 40});
  EXPECT_EQ(sceneHits, 0);
  popup->hide();
  EXPECT_TRUE(dim->isRemoved());
  EXPECT_TRUE(picture->isRemoved());
}

TEST_F(PopupManagerTest, LayerCallbacksRunOnReleaseAndCloseHidesOnce) {
  std::vector<std::string> calls;
  PopupCallbacks callbacks;
  // The entry records the phase and whether the event's target is the layer itself. The target is
  // a weak pointer, so it is locked before its name is read.
  callbacks.layers["RateButton"] = [&](platform::Event& e) {
    calls.push_back("RateButton " + std::string(platform::toString(e.phase)) + (e.target.lock() && e.target.lock()->name == "RateButton" ? " on layer" : ""));
  };
  // The layout has no layer of this name. The entry must be tolerated when the popup is shown and
  // never run.
  callbacks.layers["NoSuchLayer"] = [&](platform::Event&) { calls.push_back("never"); };
  auto popup = manager().newPopup("RatePopup", "rate", callbacks);
  show(*popup);
  auto picture = popup->popup->popupObject;
  auto rate = World::layer(picture, "RateButton");
  ASSERT_TRUE(rate);

  // Pressed and dragged off: nothing; pressed and released: the callback, with the event.
  world.touch(platform::TouchPhase::Began, World::centreOf(rate));
  // Leaving the layer cancels the press for good: the release below is back over the layer's
  // centre, yet no callback runs.
  world.touch(platform::TouchPhase::Moved, {5, 5});
  world.touch(platform::TouchPhase::Ended, World::centreOf(rate));
  EXPECT_TRUE(calls.empty());
  world.press(World::centreOf(rate));
  EXPECT_EQ(calls, (std::vector<std::string>{"RateButton ended on layer"}));
  EXPECT_TRUE(popup->popup->isShown());

  world.press(World::centreOf(World::layer(picture, "CloseButton")));
  EXPECT_FALSE(popup->popup->isShown());
  EXPECT_TRUE(popup->background->isRemoved());
  // One swish came from show and one from the close button. The wrapper's hide further down adds
  // the third.
  EXPECT_EQ(world.soundFiles.size(), 2u);
  // Zero means the hooks, which hold on to open popups, have let go of this one.
  EXPECT_EQ(world.run().use<tamsel::popups::PopupHooks>().keptCount(), 0u);
  // The wrapper's hide after the popup closed itself: the swish once more, nothing else.
  size_t onStage = world.rt().display().stage().numChildren();
  popup->hide();
  EXPECT_EQ(world.soundFiles.size(), 3u);
  EXPECT_EQ(world.rt().display().stage().numChildren(), onStage);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(PopupManagerTest, DroppedHandleKeepsTheOpenPopupWorking) {
  int rated = 0;
  PopupCallbacks callbacks;
  callbacks.layers["RateButton"] = [&](platform::Event&) { ++rated; };
  // A weak pointer watches the popup without prolonging its life, so the checks below measure who
  // else owns it.
  std::weak_ptr<tamsel::popups::SheetPopup> weak;
  {
    auto popup = manager().newPopup("RatePopup", "rate", callbacks);
    show(*popup);
    weak = popup->popup;
  }
  // The wrapper and the local handle ended with the block, so something other than the caller must
  // be keeping the open popup alive.
  ASSERT_FALSE(weak.expired());
  world.press(World::centreOf(world.topLayer("RateButton")));
  EXPECT_EQ(rated, 1);
  world.press(World::centreOf(world.topLayer("CloseButton")));
  EXPECT_TRUE(weak.expired());  // gone once closed
}

TEST_F(PopupManagerTest, MissingLayoutLeavesNothingOnTheScreen) {
  // Names a layout module and a picture that do not exist, so construction succeeds and the
  // failure comes only when the popup is shown.
  struct Broken : tamsel::popups::SheetPopup {
    Broken(platform::Run& run, const std::string& name, PopupCallbacks cb)
        : SheetPopup(run, name, std::move(cb), "tamsel.popups.Broken.nothing", "tamsel/popups/Broken/nothing.png") {}
  };
  // Defining the module under the default path's prefix plus the type name lets newPopup find
  // Broken just as it finds a built-in popup.
  manager().defineModule("tamsel.popups.Broken", [](platform::Run& run, const std::string& name, PopupCallbacks cb) {
    return std::make_shared<Broken>(run, name, std::move(cb));
  });
  auto& stage = world.rt().display().stage();
  // Taken before the popup is made, so anything left behind by a half-finished show, such as the
  // dimming layer, would make the later counts differ.
  size_t before = stage.numChildren();
  auto popup = manager().newPopup("Broken", "b");
  ASSERT_TRUE(popup);
  EXPECT_THROW(show(*popup), tamsel::AssertionError);
  EXPECT_EQ(stage.numChildren(), before);
  auto rate = manager().newPopup("RatePopup", "rate");
  EXPECT_THROW(rate->show(0, 0, 0, 0), tamsel::AssertionError);  // an empty box
  EXPECT_EQ(stage.numChildren(), before);
  // A show that throws must not leave its popup in the hooks, or it would be kept without any way
  // for the player to close it.
  EXPECT_EQ(world.run().use<tamsel::popups::PopupHooks>().keptCount(), 0u);
}
