#pragma once
// The controls the toolkit's gallery hosts share: a labelled plate that runs an action on a tap.
#include <functional>
#include <string>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/run.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace scenes::gallery {

// A plate of width x 40 centred at (x, y) in parent, named `name`, its label fitted inside.
inline platform::GroupPtr actionButton(platform::Run& run, platform::Group& parent, const std::string& name,
                                       const std::string& label, float x, float y, float width,
                                       std::function<void()> action, const char* colour = "#4A7FC1") {
  auto& fonts = run.use<tamsel::fonts::Fonts>();
  auto button = platform::newGroup(&parent);
  button->name = name;
  button->x = x;
  button->y = y;
  auto plate = platform::newRoundedRect(button.get(), 0, 0, width, 40, 10);
  plate->fill = platform::paintFromHex(colour);
  float size = static_cast<float>(std::min(18, fonts.getOptimalSize(fonts.defaultFont, label, width - 16, 32)));
  platform::newText(button.get(), label, 0, 0, fonts.defaultFont, size);
  button->addEventListener(platform::EventType::Tap, [action = std::move(action)](platform::Event&) {
    if (action) action();
    return true;
  });
  return button;
}

}  // namespace scenes::gallery
