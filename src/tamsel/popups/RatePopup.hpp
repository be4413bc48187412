#pragma once
// tamsel.popups.RatePopup (`RatePopup`): invites the player's parent to rate the game. Its
// "RateButton" layer runs the callback of that name with the touch event; its close button
// closes it. Layout tamsel.popups.RatePopup.rate_popup.
#include "tamsel/popups/SheetPopup.hpp"

namespace tamsel::popups {

class RatePopup : public SheetPopup {
 public:
  RatePopup(platform::Run& run, std::string name, PopupCallbacks callbacks);

 protected:
  bool logsBox() const override { return true; }
};

}  // namespace tamsel::popups
