#pragma once
// engines.objectContainer: a picture cropped to fill a box centred on the group's origin,
// optionally inside a frame of borderSize units filled with borderColor ("#rrggbb[aa]").
#include <optional>
#include <string>

#include "platform/display/object.hpp"

namespace engines {

// The group with the frame (when borderSize is given) and, in front of it, a clipping
// container of the inner box holding `image`, scaled by one factor so that it covers the box.
// A null image gives the frame and an empty container.
platform::GroupPtr newObjectContainer(const platform::ObjectPtr& image, float maxWidth, float maxHeight,
                                      std::optional<float> borderSize = std::nullopt,
                                      const std::optional<std::string>& borderColor = std::nullopt);

}  // namespace engines
