/*
 * Draws a group between a pushed and a popped clip, so the limit covers its children and nothing
 * drawn after it.
 */
#include "platform/display/container.hpp"

namespace platform {

void Container::draw(DrawContext& dc, const Affine& t, float parentAlpha) {
  if (!isVisible || parentAlpha * alpha <= 0) return;
  Bounds lb = localBounds();
  // The clip is upright: a 100 x 100 box turned by 45 degrees clips to about 141 x 141.
  Bounds clip;
  clip.add(t.apply(lb.xMin, lb.yMin));
  clip.add(t.apply(lb.xMax, lb.yMin));
  clip.add(t.apply(lb.xMax, lb.yMax));
  clip.add(t.apply(lb.xMin, lb.yMax));
  dc.pushClip(clip);
  Group::draw(dc, t, parentAlpha);
  dc.popClip();
}

std::shared_ptr<Container> newContainer(Group* parent, float w, float h) {
  auto c = std::make_shared<Container>(w, h);
  if (parent) parent->insert(c);
  return c;
}

}  // namespace platform
