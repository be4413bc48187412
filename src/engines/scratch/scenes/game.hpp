#pragma once
// engines.scratch.scenes.game: one picture to scratch. The scratch surface gets the scene's
// game layer and a play area; home, restart and cover-effect buttons sit in the corners, and
// after a win the corner buttons fade out and come back four seconds later together with the
// arrows to the neighbouring pictures of the list.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engines/scratch/Manager.hpp"
#include "platform/events.hpp"
#include "platform/run.hpp"
#include "platform/scenes.hpp"

namespace engines::scratch::scenes {

class Game : public platform::Scene {
 public:
  static constexpr float BTN_WIDTH = 40, BTN_HEIGHT = 40, MARGIN = 4;
  static constexpr const char* kNavigationSound = "assets/sounds/navigation.mp3";
  static constexpr const char* kBackground = "assets/Backgrounds/floor.jpg";
  static constexpr double kFadeMs = 250, kNavigationDelayMs = 4000;
  static constexpr const char* kLevelScene = "engines.scratch.scenes.level";

  explicit Game(platform::Run& run) : run_(run) {}

  void create(platform::SceneEvent&) override;
  void show(platform::SceneEvent& e) override;
  void hide(platform::SceneEvent& e) override;

  // What tests look at.
  platform::GroupPtr home() const { return home_; }
  platform::GroupPtr restartButton() const { return restart_; }
  platform::GroupPtr effectButton() const { return effect_; }
  platform::GroupPtr previousArrow() const { return previous_; }
  platform::GroupPtr nextArrow() const { return next_; }
  const platform::GroupPtr& gameLayer() const { return game_; }
  ShownSize shownSize() const { return shown_; }
  size_t pendingNavigationTimers() const;

 private:
  platform::GroupPtr makeButton(const char* image, float x, float y, float alpha);
  void buildPicture();
  bool guardCorner(platform::Event& e, void (Game::*action)());
  bool onArrow(platform::Event& e, int step);
  void goHome();
  void restartPicture();
  void nextEffect();
  void bringButtonsToFront();
  void hideNavigation();
  void showNavigation();
  void cancelNavigationTimers();
  void placeArrow(const platform::GroupPtr& arrow, int side);
  bool onKey(const platform::Event& e);
  bool onSystem(const platform::Event& e);
  void playNavigation();
  int levelCount() const;

  platform::Run& run_;
  platform::GroupPtr background_, game_, ui_;
  platform::GroupPtr home_, restart_, effect_, previous_, next_;
  float areaWidth_ = 0, areaHeight_ = 0;
  ShownSize shown_;
  std::optional<int> cornerTouch_;  // the touch that holds the corner buttons
  std::vector<std::uint64_t> navigationTimers_;
  platform::ListenerId keyListener_ = 0, systemListener_ = 0;
};

}  // namespace engines::scratch::scenes
