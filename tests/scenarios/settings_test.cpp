// The settings popup of the menu: music and sound switched off survive a restart.
#include <gtest/gtest.h>

#include "scenario.hpp"
#include "tamsel/configuration/state.hpp"

using scenario::Json;
using scenario::Scenario;
using scenario::Script;

TEST(Settings, MusicAndSoundSwitchedOffInThePopupStayOffAfterARestart) {
  Scenario s;
  // First start: where the menu's settings button lies.
  s.play(Script().dump(700, "menu.json").quit(800).text);
  Json menu = s.dump("menu.json");
  auto* button = scenario::find(menu, "settings");
  ASSERT_TRUE(button);
  auto [bx, by] = scenario::centre(*button);

  // Second start: where the popup's switches lie once it is open.
  s.play(Script().tap(1000, bx, by).dump(1500, "popup.json").shot(1500, "settings.png").quit(1600).text);
  Json popup = s.dump("popup.json");
  auto* music = scenario::find(popup, "02_MusicButton_");
  auto* sound = scenario::find(popup, "06_SoundButton_");
  ASSERT_TRUE(music && sound);
  auto [mx, my] = scenario::centre(*music);
  auto [sx, sy] = scenario::centre(*sound);

  // Third start: music off, sound off, then the program ends (its exit saves the state).
  s.play(Script().tap(1000, bx, by).tap(1500, mx, my).tap(2000, sx, sy).quit(2500).text);
  auto music1 = s.started("music");
  ASSERT_FALSE(music1.empty());
  auto stops = s.events("music");
  EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [](const Json& e) { return e.value("what", "") == "stop"; }));

  s.f.restart();
  auto& state = s.run().use<tamsel::configuration::State>();
  EXPECT_EQ(state.get("music"), false);
  EXPECT_EQ(state.get("sound"), false);
  // And the next start plays no music.
  s.play(Script().quit(1500).text);
  EXPECT_TRUE(s.started("music").empty());
}
