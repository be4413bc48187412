/*
 * Binds the rating popup to its layout and image, leaving all its behaviour to SheetPopup.
 */
#include "tamsel/popups/RatePopup.hpp"

namespace tamsel::popups {

RatePopup::RatePopup(platform::Run& run, std::string name, PopupCallbacks callbacks)
    : SheetPopup(run, std::move(name), std::move(callbacks), "tamsel.popups.RatePopup.rate_popup",
                 "tamsel/popups/RatePopup/rate_popup.png") {}

}  // namespace tamsel::popups
