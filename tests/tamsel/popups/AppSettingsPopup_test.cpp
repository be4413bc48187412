#include "tamsel/popups/AppSettingsPopup.hpp"

#include <gtest/gtest.h>

#include "tamsel/PopupManager.hpp"
#include "tamsel/popups/popup_world.hpp"

using platform::Json;
using popup_testing::World;

namespace {

// Opens the settings popup over a run whose state holds the given values (null: absent).
struct Settings {
  World world;
  std::shared_ptr<tamsel::Popup> popup;

  Settings(Json sound, Json music, Json gate, bool kidsGame = true, bool musicAvailable = true)
      : world(kidsGame, musicAvailable) {
    auto& state = world.state();
    state.set("sound", sound);
    state.set("music", music);
    state.set("useParentGate", gate);
    popup = world.run().use<tamsel::PopupManager>().newPopup("AppSettingsPopup", "appSettings");
    auto& g = world.globals();
    popup->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
  }
  tamsel::popups::AppSettingsPopup& settings() { return static_cast<tamsel::popups::AppSettingsPopup&>(*popup->popup); }
  platform::ObjectPtr layer(const std::string& name) { return settings().layers.at(name); }
  void press(const std::string& name) { world.press(World::centreOf(layer(name))); }
  Json state(const char* key) { return world.state().get(key); }
  size_t openPopups() { return world.run().use<tamsel::popups::PopupHooks>().keptCount(); }
};

}  // namespace

TEST(AppSettingsPopup, TicksShowTheStoredValuesAndEveryLayerIsLogged) {
  Settings s(Json(), true, false);
  EXPECT_EQ(s.world.console("[APP SETTINGS POPUP] Handling layer").size(), 9u);
  EXPECT_EQ(s.settings().layers.size(), 9u);
  EXPECT_EQ(s.settings().soundTick, s.layer("07_SoundTick_"));
  EXPECT_FLOAT_EQ(s.settings().soundTick->alpha, 0);  // absent counts as off
  EXPECT_FLOAT_EQ(s.settings().musicTick->alpha, 1);
  EXPECT_FLOAT_EQ(s.settings().parentGateTick->alpha, 0);
  for (auto name : {"02_MusicButton_", "04_ParentGateButton_", "06_SoundButton_"}) EXPECT_TRUE(s.layer(name)->isVisible);
}

TEST(AppSettingsPopup, SoundSwitchClicksOnlyWhenSoundWasOn) {
  Settings s(Json(), true, false);
  s.press("06_SoundButton_");
  EXPECT_EQ(s.state("sound"), true);
  EXPECT_FLOAT_EQ(s.settings().soundTick->alpha, 1);
  s.press("06_SoundButton_");
  EXPECT_EQ(s.state("sound"), false);
  EXPECT_FLOAT_EQ(s.settings().soundTick->alpha, 0);
  EXPECT_EQ(s.world.sounds, (std::vector<std::string>{"clicks/click (silent)", "clicks/click"}));
  EXPECT_EQ(s.world.console("toggle sound").size(), 2u);
  EXPECT_NE(s.world.console("toggle sound").back().find("[APP SETTINGS POPUP] toggle sound false "), std::string::npos);
  EXPECT_TRUE(s.settings().isShown());  // the popup stays open after each switch
}

TEST(AppSettingsPopup, MusicSwitchStartsAndStopsTheTune) {
  Settings s(true, false, false);
  s.press("02_MusicButton_");
  EXPECT_EQ(s.state("music"), true);
  EXPECT_FLOAT_EQ(s.settings().musicTick->alpha, 1);
  EXPECT_TRUE(s.world.musicPlaying);
  s.press("02_MusicButton_");
  EXPECT_EQ(s.state("music"), false);
  EXPECT_FLOAT_EQ(s.settings().musicTick->alpha, 0);
  EXPECT_FALSE(s.world.musicPlaying);
  EXPECT_EQ(s.world.tunesStarted, 1);
  EXPECT_EQ(s.world.sounds.size(), 2u);
}

TEST(AppSettingsPopup, SwitchesWithoutTheirFeatureAreHidden) {
  // No music configured and not a kids game: those buttons are hidden and do nothing; the
  // gate's tick still shows the stored value.
  Settings s(true, true, true, /*kidsGame=*/false, /*musicAvailable=*/false);
  EXPECT_FALSE(s.layer("02_MusicButton_")->isVisible);
  EXPECT_FALSE(s.layer("04_ParentGateButton_")->isVisible);
  EXPECT_FLOAT_EQ(s.settings().musicTick->alpha, 0);
  EXPECT_FLOAT_EQ(s.settings().parentGateTick->alpha, 1);
  s.press("02_MusicButton_");
  s.press("04_ParentGateButton_");
  EXPECT_EQ(s.state("music"), true);
  EXPECT_EQ(s.state("useParentGate"), true);
  EXPECT_TRUE(s.world.sounds.empty());
  EXPECT_EQ(s.openPopups(), 1u);
}

TEST(AppSettingsPopup, GateSwitchAsksTheGateOnlyToSwitchItOff) {
  enum Answer { None, Right, Wrong, Close };
  struct Case {
    bool gateOn;
    Answer answer;
    bool gateAfter;
  } cases[] = {
      {false, None, true},   // switching on: a click and done, no gate
      {true, Right, false},  // switching off passes the gate
      {true, Wrong, true},
      {true, Close, true},
  };
  for (auto& c : cases) {
    Settings s(true, false, c.gateOn);
    s.press("04_ParentGateButton_");
    if (!c.gateOn) {
      EXPECT_EQ(s.world.sounds, (std::vector<std::string>{"clicks/click"}));
      EXPECT_EQ(s.openPopups(), 1u);
    } else {
      // The gate is up, above the settings; nothing has changed yet.
      ASSERT_EQ(s.openPopups(), 2u);
      EXPECT_TRUE(s.world.sounds.empty());
      EXPECT_EQ(s.state("useParentGate"), true);
      std::string solution = s.world.gateSolution();
      ASSERT_FALSE(solution.empty());
      auto& stage = s.world.rt().display().stage();
      auto gateDim = stage.childAt(stage.numChildren() - 3);  // under the gate's layers and texts
      EXPECT_EQ(gateDim->type(), "rect");
      EXPECT_GT(stage.indexOf(gateDim.get()), stage.indexOf(s.settings().popupObject.get()));
      std::string key = c.answer == Right ? solution : c.answer == Wrong ? "1" : "CloseButton";
      s.world.press(World::centreOf(s.world.topLayer(key)));
      EXPECT_EQ(s.openPopups(), 1u);  // the gate closed, the settings stay
    }
    EXPECT_EQ(s.state("useParentGate"), c.gateAfter) << c.gateOn << c.answer;
    EXPECT_FLOAT_EQ(s.settings().parentGateTick->alpha, c.gateAfter ? 1 : 0) << c.gateOn << c.answer;
    // The settings popup is still usable.
    s.press("06_SoundButton_");
    EXPECT_EQ(s.state("sound"), false);
  }
}

TEST(AppSettingsPopup, APressNearASwitchsEdgeBelongsToThatSwitch) {
  // The switches as tools/art/ui_popups.py draws them on the 513 x 512 canvas: from x = 72 to
  // 441, 86 high, at y = 130 (music), 236 (sound) and 342 (gate), each picture with a soft
  // shadow that reaches over the switch below.
  struct Switch {
    float top;
    const char* key;
  } switches[] = {{130, "music"}, {236, "sound"}, {342, "useParentGate"}};
  const float left = 72, right = 441, height = 86;
  const float inset = 4 / World().canvasScale(513, 512);  // 4 content units inside the plate
  for (auto& sw : switches) {
    float bottom = sw.top + height, mx = (left + right) / 2, my = (sw.top + bottom) / 2;
    for (auto [cx, cy] : {std::pair{left + inset, my}, {right - inset, my}, {mx, sw.top + inset}, {mx, bottom - inset}}) {
      Settings s(true, true, false);
      s.world.press(s.world.canvasPoint(513, 512, cx, cy));
      for (const char* key : {"music", "sound", "useParentGate"}) {
        bool switched = s.state(key) != (std::string(key) != "useParentGate");
        EXPECT_EQ(switched, std::string(key) == sw.key) << key << " after a press at " << cx << ", " << cy;
      }
    }
  }
}

TEST(AppSettingsPopup, CloseButtonRunsItsCallbackAndCloses) {
  World world;
  int closed = 0;
  tamsel::PopupCallbacks callbacks;
  callbacks.layers["09_CloseButton_"] = [&](platform::Event&) { ++closed; };
  auto popup = world.run().use<tamsel::PopupManager>().newPopup("AppSettingsPopup", "appSettings", callbacks);
  auto& g = world.globals();
  popup->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
  world.press(World::centreOf(world.topLayer("09_CloseButton_")));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup->popup->isShown());
  EXPECT_TRUE(popup->background->isRemoved());
}
