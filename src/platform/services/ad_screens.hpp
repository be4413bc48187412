#pragma once
// What the simulated ad network draws: the full-screen test ad, the test banner and the
// consent form, built from display objects and placed at the top of the stage.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display.hpp"
#include "platform/display/text.hpp"

namespace platform::services {

struct AdScreen {
  GroupPtr group;
  std::shared_ptr<Text> status;  // the line under the title (the reward countdown)
};

// A full-screen test ad over everything on the stage that swallows every touch and tap: the
// "Test ad" title, the format and ad unit, a "Visit advertiser" button (onClick) and a close
// button at the top right of the safe area (onClose).
AdScreen newTestAdScreen(Display& display, const std::string& format, const std::string& adUnitId,
                         std::function<void()> onClick, std::function<void()> onClose);

// A test banner across the visible width at its "top" or "bottom" (anything else: bottom),
// inside the safe area; it swallows the touches on it, and a tap on it is a click.
GroupPtr newTestBanner(Display& display, const std::string& position, std::function<void()> onClick);

// A full-screen consent form with the buttons "Consent" and "Do not consent"; onChoice gets
// the choice.
GroupPtr newConsentScreen(Display& display, std::function<void(bool consent)> onChoice);

}  // namespace platform::services
