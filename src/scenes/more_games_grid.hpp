#pragma once
// The grid of the more-games scene: four tiles a row inside the scroll view, in units from the
// scroll view's content origin.
#include <cstddef>
#include <vector>

namespace scenes {

struct MoreGamesGrid {
  float iconSize = 0;                       // (scroll width - 2 x 20 - 3 x 20) / 4
  float buttonWidth = 0, buttonHeight = 0;  // 0.7 x the icon size; (icon size / 2 - 5) / 2.746
  float tileHeight = 0;                     // icon + 5 + button
  struct Slot {
    float x = 0, y = 0;  // the tile's top-left corner
  };
  std::vector<Slot> slots;  // one per tile, in list order
};

MoreGamesGrid moreGamesGrid(float scrollWidth, std::size_t count);

struct MoreGamesTile {
  float buttonWidth = 0, buttonHeight = 0, height = 0;
};
// The install button and the tile's height for an icon size.
MoreGamesTile moreGamesTile(float iconSize);

}  // namespace scenes
