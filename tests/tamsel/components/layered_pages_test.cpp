// The pause panel and the settings page: layers bound by name, switches stored in the state,
// the settings page's gate and star button, and destroy.
#include <gtest/gtest.h>

#include "tamsel/components/pause/PauseMenu.hpp"
#include "tamsel/components/settings/SettingsPage.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/popups/popup_world.hpp"

using platform::Json;
using popup_testing::World;
using tamsel::components::PageCallbacks;
using tamsel::components::UIManager;
using tamsel::components::pause::PauseMenu;
using tamsel::components::settings::Settings;

namespace {

// A box of 0.8 of the screen either way, with its centre 0.08 of the width left of the screen's
// centre.
UIManager::Options box(World& world, const char* layout, const char* image, bool blockTouch = false) {
  auto& g = world.globals();
  UIManager::Options o;
  o.descriptionName = layout;
  o.imageSheetName = image;
  o.targetWidth = g.w * 0.8f;
  o.targetHeight = g.h * 0.8f;
  o.centerPosX = g.centerX - g.w * 0.08f;
  o.centerPosY = g.centerY;
  o.blockTouch = blockTouch;
  return o;
}

void pressLayer(World& world, const tamsel::components::LayeredPage& page, const std::string& layer) {
  // at() throws for an unknown name, so a layer that is missing from the layout ends the test at
  // once.
  world.press(World::centreOf(page.layers.at(layer)));
}

// Matches whole strings, so "clicks/click (silent)" is not counted as "clicks/click".
int count(const std::vector<std::string>& v, const std::string& item) {
  return static_cast<int>(std::count(v.begin(), v.end(), item));
}

}  // namespace

TEST(PauseMenu, SwitchesStoreTheirSettingAndClickOnlyWhenSoundComesOn) {
  World world;
  // A null setting counts as off. Both settings are stored before the panel is created, because
  // the indicators take their state at opening.
  world.state().set("sound", Json());
  world.state().set("music", true);
  auto pause = PauseMenu::create(world.run(), "pause", {}, box(world, PauseMenu::kLayout, PauseMenu::kImage));
  EXPECT_EQ(pause->layers.size(), 11u);
  for (int slot = 101; slot <= 104; ++slot)
    EXPECT_EQ(pause->layers.at(std::to_string(slot) + "_CrossPromo")->alpha, 0) << slot;
  // The sound may be recorded in either list, so the sum is checked.
  EXPECT_EQ(world.soundFiles.size() + world.sounds.size(), 1u);  // the swish
  EXPECT_EQ(pause->soundIndicator->alpha, 0);
  EXPECT_EQ(pause->musicIndicator->alpha, 1);

  world.sounds.clear();
  // The setting is stored before the click plays. Switching on is therefore heard, while the click
  // for switching off comes when sound is already off and is recorded as silent.
  pressLayer(world, *pause, "107_SoundOff");
  EXPECT_EQ(world.state().get("sound"), true);
  EXPECT_EQ(pause->soundIndicator->alpha, 1);
  pressLayer(world, *pause, "107_SoundOff");
  EXPECT_EQ(world.state().get("sound"), false);
  EXPECT_EQ(pause->soundIndicator->alpha, 0);
  EXPECT_EQ(world.sounds, (std::vector<std::string>{"clicks/click", "clicks/click (silent)"}));

  // Music: the click first (heard, sound is on), then the setting and the tune.
  world.state().set("sound", true);
  world.sounds.clear();
  pressLayer(world, *pause, "109_MusicOff");
  EXPECT_EQ(world.state().get("music"), false);
  EXPECT_EQ(pause->musicIndicator->alpha, 0);
  // The tune follows the setting at once, without the panel being opened again.
  EXPECT_FALSE(world.musicPlaying);
  pressLayer(world, *pause, "109_MusicOff");
  EXPECT_EQ(world.state().get("music"), true);
  EXPECT_TRUE(world.musicPlaying);
  EXPECT_EQ(count(world.sounds, "clicks/click"), 2);
}

TEST(PauseMenu, WithoutBackgroundMusicTheMusicSwitchIsHiddenAndDead) {
  // The second argument makes a game without background music. The stored "music" is true on
  // purpose, to show that the panel hides the indicator all the same.
  World world(true, false);
  world.state().set("music", true);
  auto pause = PauseMenu::create(world.run(), "pause", {}, box(world, PauseMenu::kLayout, PauseMenu::kImage));
  EXPECT_EQ(pause->layers.at("109_MusicOff")->alpha, 0);
  EXPECT_EQ(pause->musicIndicator->alpha, 0);
  pressLayer(world, *pause, "109_MusicOff");
  // The hidden switch neither flips the stored setting nor starts the tune.
  EXPECT_EQ(world.state().get("music"), true);
  EXPECT_FALSE(world.musicPlaying);
}

TEST(PauseMenu, ButtonsRunTheOpenersCallbacksAndDestroyTakesEverythingAway) {
  World world;
  std::vector<std::string> calls;
  PageCallbacks cb;
  cb.quit = [&] { calls.push_back("quit"); };
  cb.layers["105_QuitButton"] = [&](platform::Event&) { calls.push_back("105_QuitButton"); };
  std::shared_ptr<PauseMenu> pause;
  // Captures `pause` by reference because the pointer gets its value after this callback is set
  // up. That works as long as nothing destroys the panel during create().
  cb.destroy = [&] {
    // Last: every layer is off the screen by now.
    calls.push_back("destroy " + std::to_string(pause->layers.size()));
  };
  pause = PauseMenu::create(world.run(), "pause", cb, box(world, PauseMenu::kLayout, PauseMenu::kImage, true));
  ASSERT_TRUE(pause->layers.count("uiBackground"));
  // Own pointers to the layers, since destroy() empties the panel's map and they are examined
  // after that.
  std::vector<platform::ObjectPtr> shown;
  for (auto& [name, layer] : pause->layers) shown.push_back(layer);

  // No resume callback: nothing happens and the panel stays.
  pressLayer(world, *pause, "106_ResumeButton");
  EXPECT_TRUE(pause->isOpen());
  pressLayer(world, *pause, "105_QuitButton");
  // The callback for the layer runs first, then the general one for quitting.
  EXPECT_EQ(calls, (std::vector<std::string>{"105_QuitButton", "quit"}));

  // The blocking box keeps touches inside it from the scene below.
  std::vector<std::string> below;
  auto& g = world.globals();
  // Covers the whole screen below the panel and notes the phase of each touch that gets through to
  // it.
  auto scene = platform::newRect(&world.rt().display().sceneLayer(), g.centerX, g.centerY, g.w, g.h);
  scene->addEventListener(platform::EventType::Touch, [&](platform::Event& e) {
    below.push_back(std::string(platform::toString(e.phase)));
    return true;
  });
  // Inside the box, which reaches from 0.48 of the width left of the centre to 0.32 right of it.
  world.press({g.centerX - g.w * 0.3f, g.h * 0.15f});
  EXPECT_TRUE(below.empty());

  calls.clear();
  pause->destroy();
  // A second call must do nothing: the callback is expected once.
  pause->destroy();
  EXPECT_EQ(calls, (std::vector<std::string>{"destroy 0"}));
  for (auto& layer : shown) EXPECT_TRUE(layer->isRemoved()) << layer->name;
  world.press({g.centerX, g.centerY});
  // One press gives two touch events, and with the panel gone both arrive at the scene.
  EXPECT_EQ(below.size(), 2u);
}

namespace {

struct SettingsPageTest : ::testing::Test {
  std::unique_ptr<World> world = std::make_unique<World>();
  std::shared_ptr<Settings> open(PageCallbacks cb = {}, bool closeButton = false) {
    return Settings::create(world->run(), "app_settings_popup", std::move(cb),
                            box(*world, Settings::kLayout, Settings::kImage), closeButton);
  }
  std::vector<std::string> urls() {
    std::vector<std::string> out;
    for (auto& e : world->rt().log().of("url")) out.push_back(e.value("url", ""));
    return out;
  }
  // Presses a key of the page's gate: the right one or one that is not.
  void answer(Settings& page, bool right) {
    ASSERT_TRUE(page.parentGate && page.parentGate->isOpen());
    // Picks "1" as the wrong key unless that is the solution, and "2" in that case, so the key
    // never matches by chance.
    std::string key = right ? page.parentGate->solution : (page.parentGate->solution == "1" ? "2" : "1");
    world->press(World::centreOf(page.parentGate->layers.at(key)));
  }
  void useSettings(Json settings, bool kids = true) {
    // Takes the old world down first; a plain assignment would build the new one while the old one
    // still exists.
    world.reset();
    world = std::make_unique<World>(kids, true, std::move(settings));
  }
};

}  // namespace

TEST_F(SettingsPageTest, IndicatorsShowTheStoredSettingsAtOpening) {
  // A null setting shows the same as false: just a stored true lights its indicator.
  struct Case {
    Json sound, music, gate;
    float soundAlpha, musicAlpha, tickAlpha;
  } cases[] = {
      {true, true, true, 1, 1, 1},
      {false, Json(), false, 0, 0, 0},
      {Json(), false, Json(), 0, 0, 0},
  };
  for (auto& c : cases) {
    for (auto [key, value] : {std::pair{"sound", c.sound}, {"music", c.music}, {"useParentGate", c.gate}})
      world->state().set(key, value);
    auto page = open();
    EXPECT_EQ(page->soundIndicator->alpha, c.soundAlpha) << c.sound;
    EXPECT_EQ(page->musicIndicator->alpha, c.musicAlpha) << c.music;
    EXPECT_EQ(page->parentGateTick->alpha, c.tickAlpha) << c.gate;
    page->destroy();
  }
}

TEST_F(SettingsPageTest, TheGateCheckboxAsksTheGateOnlyToSwitchItOff) {
  auto page = open();
  world->state().set("sound", true);
  // The gate setting is still unset here, so this press switches it on, which needs no answer.
  pressLayer(*world, *page, "111_ParentGateCheckbox");
  EXPECT_EQ(world->state().get("useParentGate"), true);
  EXPECT_EQ(page->parentGateTick->alpha, 1);
  EXPECT_EQ(count(world->sounds, "clicks/click"), 1);
  EXPECT_FALSE(page->parentGate);

  // The wrong answer has to come first. It leaves the setting on, so the next press asks again;
  // after the right answer the setting is off, and a further press would switch it on without a
  // gate.
  for (bool right : {false, true}) {
    pressLayer(*world, *page, "111_ParentGateCheckbox");
    answer(*page, right);
    EXPECT_FALSE(page->parentGate->isOpen());
    EXPECT_EQ(world->state().get("useParentGate"), !right);
    EXPECT_EQ(page->parentGateTick->alpha, right ? 0 : 1);
  }
  // Still the one click from switching on: presses that open the gate play none.
  EXPECT_EQ(count(world->sounds, "clicks/click"), 1);
}

TEST_F(SettingsPageTest, TheStarRatesThroughTheGateWithoutRecordingARating) {
  useSettings({{"storeWebGoogle", "https://play.example.com/"}});
  world->run().use<tamsel::Logger>().setGlobalLogLevel(4);
  world->globals().platform = "google";
  world->state().set("useParentGate", true);
  auto page = open();
  auto star = page->layers.at("rateButton");
  // The layer's key in the map differs from the name of its object.
  EXPECT_EQ(star->name, "rate");
  for (bool right : {false, true}) {
    world->press(World::centreOf(star));
    answer(*page, right);
  }
  // Two presses, one page: the wrong answer opens nothing and, as the next check shows, logs no
  // rating either.
  EXPECT_EQ(urls(), (std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.pellomar.scratch"}));
  EXPECT_EQ(world->console("App rating").size(), 1u);
  // The star plays no click of its own, and the gate asks instead of the click.
  EXPECT_EQ(count(world->sounds, "clicks/click"), 0);

  // Without the gate: the click, then the page. On iOS: the rating event and no page.
  world->state().set("useParentGate", false);
  world->press(World::centreOf(star));
  EXPECT_EQ(urls().size(), 2u);
  EXPECT_EQ(count(world->sounds, "clicks/click"), 1);
  world->globals().oniOS = true;
  world->press(World::centreOf(star));
  EXPECT_EQ(urls().size(), 2u);
  // One event through the gate, one without it and one on iOS, where the page is left out.
  EXPECT_EQ(world->console("App rating").size(), 3u);
  EXPECT_TRUE(world->state().get("hasRatedGame").is_null());
}

TEST_F(SettingsPageTest, InAGameThatIsNotForKidsTheCheckboxHidesAndIgnoresTouches) {
  useSettings(Json::object(), false);
  auto page = open();
  EXPECT_EQ(page->layers.at("111_ParentGateCheckbox")->alpha, 0);
  // The checkbox disappears, but its text stays visible.
  EXPECT_EQ(page->layers.at("110_ParentGateText")->alpha, 1);
  pressLayer(*world, *page, "111_ParentGateCheckbox");
  EXPECT_TRUE(world->state().get("useParentGate").is_null());
}

TEST_F(SettingsPageTest, TheCloseButtonOnlyWhenAskedAndDestroyClosesTheOpenGate) {
  auto plain = open();
  EXPECT_FALSE(plain->layers.count("closeButton"));
  plain->destroy();

  int destroyed = 0;
  PageCallbacks cb;
  cb.destroy = [&] { ++destroyed; };
  auto page = open(cb, true);
  auto close = page->layers.at("closeButton");
  auto& g = world->globals();
  // The button's centre is h / 14 + 5 from the right and the top edge.
  EXPECT_FLOAT_EQ(close->x, g.w - 5 - g.h / 14);
  EXPECT_FLOAT_EQ(close->y, g.h / 14 + 5);

  world->state().set("useParentGate", true);
  pressLayer(*world, *page, "111_ParentGateCheckbox");
  // Keeps the gate alive on its own, so that it can still be examined once the page has closed.
  auto gate = page->parentGate;
  ASSERT_TRUE(gate && gate->isOpen());
  // A second way into the gate while it is open answers the same gate.
  page->onRateGame();
  EXPECT_EQ(page->parentGate, gate);

  // Collected before closing, like the panel's layers above, to check that the gate's objects
  // leave the screen too.
  std::vector<platform::ObjectPtr> gateLayers;
  for (auto& [name, layer] : gate->layers) gateLayers.push_back(layer);
  world->press(World::centreOf(close));
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(page->isOpen());
  EXPECT_FALSE(gate->isOpen());
  for (auto& layer : gateLayers) EXPECT_TRUE(layer->isRemoved()) << layer->name;
  // Closing the gate with the page is no right answer, so the setting stays on.
  EXPECT_EQ(world->state().get("useParentGate"), true);
}
