// Pictures of the gate and the settings popup as a player sees them, over a scene, written to
// the temporary folder (pellomar-popup-shots/) for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/shapes.hpp"
#include "tamsel/PopupManager.hpp"
#include "tamsel/popups/ParentGatePopup.hpp"
#include "tamsel/popups/popup_world.hpp"

using popup_testing::World;

namespace {

// create_directories accepts a folder that already exists, so repeated runs can use the same one.
std::string shotPath(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / "pellomar-popup-shots";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A bright scene: sky, sun and a hill.
void backdrop(World& world) {
  // The scene layer lies below the popups, which go on the stage.
  auto scene = platform::newGroup(&world.rt().display().sceneLayer());
  auto& g = world.globals();
  auto sky = platform::newRect(scene.get(), g.centerX, g.centerY, g.w, g.h);
  sky->fill = platform::Paint::linear({{0.45f, 0.75f, 0.98f, 1}, {0.8f, 0.93f, 1, 1}, "down"});
  platform::newCircle(scene.get(), 260, 80, 40)->fill = platform::Paint::solid({1, 0.85f, 0.2f, 1});
  platform::newCircle(scene.get(), 160, 720, 330)->fill = platform::Paint::solid({0.4f, 0.8f, 0.3f, 1});
}

// Turns content units into picture pixels, cutting off the fraction, and gives red, green and blue
// without alpha. The point must lie inside the captured picture.
std::array<int, 3> colourAt(World& world, const platform::Texture& px, platform::Point p) {
  auto q = world.rt().display().toPixels(p.x, p.y);
  auto* c = px.pixel(static_cast<int>(q.x), static_cast<int>(q.y));
  return {c[0], c[1], c[2]};
}

}  // namespace

TEST(PopupScreens, GateAndSettingsOverAScene) {
  World world;
  backdrop(world);
  auto& g = world.globals();
  auto before = world.rt().capture();
  // This corner shows nothing but sky: the sun starts at x = 220 and the hill at y = 390. Any
  // change of colour there comes from the popup's background.
  platform::Point corner{8, 8};
  auto sky = colourAt(world, *before, corner);

  world.state().set("sound", true);
  world.state().set("music", false);
  world.state().set("useParentGate", true);
  auto& manager = world.run().use<tamsel::PopupManager>();
  auto settings = manager.newPopup("AppSettingsPopup", "appSettings");
  settings->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
  auto shot = world.rt().capture();
  ASSERT_TRUE(platform::saveTexturePng(*shot, shotPath("settings.png")));
  // The scene is dimmed, not hidden.
  auto dimmed = colourAt(world, *shot, corner);
  // Each channel must keep between about 0.3 and 0.5 of its brightness, with 1 allowed for
  // rounding. A sky value of 200 has to end above 59 and below 100.
  for (int i = 0; i < 3; ++i) {
    EXPECT_LT(dimmed[i], sky[i] * 0.5);
    EXPECT_GT(dimmed[i] + 1, sky[i] * 0.3);
  }
  // Hidden before the gate opens, so that the second picture shows the gate over the plain scene.
  settings->hide();

  auto gate = manager.newPopup("ParentGatePopup", "parentGate");
  gate->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
  shot = world.rt().capture();
  ASSERT_TRUE(platform::saveTexturePng(*shot, shotPath("parent_gate.png")));
  // Every label is drawn in white inside its layer.
  for (auto& text : world.topTexts()) {
    // Samples lie half a unit apart, so one pixel may count more than once. The limit of 240
    // instead of 255 still accepts strokes that are not quite pure white.
    auto b = text->contentBounds();
    int white = 0;
    for (float y = b.yMin; y < b.yMax; y += 0.5f)
      for (float x = b.xMin; x < b.xMax; x += 0.5f) {
        auto c = colourAt(world, *shot, {x, y});
        white += c[0] > 240 && c[1] > 240 && c[2] > 240;
      }
    EXPECT_GT(white, 10) << text->text();
  }
}
