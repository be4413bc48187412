#pragma once
// What the code-drawn popups (tamsel.widgets.popup_parent_gate, tamsel.widgets.popup_settings)
// share: the dimmed screen, the popup background picture fitted into 0.8 w x 0.8 h, the close
// button in its top right corner, and the press rule of their keys and buttons.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/run.hpp"

namespace tamsel::widgets::code_drawn {

// Black at opacity 0.7 over the visible screen, swallowing every touch and tap.
std::shared_ptr<platform::Rect> addDimming(platform::Run& run, platform::Group& group);
// The background picture centred on the screen, as large as fits 0.8 w x 0.8 h with its
// proportions kept. Throws AssertionError naming the file when it cannot be loaded.
std::shared_ptr<platform::Image> addBackground(platform::Run& run, platform::Group& group, const std::string& file);
// A square of side h / 7.2, its centre side / 2 + 10 in from the background's top right corner;
// a tap on it runs onTap. Throws AssertionError naming the file when it cannot be loaded.
std::shared_ptr<platform::Image> addCloseButton(platform::Run& run, platform::Group& group,
                                                const platform::DisplayObject& background, const std::string& file,
                                                std::function<void()> onTap);
// The press rule: a touch that begins on the object gives it the touch focus, a move does
// nothing, any other phase releases the focus and runs onPress, wherever the finger is then.
// A touch that began elsewhere and ends over it presses it too. Every phase is swallowed.
void onPress(platform::Run& run, const platform::ObjectPtr& object, std::function<void()> onPress);

// The displayed size of an object (its size times its scales).
float shownWidth(const platform::DisplayObject& o);
float shownHeight(const platform::DisplayObject& o);

}  // namespace tamsel::widgets::code_drawn
