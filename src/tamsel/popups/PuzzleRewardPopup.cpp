/*
 * Binds the reward notice to its layout and image; showing, buttons and closing are inherited from
 * SheetPopup.
 */
#include "tamsel/popups/PuzzleRewardPopup.hpp"

namespace tamsel::popups {

PuzzleRewardPopup::PuzzleRewardPopup(platform::Run& run, std::string name, PopupCallbacks callbacks)
    : SheetPopup(run, std::move(name), std::move(callbacks), "tamsel.popups.PuzzlePopupReward.puzzle_reward",
                 "tamsel/popups/PuzzlePopupReward/puzzle_reward.png") {}

}  // namespace tamsel::popups
