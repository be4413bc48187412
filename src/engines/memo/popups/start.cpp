/*
 * Builds the shared popup with a title but no close button, then names it.
 */
#include "engines/memo/popups/start.hpp"

namespace engines::memo::popups {

platform::GroupPtr StartPopup::create(const PopupCallbacks& callbacks) {
  auto popup = run_.use<PopupBase>().createPopup("MEMO", callbacks, false);
  popup->name = "memoStartPopup";
  return popup;
}

}  // namespace engines::memo::popups
