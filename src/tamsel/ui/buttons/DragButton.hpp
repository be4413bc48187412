#pragma once
// tamsel.ui.buttons.DragButton: lets a finger drag any display object, with start and end
// callbacks. The target's position when its touch began (read after onStart has run, so an
// onStart that moves the target moves the start) is kept in fields["markX"], fields["markY"]
// for callers that put it back. The target stays where the finger leaves it. The behaviour
// consumes every touch phase and keeps fields["isFocus"] and fields["isPressed"].
#include <optional>

#include "tamsel/ui/buttons/PushButton.hpp"

namespace tamsel::ui::buttons {

struct DragSettings {
  ButtonCallback onStart, onEnd;
  std::optional<platform::audio::SoundHandle> startSound, endSound;
};

class DragButton {
 public:
  explicit DragButton(platform::Run& run) : run_(run) {}
  // Makes the drag handler the target's touch listener; answers the listener's id.
  platform::ListenerId addBehavior(const platform::ObjectPtr& target, DragSettings settings);

 private:
  platform::Run& run_;
};

}  // namespace tamsel::ui::buttons
