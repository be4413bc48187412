#pragma once
// engines.memo.scenes.game: the memory game. A floor, the pause button and the board, the
// start popup on entry, the pause popup from the pause button and the win popup two seconds
// after a completed board; HOME on any popup goes back to the scene in `previousScene`.
// Logs under "MEMORY GAME".
#include <cstdint>
#include <vector>

#include "engines/memo/popups/base.hpp"
#include "platform/run.hpp"
#include "platform/scenes.hpp"

namespace engines::memo::scenes {

class Game : public platform::Scene {
 public:
  static constexpr const char* TAG = "MEMORY GAME";
  static constexpr const char* kBackground = "assets/Backgrounds/floor.jpg";
  static constexpr const char* kPauseImage = "assets/Buttons/settings.png";
  static constexpr double COMPLETE_DELAY = 400, WIN_DELAY = 1600;  // ms

  explicit Game(platform::Run& run) : run_(run) {}

  void create(platform::SceneEvent&) override;
  void show(platform::SceneEvent& e) override;
  void hide(platform::SceneEvent& e) override;

  // What tests look at.
  const platform::GroupPtr& pauseButton() const { return pause_; }
  const platform::GroupPtr& board() const { return game_; }
  platform::GroupPtr popup() const { return popup_.lock(); }
  size_t pendingCompletionTimers() const;

 private:
  void createBackGround();
  void createPauseButton();
  void onStart();
  void restart();
  void openPopup(const platform::GroupPtr& popup);
  void closePopup();
  void showPause();
  void showCompleteScreen();
  void showAds();
  void goBack();
  void cleanupTimers();
  enum class PopupKind { Start, Pause, Win };
  popups::PopupCallbacks callbacks(PopupKind kind);

  platform::Run& run_;
  platform::GroupPtr pause_, game_;
  std::weak_ptr<platform::Group> popup_;
  std::vector<std::uint64_t> completionTimers_;
};

}  // namespace engines::memo::scenes
