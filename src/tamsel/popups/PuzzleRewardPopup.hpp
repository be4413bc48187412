#pragma once
// tamsel.popups.PuzzleRewardPopup (`PuzzleRewardPopup`): tells the player that a reward has
// been given: a panel with a shine, the notice as a picture, an OK button and a close button.
// OK runs the callback "OkButton" with the touch event and leaves the notice open (a caller
// that wants it closed hides it from there); the close button closes it. Layout
// tamsel.popups.PuzzlePopupReward.puzzle_reward (its folder puts the words the other way round).
#include "tamsel/popups/SheetPopup.hpp"

namespace tamsel::popups {

class PuzzleRewardPopup : public SheetPopup {
 public:
  PuzzleRewardPopup(platform::Run& run, std::string name, PopupCallbacks callbacks);

 protected:
  bool logsBox() const override { return true; }
};

}  // namespace tamsel::popups
