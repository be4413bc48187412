#pragma once
// Proportional sizing of a display object into a box, as the scratch game sizes its pictures.
#include "platform/display/object.hpp"

namespace engines::scratch {

// Scales the object's width and height by one factor so that it fits inside width x height
// (cover false) or covers it, overhanging on one axis (cover true). Answers the factor; an
// object without a size is left alone and answers 1.
float fitInto(platform::DisplayObject& object, float width, float height, bool cover);

}  // namespace engines::scratch
