#pragma once
// tamsel.ui.buttons.PushButton: makes any display object act as a button (press, push,
// release). A push counts when the touch ends or is cancelled with its point inside the
// target's content bounds, edges included. The behaviour consumes every touch phase. It keeps
// fields["isFocus"] and fields["isPressed"] on the target.
#include <functional>
#include <optional>

#include "platform/audio/audio.hpp"
#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace tamsel::ui::buttons {

// Called as (target, event).
using ButtonCallback = std::function<void(platform::DisplayObject& target, platform::Event& event)>;

struct PushSettings {
  ButtonCallback onPress, onRelease, onPush;
  // Sounds played through the platform's audio service when set (no module sets them).
  std::optional<platform::audio::SoundHandle> pressSound, pushSound, releaseSound;
};

class PushButton {
 public:
  explicit PushButton(platform::Run& run) : run_(run) {}
  // Makes the push handler the target's touch listener; answers the listener's id, which a
  // caller removes from the target to end the behaviour.
  platform::ListenerId addBehavior(const platform::ObjectPtr& target, PushSettings settings);

 private:
  platform::Run& run_;
};

}  // namespace tamsel::ui::buttons
