#pragma once
// engines.scratch.scenes.level: the picture chooser. Every picture of the scratch list as a
// thumbnail in a two-row grid that scrolls sideways, with one house ad of the maker's other
// apps among them when there is one. A tap opens the picture in the game scene; the back
// button returns to the scene that opened the mode; the back key pressed twice within 0.75 s
// leaves the program. The grid comes back to where it was scrolled last.
#include <memory>
#include <optional>

#include "platform/events.hpp"
#include "platform/run.hpp"
#include "platform/scenes.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "tamsel/ads/NativeAdRecord.hpp"

namespace engines::scratch::scenes {

class Level : public platform::Scene {
 public:
  static constexpr const char* kTag = "LEVEL";
  static constexpr const char* kBackground = "assets/Backgrounds/floor.jpg";
  static constexpr const char* kSelectSound = "assets/sounds/scratchSelected.mp3";
  static constexpr const char* kExitHint = "Press back twice to exit game";
  static constexpr const char* kGameScene = "engines.scratch.scenes.game";
  static constexpr double kDoublePressSeconds = 0.75, kScrollRestoreMs = 1500, kHintMs = 1500;

  explicit Level(platform::Run& run) : run_(run) {}

  void create(platform::SceneEvent&) override;
  void show(platform::SceneEvent& e) override;
  void hide(platform::SceneEvent& e) override;

  // What tests look at.
  const std::shared_ptr<platform::widgets::ScrollView>& grid() const { return grid_; }
  platform::GroupPtr exitHint() const { return hint_; }
  platform::GroupPtr houseAdTile() const { return houseAd_; }

 private:
  void buildGrid();
  void buildHouseAdTile(const tamsel::ads::NativeAdRecord& record, float left, float box);
  void buildExitHint();
  void animateExitHint();
  bool onKey(const platform::Event& e);
  void select(int number);
  void goBack();
  void saveScrollPosition();
  void openHouseAd(const tamsel::ads::NativeAdRecord& record);

  platform::Run& run_;
  std::shared_ptr<platform::widgets::ScrollView> grid_;
  platform::GroupPtr hint_, houseAd_;
  int backPresses_ = 0;
  double backPressedAt_ = 0;  // ms of the run's clock
  double hintBusyUntil_ = -1;
  platform::ListenerId keyListener_ = 0;
};

}  // namespace engines::scratch::scenes
