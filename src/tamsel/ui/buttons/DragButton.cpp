/*
 * Moves a display object along with the finger from one touch listener, which keeps its state in
 * the target's fields and takes the touch focus so that moves still arrive when the finger leaves
 * the target.
 */
#include "tamsel/ui/buttons/DragButton.hpp"

#include "platform/audio/audio_service.hpp"

namespace tamsel::ui::buttons {

namespace {

void play(platform::Runtime& rt, const std::optional<platform::audio::SoundHandle>& sound) {
  if (sound) rt.service<platform::audio::AudioService>().audio().play(*sound);
}

}  // namespace

platform::ListenerId DragButton::addBehavior(const platform::ObjectPtr& target, DragSettings settings) {
  // Without a target nothing is added, and 0 is the answer.
  if (!target) return 0;
  platform::Runtime* rt = &run_.runtime();
  // A weak pointer, because the target owns the listener and a shared one would keep it alive for
  // good.
  std::weak_ptr<platform::DisplayObject> weak = target;
  return target->addEventListener(platform::EventType::Touch, [rt, weak, s = std::move(settings)](platform::Event& e) {
    auto t = weak.lock();
    if (!t) return true;
    bool focused = t->fields.value("isFocus", false);
    if (e.phase == platform::TouchPhase::Began) {
      rt->input().setFocus(t, e.id);
      t->fields["isFocus"] = true;
      t->fields["isPressed"] = true;
      if (s.onStart) s.onStart(*t, e);
      play(*rt, s.startSound);
      t->fields["markX"] = t->x;
      t->fields["markY"] = t->y;
    } else if (focused && e.phase == platform::TouchPhase::Moved) {
      // Counts from the start of the touch, so steps do not add up errors: mark 40, start 100 and
      // finger at 130 give 70.
      t->x = t->fields.value("markX", t->x) + (e.x - e.xStart);
      t->y = t->fields.value("markY", t->y) + (e.y - e.yStart);
    } else if (focused && (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled)) {
      play(*rt, s.endSound);
      if (s.onEnd) s.onEnd(*t, e);
      t->fields["isPressed"] = false;
      rt->input().setFocus(nullptr, e.id);
      t->fields["isFocus"] = false;
    }
    return true;
  });
}

}  // namespace tamsel::ui::buttons
