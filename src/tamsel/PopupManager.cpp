/*
 * Turns a popup type name into a factory, the factory into a popup instance, and wraps the
 * instance together with a dimming layer. Names are resolved in two steps: the module table maps
 * "path.type" to a factory, and the registry keeps a copy under the bare type name once it has
 * been used or registered. The wrapper's show() lays down the dimming layer before the popup
 * draws, and hide() takes both away.
 */
#include "tamsel/PopupManager.hpp"

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/popups/AppSettingsPopup.hpp"
#include "tamsel/popups/ParentGatePopup.hpp"
#include "tamsel/popups/PuzzleRewardPopup.hpp"
#include "tamsel/popups/RatePopup.hpp"

namespace tamsel {

namespace {

// Makes a factory that builds a fresh T on each call and hands it out as its SheetPopup base, so
// one table can hold every type.
template <class T>
PopupManager::Factory factoryOf() {
  return [](platform::Run& run, const std::string& name, PopupCallbacks callbacks) {
    return std::static_pointer_cast<popups::SheetPopup>(std::make_shared<T>(run, name, std::move(callbacks)));
  };
}

}  // namespace

Popup::Popup(platform::Run& run, std::shared_ptr<popups::SheetPopup> popup) : popup(std::move(popup)), run_(run) {}

std::shared_ptr<platform::Rect> Popup::showFullScreenOverlay(const std::string& color, float opacity,
                                                             bool blockTouches) {
  auto& g = run_.use<Globals>();
  auto& display = run_.runtime().display();
  // Before the screen globals are first set they hold nothing; the visible screen stands in.
  float w = g.w > 0 ? g.w : display.actualContentWidth();
  float h = g.h > 0 ? g.h : display.actualContentHeight();
  // The double size reaches past the screen edges: for 320 x 480 the rectangle spans -160 to 480
  // across and -240 to 720 down.
  auto rect = platform::newRect(&display.stage(), w / 2, h / 2, w * 2, h * 2);
  rect->fill = platform::paintFromHex(color);
  rect->alpha = opacity;
  if (blockTouches) {
    rect->isHitTestable = true;
    // Touch and tap are separate event types, so each needs its own listener; answering true
    // consumes the event before it reaches the scene below.
    rect->addEventListener(platform::EventType::Touch, [](platform::Event&) { return true; });
    rect->addEventListener(platform::EventType::Tap, [](platform::Event&) { return true; });
  }
  return rect;
}

platform::GroupPtr Popup::show(float popupWidth, float popupHeight, float popupCenterX, float popupCenterY) {
  auto group = platform::newGroup();
  // A factory may have answered null; the check comes before the dimming layer is made, so nothing
  // is left covering the screen.
  if (!popup) return group;
  if (popup->isShown()) {
    // A second dimming layer would outlive the popup and block the screen for good.
    run_.use<Logger>().warning("PopupManager", "Popup " + popup->name + " is shown already");
    return group;
  }
  // Made before the popup's own layers so that it lies beneath them, and shared with the popup
  // through its background field.
  background = showFullScreenOverlay("#0f0204", 0.6f, true);
  popup->background = background;
  try {
    popup->show(popupWidth, popupHeight, popupCenterX, popupCenterY);
  } catch (...) {
    // Without this a failed show would leave a layer that swallows every touch, with no popup to
    // close.
    background->removeSelf();
    throw;
  }
  return group;
}

void Popup::hide() {
  if (background) background->removeSelf();
  if (popup) popup->hide();
}

std::string Popup::toString() const {
  std::string line = "Popup: a popup of the popup manager";
  run_.runtime().console(line);
  return line;
}

PopupManager::PopupManager(platform::Run& run) : run_(run) {
  std::string base = kDefaultPath;
  modules_[base + ".ParentGatePopup"] = factoryOf<popups::ParentGatePopup>();
  modules_[base + ".AppSettingsPopup"] = factoryOf<popups::AppSettingsPopup>();
  modules_[base + ".RatePopup"] = factoryOf<popups::RatePopup>();
  modules_[base + ".PuzzleRewardPopup"] = factoryOf<popups::PuzzleRewardPopup>();
}

void PopupManager::defineModule(const std::string& moduleName, Factory factory) {
  // Replacing a module does not change a type already in the registry, which holds its own copy of
  // the factory; registerPopup refreshes that copy.
  modules_[moduleName] = std::move(factory);
}

const PopupManager::Factory* PopupManager::loadModule(const std::string& popupType, const std::string& path) {
  auto it = modules_.find(path + "." + popupType);
  // An empty factory counts as missing, because calling an empty std::function throws.
  if (it == modules_.end() || !it->second) {
    run_.use<Logger>().error("PopupManager", "Error: Can't find popup " + popupType);
    return nullptr;
  }
  return &it->second;
}

bool PopupManager::registerPopup(const std::string& name, const std::string& path) {
  const Factory* factory = loadModule(name, path);
  if (!factory) return false;
  registry_[name] = *factory;
  return true;
}

std::shared_ptr<Popup> PopupManager::newPopup(const std::string& popupType, const std::string& name,
                                              PopupCallbacks callbacks, const std::string& path) {
  // The path matters only on a miss. The first successful load copies the factory into the
  // registry, and later calls go straight to it.
  auto it = registry_.find(popupType);
  if (it == registry_.end()) {
    const Factory* factory = loadModule(popupType, path);
    if (!factory) return nullptr;
    it = registry_.emplace(popupType, *factory).first;
  }
  return std::make_shared<Popup>(run_, it->second(run_, name, std::move(callbacks)));
}

}  // namespace tamsel
