/*
 * Runs a settings panel with sound, music and parental-gate switches, plus a star button for
 * rating. create opens the layout first and then adds the buttons, because addButtons places the
 * star by a layer that must already be in layers. Actions that need an adult are packed into a
 * completed callback, which runs at once or is handed to OpenParentGate, depending on the stored
 * PARENT_GATE setting. The page remembers the gate it opened last, so that destroy can close it
 * too.
 */
#include "tamsel/components/settings/SettingsPage.hpp"

#include "tamsel/analytics/analytics.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/popups/popup_hooks.hpp"

namespace tamsel::components::settings {

namespace {

constexpr const char* kTag = "Settings";
// Looked up by its full name in layers, whereas bindLayer matches the other names by a part.
constexpr const char* kBackground = "101_PopupBackground";

bool has(const std::string& layer, const char* part) { return layer.find(part) != std::string::npos; }

}  // namespace

Settings::Settings(platform::Run& run, std::string name, PageCallbacks callbacks, UIManager::Options options)
    : LayeredPage(run, std::move(name), std::move(callbacks), std::move(options), kTag) {}

std::shared_ptr<Settings> Settings::create(platform::Run& run, std::string name, PageCallbacks callbacks,
                                           UIManager::Options options, bool showCloseButton) {
  auto page = std::make_shared<Settings>(run, std::move(name), std::move(callbacks), std::move(options));
  page->showCloseButton = showCloseButton;
  page->open();
  try {
    page->addButtons();
  } catch (...) {
    // Cleared first so that the clean-up does not run the opener's destroy callback for a page
    // that create never returned.
    page->callbacks.destroy = nullptr;
    page->destroy();
    throw;
  }
  return page;
}

// App::isKidsGame throws when its settings block is missing. Catching that here keeps one absent
// setting from stopping the whole page while its layers are being bound.
bool Settings::isKidsGame() {
  try {
    return platform::truthy(run_.use<configuration::App>().isKidsGame());
  } catch (const std::exception& e) {
    // Without the setting the checkbox stays hidden; the rest of the page works.
    run_.use<Logger>().error(kTag, "No kids-game setting: ", std::string(e.what()));
    return false;
  }
}

void Settings::bindLayer(const platform::ObjectPtr& image, const std::string& layer) {
  using Keys = configuration::State::Keys;
  if (has(layer, "SoundsSliderOff")) onRelease(image, &Settings::toggleSound);
  if (has(layer, "SoundsSliderOn")) {
    soundIndicator = image;
    showIndicator(image, settingOn(Keys::SOUND));
  }
  if (has(layer, "MusicSliderOff")) {
    if (musicAvailable()) onRelease(image, &Settings::toggleMusic);
    else image->alpha = 0;
  }
  if (has(layer, "MusicSliderOn")) {
    musicIndicator = image;
    showIndicator(image, settingOn(Keys::MUSIC) && musicAvailable());
  }
  // Decided once, when the layer is bound: a checkbox outside a kids game gets no listener, so
  // toggleParentGate cannot be reached from it.
  if (has(layer, "ParentGateCheckbox")) {
    if (isKidsGame()) onRelease(image, &Settings::toggleParentGate);
    else image->alpha = 0;
  }
  if (has(layer, "ParentGateTick")) {
    parentGateTick = image;
    showIndicator(image, settingOn(Keys::PARENT_GATE));
  }
}

std::shared_ptr<ui::IconButton> Settings::button(const std::string& symbol, const std::string& plate,
                                                 std::function<void(Settings&)> action) {
  float size = run_.use<Globals>().h / 7;
  // The page keeps the button in layers and the button keeps this action, so a shared pointer here
  // would close a circle and neither would be freed. The cast back holds because the weak pointer
  // was taken from a Settings.
  std::weak_ptr<LayeredPage> weak = weak_from_this();
  // Silenced: the actions play their own click where they have one.
  auto b = run_.use<ui::UI>().createIconButton(
      symbol, plate,
      [weak, action = std::move(action)](platform::Event&) {
        if (auto self = weak.lock()) action(static_cast<Settings&>(*self));
      },
      size, size, true, false, false);
  run_.runtime().display().stage().insert(b);
  return b;
}

void Settings::addButtons() {
  auto it = layers.find(kBackground);
  // Checked before a button is made; the throw leads to the catch block in create, which closes
  // the page.
  if (it == layers.end()) assertionFailure("Settings page layout " + options.descriptionName + " has no " + kBackground);
  const auto& panel = it->second;
  float size = run_.use<Globals>().h / 7;
  auto rate = button("star", "yellow", [](Settings& s) { s.onRateGame(); });
  rate->name = "rate";
  // The star sits to the right of the panel, measured from its scaled width. With h 700 the size
  // is 100; a panel at x 500, y 350, 400 wide at scale 1, puts it at x 500 + 200 + 100 = 800 and y
  // 350 - 100 - 10 = 240.
  rate->x = panel->x + panel->width() * panel->xScale / 2 + size;
  rate->y = panel->y - size - 10;
  layers["rateButton"] = rate;
  if (!showCloseButton) return;
  auto& g = run_.use<Globals>();
  auto close = button("close", "grey", [](Settings& s) { s.destroy(); });
  close->name = "close";
  // Half the size plus 5 in from the right and the top: with w 1000 and size 100 the position is
  // 945, 55.
  close->x = g.w - 5 - size / 2;
  close->y = size / 2 + 5;
  layers["closeButton"] = close;
}

void Settings::toggleSound() { toggleSoundSetting(soundIndicator); }

void Settings::toggleMusic() { toggleMusicSetting(musicIndicator); }

// The new value is fixed before the gate opens and written only by completed. With the setting on,
// newValue is false, and a wrong answer or the gate's close button leaves the setting on because
// no failed callback is given.
void Settings::toggleParentGate() {
  bool gateOn = settingOn(configuration::State::Keys::PARENT_GATE);
  bool newValue = !gateOn;
  // completed holds the run and a weak tick instead of the page, so neither the page nor its tick
  // is kept alive by a waiting gate.
  std::weak_ptr<platform::DisplayObject> tick = parentGateTick;
  platform::Run* run = &run_;
  auto completed = [run, tick, newValue] {
    run->runtime().console("Settings:toggleParentGate completed");
    showIndicator(tick.lock(), newValue);
    run->use<configuration::State>().set(configuration::State::Keys::PARENT_GATE, newValue);
  };
  if (gateOn) {
    PopupCallbacks gate;
    gate.completed = completed;
    OpenParentGate(std::move(gate));
    return;
  }
  // Only the direct path clicks; the other one has the gate's own swish.
  run_.use<popups::PopupHooks>().sound("clicks", "click");
  completed();
}

// The record and the rating event come before the platform test, so they also happen on iOS, where
// no link is opened.
void Settings::rateCompleted(bool setHasRated) {
  if (setHasRated) run_.use<configuration::State>().set("hasRatedGame", true);
  run_.use<analytics::Analytics>().rating();
  if (run_.use<Globals>().oniOS) return;
  // Other platforms than the two stores hand the system an empty link, which opens nothing.
  std::string link = run_.use<configuration::App>().getLink().value_or("");
  run_.use<Logger>().debug(kTag, "URL", link);
  run_.runtime().native().openURL(link);
}

// Answers true straight away, even when a gate is still waiting for its answer. The star button
// calls it with the default, so a press there does not set "hasRatedGame".
bool Settings::onRateGame(bool setHasRated) {
  run_.use<Logger>().debug(kTag, "onRateGame");
  std::weak_ptr<LayeredPage> weak = weak_from_this();
  auto completed = [weak, setHasRated] {
    if (auto self = weak.lock()) static_cast<Settings&>(*self).rateCompleted(setHasRated);
  };
  if (settingOn(configuration::State::Keys::PARENT_GATE)) {
    PopupCallbacks gate;
    gate.completed = completed;
    OpenParentGate(std::move(gate));
  } else {
    run_.use<popups::PopupHooks>().sound("clicks", "click");
    completed();
  }
  return true;
}

// When a gate is already open, gateCallbacks is dropped and the first caller's stay in force: a
// gate opened by the star still leads to rating if the checkbox is pressed meanwhile.
std::shared_ptr<parent_gate::ParentGate> Settings::OpenParentGate(PopupCallbacks gateCallbacks) {
  run_.runtime().console("Settings:OpenParentGate");
  // A second gate would replace the first in parentGate, and destroy could then no longer
  // close the first.
  if (parentGate && parentGate->isOpen()) return parentGate;
  UIManager::Options gateOptions;
  gateOptions.blockTouch = true;
  // Only the box is copied. The layer handler, layout name and image name belong to the gate, and
  // its init sets them itself.
  gateOptions.targetWidth = options.targetWidth;
  gateOptions.targetHeight = options.targetHeight;
  gateOptions.centerPosX = options.centerPosX;
  gateOptions.centerPosY = options.centerPosY;
  parentGate = parent_gate::ParentGate::create(run_, "parentGate", std::move(gateCallbacks), std::move(gateOptions));
  return parentGate;
}

// The gate is closed through its own destroy, which runs neither of its callbacks, so closing the
// page changes no setting.
void Settings::destroy() {
  if (!isOpen()) return;
  run_.runtime().console("Settings:destroy");
  // A gate left open would float over whatever comes next and could still change the setting.
  if (parentGate && parentGate->isOpen()) parentGate->destroy();
  LayeredPage::destroy();
}

}  // namespace tamsel::components::settings
