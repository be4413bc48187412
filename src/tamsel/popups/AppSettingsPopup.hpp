#pragma once
// tamsel.popups.AppSettingsPopup (`AppSettingsPopup`): the settings popup. Three wide buttons
// switch sound effects, background music and the parental gate; the tick on each shows the
// value held in State, read once while the popup is built. Switching the gate off asks the
// parental gate first; switching it on does not. Layout
// tamsel.popups.AppSettingsPopup.settings_test, whose layer names carry a position prefix and
// a role text ("02_MusicButton_" has the role text "_MusicButton_").
#include <map>

#include "tamsel/popups/SheetPopup.hpp"

namespace tamsel::popups {

class AppSettingsPopup : public SheetPopup {
 public:
  AppSettingsPopup(platform::Run& run, std::string name, PopupCallbacks callbacks);

  platform::ObjectPtr soundTick, musicTick, parentGateTick;
  std::map<std::string, platform::ObjectPtr> layers;  // every layer by its full name

  // Click, then sound effects on when they were off (absent counts as off) and off otherwise.
  void toggleSound();
  // Click, then music on (the tune starts unless one plays) or off (the tune stops).
  void toggleMusic();
  // Gate off now: click and switch it on at once. Gate on now: open the parental gate, whose
  // right answer switches it off; a wrong key or its close button changes nothing.
  void toggleParentGate();

 protected:
  bool isCloseLayer(const std::string& layer) const override;
  void handleOwnLayer(const platform::ObjectPtr& image, const std::string& layer) override;

 private:
  bool isKidsGame();
};

}  // namespace tamsel::popups
