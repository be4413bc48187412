/*
 * Turns touches on a display object into press, push and release calls with one listener, which
 * takes the touch focus so that the release reaches the target wherever the finger lifts.
 */
#include "tamsel/ui/buttons/PushButton.hpp"

#include "platform/audio/audio_service.hpp"

namespace tamsel::ui::buttons {

namespace {

void play(platform::Runtime& rt, const std::optional<platform::audio::SoundHandle>& sound) {
  if (sound) rt.service<platform::audio::AudioService>().audio().play(*sound);
}

// A field that was never set reads as false, so a release without a press before it is ignored.
bool flag(const platform::DisplayObject& o, const char* name) { return o.fields.value(name, false); }

}  // namespace

platform::ListenerId PushButton::addBehavior(const platform::ObjectPtr& target, PushSettings settings) {
  if (!target) return 0;
  platform::Runtime* rt = &run_.runtime();
  // Held weakly, since the target owns the listener and would otherwise never be freed.
  std::weak_ptr<platform::DisplayObject> weak = target;
  return target->addEventListener(platform::EventType::Touch, [rt, weak, s = std::move(settings)](platform::Event& e) {
    auto t = weak.lock();
    if (!t) return true;
    if (e.phase == platform::TouchPhase::Began) {
      rt->input().setFocus(t, e.id);
      t->fields["isFocus"] = true;
      t->fields["isPressed"] = true;
      if (s.onPress) s.onPress(*t, e);
      play(*rt, s.pressSound);
    } else if (flag(*t, "isFocus") && (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled)) {
      // The push comes before the release, and both callbacks still see isPressed and isFocus as
      // true.
      if (t->contentBounds().contains(e.x, e.y)) {
        play(*rt, s.pushSound);
        if (s.onPush) s.onPush(*t, e);
      }
      play(*rt, s.releaseSound);
      if (s.onRelease) s.onRelease(*t, e);
      t->fields["isPressed"] = false;
      rt->input().setFocus(nullptr, e.id);
      t->fields["isFocus"] = false;
    }
    return true;
  });
}

}  // namespace tamsel::ui::buttons
