#pragma once
// Which pixels a drawing surely covers, so that what lies wholly beneath an opaque picture is
// never drawn: the opaque core of a picture, the upright rectangle inside a turned one, and
// rectangles with holes cut out of them.
#include <vector>

#include "platform/pixels/view.hpp"

namespace platform::pixels {

// The largest upright rectangle of wholly opaque pixels (opacity 255) of the view; empty when
// there is none. Looks at every pixel once.
Rect largestOpaqueRect(const ConstView& v);

// An upright rectangle of whole pixels lying inside the convex quad (corners in order, either
// way round); empty when the quad is too thin to hold one.
Rect rectInsideQuad(const double xs[4], const double ys[4]);

// `pieces` with `hole` cut out of each: every piece becomes up to four. Once there would be more
// than `cap` pieces the hole is not cut (what is left is drawn, which is never wrong).
void cutOut(std::vector<Rect>& pieces, const Rect& hole, size_t cap = 32);

}  // namespace platform::pixels
