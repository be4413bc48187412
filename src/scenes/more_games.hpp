#pragma once
// scenes.more_games: every showable house app in a scrolling grid of four columns under a red
// title bar, each with a green "INSTALL" button; a tap on a tile opens the app's store page at
// once (the parental gate, when on, is passed before the scene is entered). The back button
// returns to "scenes.menu", the back key to the entry parameter `previousScene`.
#include <memory>
#include <string>

#include "platform/events.hpp"
#include "platform/run.hpp"
#include "platform/scenes.hpp"
#include "tamsel/ads/NativeAdRecord.hpp"

namespace platform::widgets {
class ScrollView;
}

namespace scenes {

class MoreGames : public platform::Scene {
 public:
  static constexpr const char* kName = "scenes.more_games";
  static constexpr const char* kTag = "MORE GAMES";

  explicit MoreGames(platform::Run& run) : run_(run) {}
  ~MoreGames() override;

  // Builds the screen from the house-ad list and adds the key listener. `previousScene` of the
  // parameters is required (missing: "scenes.menu", with a warning).
  void create(platform::SceneEvent& event) override;
  // "did": the scene manager removes the hidden scenes.
  void show(platform::SceneEvent& event) override;
  // "will": the key listener and the scroll view go.
  void hide(platform::SceneEvent& event) override;

  // One tile with its top-left corner at (x, y) of the scroll view, icon size s.
  void addAppToGrid(const tamsel::ads::NativeAdRecord& record, float x, float y, float s);
  // A tile part's touches: a move of more than 10 units hands the touch to the scroll view; a
  // release plays "select", reports house_ad_click("more games", ...) and opens the link (on
  // "google" with "market://" turned into the Google Play web address of the setting
  // "storeWebGoogle"). Every touch is consumed.
  void appClickedCallback(platform::Event& event);
  void onBackButton();
  bool onKeyEvent(platform::Event& event);

  const std::string& previousScene() const { return previousScene_; }
  platform::widgets::ScrollView* scrollView() const { return scroll_.get(); }

 private:
  void removeKeyListener();
  platform::Run& run_;
  std::string previousScene_;
  std::shared_ptr<platform::widgets::ScrollView> scroll_;
  platform::ListenerId keyListener_ = 0;
};

// Registers the scene with the run's scene manager under "scenes.more_games".
void registerMoreGamesScene(platform::Run& run);

}  // namespace scenes
