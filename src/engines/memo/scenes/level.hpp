#pragma once
// engines.memo.scenes.level: the board selection. One green button per board of the memo
// entry, three to a row, each with its card count and the cards picture; a tap makes that
// board current and opens the game. The game itself never opens this scene. Logs under
// "Memory Selection".
#include <vector>

#include "platform/run.hpp"
#include "platform/scenes.hpp"

namespace engines::memo::scenes {

class Level : public platform::Scene {
 public:
  static constexpr const char* TAG = "Memory Selection";
  static constexpr const char* kGameScene = "engines.memo.scenes.game";
  static constexpr const char* kButtonColor = "#388E3C";
  static constexpr const char* kBoardKey = "board";
  // The scene's own tweens (it starts none; the game's tweens are the game's).
  static constexpr const char* TWEEN_TAG = "engines.memo.scenes.level";

  explicit Level(platform::Run& run) : run_(run) {}

  void create(platform::SceneEvent&) override;
  void show(platform::SceneEvent& e) override;
  void hide(platform::SceneEvent& e) override;

  const std::vector<platform::GroupPtr>& buttons() const { return buttons_; }

 private:
  platform::GroupPtr createButton(int items, float width, float height, int fontSize);

  platform::Run& run_;
  std::vector<platform::GroupPtr> buttons_;
};

}  // namespace engines::memo::scenes
