/*
 * Binds the layers of a pause panel to sound and music switches and to the opener's resume and
 * quit callbacks. create constructs the page and opens it, and bindLayer decides by parts of a
 * layer's name what it does. The "Off" layers take the touches, while the "On" layers are
 * indicators that show the stored setting.
 */
#include "tamsel/components/pause/PauseMenu.hpp"

#include "tamsel/configuration/state.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::components::pause {

namespace {

constexpr const char* kTag = "Pause";

bool has(const std::string& layer, const char* part) { return layer.find(part) != std::string::npos; }

}  // namespace

PauseMenu::PauseMenu(platform::Run& run, std::string name, PageCallbacks callbacks, UIManager::Options options)
    : LayeredPage(run, std::move(name), std::move(callbacks), std::move(options), kTag) {}

std::shared_ptr<PauseMenu> PauseMenu::create(platform::Run& run, std::string name, PageCallbacks callbacks,
                                             UIManager::Options options) {
  // Opening is a separate step because a virtual call from the base constructor would not reach
  // PauseMenu::bindLayer.
  auto page = std::make_shared<PauseMenu>(run, std::move(name), std::move(callbacks), std::move(options));
  page->open();
  return page;
}

void PauseMenu::bindLayer(const platform::ObjectPtr& image, const std::string& layer) {
  using Keys = configuration::State::Keys;
  // Each test stands on its own: a name holding two of the parts gets both bindings.
  if (has(layer, "SoundOff")) onRelease(image, &PauseMenu::toggleSound);
  // The indicator is only remembered here; toggleSound reads it at the press, so the "Off" layer
  // may be bound before the "On" layer.
  if (has(layer, "SoundOn")) {
    soundIndicator = image;
    showIndicator(image, settingOn(Keys::SOUND));
  }
  if (has(layer, "MusicOff")) {
    // Without music the switch gets no listener and turns invisible, and the indicator below stays
    // off even when the stored setting is on.
    if (musicAvailable()) onRelease(image, &PauseMenu::toggleMusic);
    else image->alpha = 0;
  }
  if (has(layer, "MusicOn")) {
    musicIndicator = image;
    showIndicator(image, settingOn(Keys::MUSIC) && musicAvailable());
  }
  if (has(layer, "ResumeButton")) onRelease(image, &PauseMenu::resume);
  if (has(layer, "QuitButton")) onRelease(image, &PauseMenu::quit);
  if (has(layer, "CrossPromo")) image->alpha = 0;
}

void PauseMenu::toggleSound() { toggleSoundSetting(soundIndicator); }

void PauseMenu::toggleMusic() { toggleMusicSetting(musicIndicator); }

void PauseMenu::resume() {
  if (!callbacks.resume) return;
  run_.use<Logger>().log(kTag, "Calling resume callback");
  callbacks.resume();
}

void PauseMenu::quit() {
  if (!callbacks.quit) return;
  run_.use<Logger>().log(kTag, "Calling quit callback");
  callbacks.quit();
}

}  // namespace tamsel::components::pause
