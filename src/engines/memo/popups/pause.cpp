/*
 * Builds the shared popup with a title and the close button, then names it.
 */
#include "engines/memo/popups/pause.hpp"

namespace engines::memo::popups {

platform::GroupPtr PausePopup::create(const PopupCallbacks& callbacks) {
  auto popup = run_.use<PopupBase>().createPopup("PAUSE", callbacks, true);
  popup->name = "memoPausePopup";
  return popup;
}

}  // namespace engines::memo::popups
