/*
 * Builds the settings popup by recognising layers through role texts in their names. While
 * SheetPopup::show lays out the sheet, each layer arrives in handleOwnLayer, which binds buttons
 * to the toggles and keeps the tick images. Each toggle then writes State and sets its tick to
 * match.
 */
#include "tamsel/popups/AppSettingsPopup.hpp"

#include "tamsel/PopupManager.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::popups {

using configuration::State;

namespace {

constexpr const char* kTag = "APP SETTINGS POPUP";

// "02_MusicButton_" contains "_MusicButton_" from index 2, so the position prefix does not matter.
bool hasRole(const std::string& layer, const char* role) { return layer.find(role) != std::string::npos; }

void showTick(const platform::ObjectPtr& tick, bool on) {
  if (tick) tick->alpha = on ? 1.0f : 0.0f;
}

}  // namespace

AppSettingsPopup::AppSettingsPopup(platform::Run& run, std::string name, PopupCallbacks callbacks)
    : SheetPopup(run, std::move(name), std::move(callbacks), "tamsel.popups.AppSettingsPopup.settings_test",
                 "tamsel/popups/AppSettingsPopup/settings_test.png") {}

// The inherited test wants the exact name "CloseButton", which a prefixed layer name would fail.
bool AppSettingsPopup::isCloseLayer(const std::string& layer) const { return hasRole(layer, "_CloseButton_"); }

bool AppSettingsPopup::isKidsGame() {
  try {
    return platform::truthy(run_.use<configuration::App>().isKidsGame());
  } catch (const std::exception& e) {
    // Without the setting the gate switch stays hidden; the rest of the popup works.
    run_.use<Logger>().error(kTag, "No kids-game setting: ", std::string(e.what()));
    return false;
  }
}

void AppSettingsPopup::handleOwnLayer(const platform::ObjectPtr& image, const std::string& layer) {
  run_.use<Logger>().log(kTag, "Handling layer", layer);
  auto& state = run_.use<State>();
  if (hasRole(layer, "_SoundButton_")) {
    onRelease(image, &AppSettingsPopup::toggleSound);
  } else if (hasRole(layer, "_SoundTick_")) {
    soundTick = image;
    showTick(soundTick, state.isSoundEnabled());
  } else if (hasRole(layer, "_MusicButton_")) {
    // Without available music the button gets no listener and is hidden, and its tick starts
    // transparent whatever State holds.
    if (hooks().musicAvailable()) onRelease(image, &AppSettingsPopup::toggleMusic);
    else image->isVisible = false;
  } else if (hasRole(layer, "_MusicTick_")) {
    musicTick = image;
    showTick(musicTick, state.isMusicEnabled() && hooks().musicAvailable());
  } else if (hasRole(layer, "_ParentGateButton_")) {
    if (isKidsGame()) onRelease(image, &AppSettingsPopup::toggleParentGate);
    else image->isVisible = false;
  } else if (hasRole(layer, "_ParentGateTick_")) {
    parentGateTick = image;
    showTick(parentGateTick, state.isUsingParentGate());
  }
  // Layers without a role here, such as the close button, are recorded too.
  layers[layer] = image;
}

void AppSettingsPopup::toggleSound() {
  // The click is requested before State changes, so it is played under the old setting.
  hooks().sound("clicks", "click");
  auto& state = run_.use<State>();
  bool on = !state.isSoundEnabled();
  state.enableSound(on);
  run_.use<Logger>().log(kTag, "toggle sound", on ? "true" : "false");
  showTick(soundTick, on);
}

void AppSettingsPopup::toggleMusic() {
  hooks().sound("clicks", "click");
  auto& state = run_.use<State>();
  bool on = !state.isMusicEnabled();
  state.enableMusic(on);
  showTick(musicTick, on);
  if (on) hooks().playMusic();
  else hooks().haltMusic();
}

void AppSettingsPopup::toggleParentGate() {
  auto& state = run_.use<State>();
  bool gateOn = state.isUsingParentGate();
  bool newValue = !gateOn;
  // The closure may run after this popup has closed, so it holds the tick weakly and the run by
  // pointer instead of capturing this; showTick ignores an expired tick.
  std::weak_ptr<platform::DisplayObject> tick = parentGateTick;
  platform::Run* run = &run_;
  auto change = [run, tick, newValue] {
    showTick(tick.lock(), newValue);
    run->use<State>().useParentGate(newValue);
  };
  if (!gateOn) {
    hooks().sound("clicks", "click");
    change();
    return;
  }
  PopupCallbacks gateCallbacks;
  // Only completed is filled in, so a wrong key finds no callback and leaves the gate on.
  gateCallbacks.completed = change;
  auto gate = run_.use<PopupManager>().newPopup("ParentGatePopup", "parentGate", std::move(gateCallbacks));
  auto& g = run_.use<Globals>();
  // The box takes nine tenths of each dimension: a width of 320 gives 288.
  if (gate) gate->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
}

}  // namespace tamsel::popups
