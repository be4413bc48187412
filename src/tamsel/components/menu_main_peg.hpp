#pragma once
// tamsel.components.menu_main_peg (`PegMenu`): the overlay menu of the peg puzzle mode. It
// darkens the screen and slides a narrow column in at the left edge (150 ms) with a resume
// button at its top and a settings and a levels button in its middle; right of the column it
// shows either the framework's settings page or the levels of the category "animals" (from the
// global `levelManager`) on swipeable pages, and hands the level tapped to its owner.
//
// The menu is open from its construction until destroy; the owner's callbacks run at once, the
// menu's objects go when its 150 ms slide-out ends. Switching pages closes the open page first,
// and with the settings page its parental gate.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"
#include "tamsel/components/Pages.hpp"
#include "tamsel/components/settings/SettingsPage.hpp"

namespace tamsel::components {

struct PegMenuCallbacks {
  std::function<void()> onDestroy;                                 // after the resume button closed the menu
  std::function<void(const platform::Json& level)> onLevelSelected;  // after a level was chosen
};

class PegMenu : public std::enable_shared_from_this<PegMenu> {
 public:
  static constexpr const char* kTweenTag = "tamsel.components.menu_main_peg";
  static constexpr const char* kCategory = "animals";

  static std::shared_ptr<PegMenu> create(platform::Run& run, platform::GroupPtr group, PegMenuCallbacks callbacks);

  platform::GroupPtr group;
  PegMenuCallbacks callbacks;
  float buttonWidth = 0, buttonHeight = 0, margin = 0;
  double transitionTime = 150;
  std::map<std::string, platform::ObjectPtr> images;   // background, leftBg
  std::map<std::string, platform::ObjectPtr> buttons;  // allButtons, resume
  platform::GroupPtr leftMenu;
  // The open page: at most one of them.
  std::shared_ptr<settings::Settings> settingsPage;
  std::shared_ptr<Pages> levelPages;
  std::optional<std::string> activePage;  // "settings" or "level"

  float columnWidth() const { return 5 + buttonWidth + 5; }
  void slideIn();
  void slideOut(std::function<void()> onComplete);
  // Destroys the open page, forgets it, then runs createPage.
  void switchPage(const std::function<void()>& createPage);
  void createLeftArea();
  void createResumeButton(platform::Group& buttonsGroup);
  void createSettingsButton(platform::Group& buttonsGroup);
  void createLevelsButton(platform::Group& buttonsGroup);
  void showBackground();
  void openSettingsPage();
  void openLevelsMenu();
  void onLevelSelected(const platform::Json& level);
  // Closes the open page and slides the menu out; a second call does nothing.
  void destroy();
  void hide(bool) {}
  void createCrossPromoButton() {}

  PegMenu(platform::Run& run, platform::GroupPtr group, PegMenuCallbacks callbacks);

 private:
  void build();
  platform::GroupPtr menuButton(const char* icon, std::function<bool()> onTap);
  platform::Run& run_;
  platform::TaggedTweens tweens_;
  bool closing_ = false;
};

}  // namespace tamsel::components
