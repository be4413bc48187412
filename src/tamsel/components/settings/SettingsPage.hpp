#pragma once
// tamsel.components.settings.SettingsPage (`Settings`): the older settings page, a layered page
// with a sound switch, a music switch, a parental-gate checkbox (kids games only), a star button
// beside the panel that opens the app's store page, and, when asked, a close button. Switching
// the gate off, and rating while the gate is on, pass the class-based parental gate first.
// Log tag "Settings".
//
// Its layout must hold "101_PopupBackground" (the star is placed by it) and the indicators
// "SoundsSliderOn", "MusicSliderOn" and "ParentGateTick".
#include "tamsel/components/layered_page.hpp"
#include "tamsel/components/parent_gate/ParentGate.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::components::settings {

using popups::PopupCallbacks;

class Settings : public LayeredPage {
 public:
  static constexpr const char* kLayout = "tamsel.components.settings.app_settings_popup";
  static constexpr const char* kImage = "tamsel/components/settings/app_settings_popup.png";
  // The 512 x 512 variant beside it, whose names the page does not bind.
  static constexpr const char* kSquareLayout = "tamsel.components.settings.app_settings_popup_1";
  static constexpr const char* kSquareImage = "tamsel/components/settings/app_settings_popup_1.png";

  // Opens the page (swish, layout, star button, close button when showCloseButton). Throws
  // AssertionError when the layout is missing or lacks "101_PopupBackground"; nothing stays on
  // the screen then.
  static std::shared_ptr<Settings> create(platform::Run& run, std::string name, PageCallbacks callbacks,
                                          UIManager::Options options, bool showCloseButton = false);

  platform::ObjectPtr soundIndicator, musicIndicator, parentGateTick;
  std::shared_ptr<parent_gate::ParentGate> parentGate;  // the gate opened last
  bool showCloseButton = false;

  void toggleSound();
  void toggleMusic();
  // Gate off now: click and on at once. Gate on now: the gate first, its right answer turns it off.
  void toggleParentGate();
  // The rate action: the rating event and the store page (none on iOS), behind the gate while
  // it is on. setHasRated also records that the player has rated. Answers true.
  bool onRateGame(bool setHasRated = false);
  // The class-based gate over the page's box, blocking touches there. While a gate of the page
  // is open it stays the one: no second gate is opened and the open one is answered.
  std::shared_ptr<parent_gate::ParentGate> OpenParentGate(PopupCallbacks gateCallbacks);
  // Closes the page and its open gate.
  void destroy() override;

  Settings(platform::Run& run, std::string name, PageCallbacks callbacks, UIManager::Options options);

 protected:
  void bindLayer(const platform::ObjectPtr& image, const std::string& layer) override;

 private:
  void addButtons();
  std::shared_ptr<ui::IconButton> button(const std::string& symbol, const std::string& plate,
                                         std::function<void(Settings&)> action);
  bool isKidsGame();
  void rateCompleted(bool setHasRated);
};

}  // namespace tamsel::components::settings
