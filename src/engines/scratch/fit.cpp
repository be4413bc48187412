/*
 * Sizes a display object to a box with its proportions kept.
 */
#include "engines/scratch/fit.hpp"

#include <algorithm>

namespace engines::scratch {

float fitInto(platform::DisplayObject& object, float width, float height, bool cover) {
  float ow = object.width(), oh = object.height();
  if (ow <= 0 || oh <= 0) return 1;
  float sx = width / ow, sy = height / oh;
  // A 200 x 100 object in a 100 x 100 box gets 0.5 to fit and 1 to cover.
  float s = cover ? std::max(sx, sy) : std::min(sx, sy);
  object.setWidth(ow * s);
  object.setHeight(oh * s);
  return s;
}

}  // namespace engines::scratch
