#pragma once
// Small pieces the toolkit's builders share.
#include <string>

#include "platform/display/object.hpp"
#include "platform/geometry.hpp"
#include "platform/run.hpp"

namespace tamsel::ui::support {

// A font by its name in the font module ("Kreon"), else as a file of the resource folder.
std::string fontFile(platform::Run& run, const std::string& font);
// A "#RRGGBB" colour; an unreadable text is logged and answered as `fallback`.
platform::Color colour(platform::Run& run, const std::string& hex, platform::Color fallback = {1, 1, 1, 1});
// A tap listener that calls back with the tap event (nothing without a callback).
void onTap(const platform::ObjectPtr& object, std::function<void(platform::Event&)> callback);

}  // namespace tamsel::ui::support
