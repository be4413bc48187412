#pragma once
// scenes.menu: the hub. It may open the rating prompt (every 4th launch until the game is
// rated, once per run), starts the background music, offers the settings and rate buttons and
// the bar of the maker's other apps, and leads into the game through one large play button
// (exactly one active game mode) or the game-mode row (any other number).
//
// Loading the module (the first time the scene is made) loads widgets.ParentLock and fixes
// the button size at h / 7 of the screen globals of that moment.
#include <memory>

#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "platform/scenes.hpp"
#include "tamsel/PopupManager.hpp"

namespace scenes {

// The menu module's own state, for the whole run.
class MenuModule {
 public:
  static constexpr const char* kTag = "menu_scene";
  explicit MenuModule(platform::Run& run);
  float buttonSize = 0;
};

class Menu : public platform::Scene {
 public:
  static constexpr const char* kBackground = "assets/Backgrounds/floor.jpg";

  explicit Menu(platform::Run& run);

  void create(platform::SceneEvent&) override;
  void show(platform::SceneEvent& e) override;
  void hide(platform::SceneEvent& e) override;
  void destroy(platform::SceneEvent&) override;

  // The rate action: with setHasRated a true value the rating is recorded. Behind the
  // parental gate when it is on, else after a click at once. Answers true.
  bool onRateGame(const platform::Json& setHasRated);
  // The settings popup.
  void onSettings();

  // What tests look at.
  platform::GroupPtr topButtons() const { return top_; }
  platform::GroupPtr playGroup() const { return play_; }
  platform::GroupPtr promotionBar() const { return bar_; }
  platform::GroupPtr engineRow() const { return row_; }

 private:
  void showRatePrompt();
  void rateCompleted(bool setHasRated);
  void buildWayIntoGame();
  void insertPopup(const std::shared_ptr<tamsel::Popup>& popup);

  platform::Run& run_;
  platform::GroupPtr background_, top_, play_, bar_, row_;
  std::shared_ptr<tamsel::Popup> ratePopup_;
  platform::ListenerId keyListener_ = 0;
};

}  // namespace scenes
