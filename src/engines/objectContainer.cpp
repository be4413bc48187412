/*
 * Builds a group that crops a picture to a box, by scaling it until it covers the box and letting
 * a clipping container hide the overflow.
 */
#include "engines/objectContainer.hpp"

#include "platform/display/container.hpp"
#include "platform/display/shapes.hpp"
#include "platform/geometry.hpp"

namespace engines {

platform::GroupPtr newObjectContainer(const platform::ObjectPtr& image, float maxWidth, float maxHeight,
                                      std::optional<float> borderSize, const std::optional<std::string>& borderColor) {
  auto group = platform::newGroup();
  float innerW = maxWidth, innerH = maxHeight;
  if (borderSize) {
    auto frame = platform::newRect(group.get(), 0, 0, maxWidth, maxHeight);
    if (borderColor)
      if (auto c = platform::parseColor(*borderColor)) frame->setFillColor(c->r, c->g, c->b, c->a);
    // The border takes its width from both sides: 100 with a border of 5 leaves 90.
    innerW = maxWidth - 2 * *borderSize;
    innerH = maxHeight - 2 * *borderSize;
  }
  auto clip = platform::newContainer(group.get(), innerW, innerH);
  if (image && image->width() > 0 && image->height() > 0 && innerH > 0) {
    // The larger of the two ratios wins. A 200 by 100 image in a 100 by 100 box gets factor 1 from
    // its height, and the sides are cropped.
    const float factor = (image->width() / image->height() < innerW / innerH) ? innerW / image->width()
                                                                            : innerH / image->height();
    image->xScale = image->yScale = factor;
    image->x = image->y = 0;
    clip->insert(image);
  }
  return group;
}

}  // namespace engines
