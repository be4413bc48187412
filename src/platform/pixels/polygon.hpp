#pragma once
// Convex polygons in one colour, filled on the CPU: the rectangles, rounded rectangles, circles
// and strokes of the display tree in a software frame, with the blend modes of compose.hpp.
#include "platform/pixels/compose.hpp"
#include "platform/pixels/view.hpp"

namespace platform::pixels {

// Fills the convex polygon with corners (xs[i], ys[i]) in dst pixel coordinates (in order,
// either way round): every pixel whose centre lies inside it, within `clip`. `colour` is
// straight RGBA, drawn with `blend` as a picture of that colour would be. A polygon with fewer
// than three corners or a corner that is not finite draws nothing.
void fillConvex(const View& dst, const double* xs, const double* ys, int n, Rgba colour, const Rect& clip,
                Blend blend);

// The pixels fillConvex may touch: the polygon's bounding box, rounded outwards.
Rect convexBounds(const double* xs, const double* ys, int n);

}  // namespace platform::pixels
