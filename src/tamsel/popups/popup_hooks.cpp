/*
 * Stands between the popups and the sound module, carries the press logic of their buttons, and
 * owns popups while they are open. The constructor wires the sound hooks, and the wrapper methods
 * test a hook before calling it, so one that was cleared does no harm. A press is tracked in two
 * places that must change together: the input's touch focus and the target's isFocus field.
 */
#include "tamsel/popups/popup_hooks.hpp"

#include "platform/display/image.hpp"
#include "tamsel/sound/sound.hpp"

#include <algorithm>

namespace tamsel::popups {

using platform::Json;

namespace {

// The edge counts as outside: with a box from 10 to 50, x = 10 fails. The cheap box test runs
// first, then the object's own hit test in local coordinates.
bool strictlyInside(const platform::DisplayObject& o, float x, float y) {
  platform::Bounds b = o.contentBounds();
  if (b.empty() || !(x > b.xMin && x < b.xMax && y > b.yMin && y < b.yMax)) return false;
  platform::Point local = o.contentToLocal(x, y);
  return o.hitTestLocal(local.x, local.y);
}

}  // namespace

PopupHooks::PopupHooks(platform::Run& run) : run_(run) {
  // The popups' sounds and music go through the sound module; tests may replace the hooks.
  playSoundFile = [&run](const std::string& file) { run.use<sound::Sound>().loadAndPlaySoundFile(file); };
  playSound = [&run](const std::string& c, const std::string& n) { run.use<sound::Sound>().loadAndPlaySound(c, n); };
  isMusicAvailable = [&run] { return run.use<sound::Sound>().isMusicAvailable(); };
  loadAndPlayMusic = [&run] { run.use<sound::Sound>().loadAndPlayMusic(); };
  stopMusic = [&run] { run.use<sound::Sound>().stopMusic(); };
}

void PopupHooks::soundFile(const std::string& file) {
  if (playSoundFile) playSoundFile(file);
}

void PopupHooks::sound(const std::string& category, const std::string& name) {
  if (playSound) playSound(category, name);
}

bool PopupHooks::musicAvailable() { return isMusicAvailable && isMusicAvailable(); }

void PopupHooks::playMusic() {
  if (loadAndPlayMusic) loadAndPlayMusic();
}

void PopupHooks::haltMusic() {
  if (stopMusic) stopMusic();
}

void PopupHooks::pressOnPlate(const platform::ObjectPtr& layer) {
  // Objects other than images keep their hit test as it is.
  if (auto* image = dynamic_cast<platform::Image*>(layer.get())) image->hitAlpha = kPlateAlpha;
}

bool PopupHooks::buttonTouch(platform::Event& event, const TouchCallback& onRelease) {
  if (handleTouchEvent) return handleTouchEvent(event, onRelease);
  return buttonRule(event, onRelease);
}

bool PopupHooks::buttonRule(platform::Event& event, const TouchCallback& onRelease) {
  auto target = event.target.lock();
  if (!target) return false;
  auto& input = run_.runtime().input();
  Json& fields = target->fields;
  if (event.phase == platform::TouchPhase::Began) {
    input.setFocus(target, 0);
    fields["isFocus"] = true;
    return true;
  }
  // Once a move has cleared the flag, the rest of that touch ends here: sliding back onto the
  // button does not revive the press, and its end answers false.
  if (!platform::truthy(platform::member(fields, "isFocus"))) return false;
  if (event.phase == platform::TouchPhase::Moved) {
    if (!strictlyInside(*target, event.x, event.y)) {
      input.setFocus(nullptr, 0);
      fields["isFocus"] = false;
    }
    return true;
  }
  if (event.phase == platform::TouchPhase::Ended || event.phase == platform::TouchPhase::Cancelled) {
    // Focus and flag are cleared before the callback, so a callback that closes the popup leaves
    // no focus behind. A cancelled touch is cleaned up the same way but runs nothing.
    input.setFocus(nullptr, 0);
    fields["isFocus"] = false;
    if (event.phase == platform::TouchPhase::Ended && onRelease) onRelease(event);
  }
  return true;
}

void PopupHooks::keep(std::shared_ptr<void> popup) {
  if (!popup) return;
  // Popups are compared by pointer, so keeping one twice stores it once and a single release lets
  // it go.
  if (std::find(kept_.begin(), kept_.end(), popup) == kept_.end()) kept_.push_back(std::move(popup));
}

void PopupHooks::release(const void* popup) {
  // A popup closing from its own listener is held by that listener's lock until it returns.
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const std::shared_ptr<void>& p) { return p.get() == popup; });
  // An address that is not kept is ignored, so a second release does nothing.
  if (it != kept_.end()) kept_.erase(it);
}

}  // namespace tamsel::popups
