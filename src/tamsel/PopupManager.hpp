#pragma once
// tamsel.PopupManager (`PopupManager`): the one factory of the framework's modal popups. A
// caller asks for a popup type by name, gets a `Popup` wrapper, shows it with a box and learns
// of the user's choices through named callbacks (tamsel::popups::PopupCallbacks).
//
//   auto popup = run.use<tamsel::PopupManager>().newPopup("RatePopup", "rate", callbacks);
//   if (popup) scene.insert(popup->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY));
//
// Types: "ParentGatePopup", "AppSettingsPopup", "RatePopup", "PuzzleRewardPopup", found under the package path
// `tamsel.popups` in a table of modules and kept in a registry for the whole run.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display/shapes.hpp"
#include "platform/run.hpp"
#include "tamsel/popups/SheetPopup.hpp"

namespace tamsel {

using popups::PopupCallbacks;

// One opening of a popup: the popup instance and its dimming layer.
class Popup {
 public:
  Popup(platform::Run& run, std::shared_ptr<popups::SheetPopup> popup);

  std::shared_ptr<popups::SheetPopup> popup;
  std::shared_ptr<platform::Rect> background;  // the dimming layer, made by show
  std::string popupType;                       // set only by setPopupType

  // Puts the dimming layer at the top of the screen, then the popup's layers above it in a box
  // of w x h centred on (cx, cy). Answers a new empty group that neither holds nor moves them:
  // the popup stays above every scene until it is hidden. Throws AssertionError when the
  // layout is missing; nothing stays on the screen then. A popup that is shown already is left
  // as it is (with a warning).
  platform::GroupPtr show(float popupWidth, float popupHeight, float popupCenterX, float popupCenterY);
  // Removes the dimming layer, then hides the popup (safe after the popup closed itself).
  void hide();
  // A rectangle twice the visible screen (screen globals w x h) centred on (w / 2, h / 2) at the
  // top of the screen, filled with the colour ("#rrggbb") at the opacity; with blockTouches
  // it consumes every touch and tap.
  std::shared_ptr<platform::Rect> showFullScreenOverlay(const std::string& color, float opacity, bool blockTouches);
  void setPopupType(const std::string& type) { popupType = type; }
  // Prints a fixed trace line to the console and answers it.
  std::string toString() const;

 private:
  platform::Run& run_;
};

class PopupManager {
 public:
  using Factory = std::function<std::shared_ptr<popups::SheetPopup>(platform::Run&, const std::string& name,
                                                                     PopupCallbacks callbacks)>;
  static constexpr const char* kDefaultPath = "tamsel.popups";

  explicit PopupManager(platform::Run& run);

  // A wrapper holding a new instance of the type (nothing drawn yet), or nullptr with the
  // ERROR entry "Error: Can't find popup <type>" (tag "PopupManager") when the type has no
  // module under path. A path given for a type already in the registry is ignored.
  std::shared_ptr<Popup> newPopup(const std::string& popupType, const std::string& name,
                                  PopupCallbacks callbacks = {}, const std::string& path = kDefaultPath);
  // Loads the module path.name into the registry under name, replacing an earlier entry;
  // false (with the same error entry) when there is no such module.
  bool registerPopup(const std::string& name, const std::string& path);
  // Adds a module to the table that types are loaded from ("tamsel.popups.RatePopup").
  void defineModule(const std::string& moduleName, Factory factory);
  bool isRegistered(const std::string& popupType) const { return registry_.count(popupType) != 0; }

 private:
  const Factory* loadModule(const std::string& popupType, const std::string& path);
  platform::Run& run_;
  std::map<std::string, Factory> modules_;
  std::map<std::string, Factory> registry_;
};

}  // namespace tamsel
