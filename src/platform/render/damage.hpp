#pragma once
// The part of a frame to draw again, as few disjoint rectangles as keep it tight: figures
// flying apart over a still picture damage many small places, and one rectangle around them all
// would redraw most of the screen.
#include <cstdint>
#include <vector>

#include "platform/pixels/view.hpp"

namespace platform {

// Disjoint rectangles covering the union of `rects` inside `bounds`: exactly that union where
// they are a few hundred at most and it can be cut into at most `maxRects` rectangles, else a
// little more (its corners rounded out to a grid coarse enough to need no more). Rectangles are in rows from the top, each as wide as
// the union allows, and ones of a row that continue one of the row above are joined to it.
void disjointUnion(const std::vector<pixels::Rect>& rects, const pixels::Rect& bounds, size_t maxRects,
                   std::vector<pixels::Rect>& out);

}  // namespace platform
