/*
 * Derives the icon size from the width, then walks the tiles row by row, taking each x from the
 * slot before it.
 */
#include "scenes/more_games_grid.hpp"

namespace scenes {

namespace {

constexpr int kColumns = 4;
constexpr float kSide = 20, kColumnGap = 20, kRowGap = 10, kFirstRowY = 10, kButtonGap = 5;
constexpr float kButtonShare = 0.7f, kButtonAspect = 2.746f;

}  // namespace

MoreGamesTile moreGamesTile(float iconSize) {
  MoreGamesTile t;
  t.buttonWidth = kButtonShare * iconSize;
  // Positive only for icons larger than 10 units.
  t.buttonHeight = (iconSize / 2 - kButtonGap) / kButtonAspect;
  t.height = iconSize + kButtonGap + t.buttonHeight;
  return t;
}

MoreGamesGrid moreGamesGrid(float scrollWidth, std::size_t count) {
  MoreGamesGrid g;
  // A width of 300 gives (300 - 40 - 60) / 4 = 50, with columns at 20, 90, 160 and 230. A width of
  // 100 or less leaves no positive size.
  g.iconSize = (scrollWidth - 2 * kSide - (kColumns - 1) * kColumnGap) / kColumns;
  MoreGamesTile tile = moreGamesTile(g.iconSize);
  g.buttonWidth = tile.buttonWidth;
  g.buttonHeight = tile.buttonHeight;
  g.tileHeight = tile.height;
  float y = kFirstRowY;
  for (std::size_t n = 0; n < count; ++n) {
    bool rowStart = n % kColumns == 0;
    float x = rowStart ? kSide : g.slots.back().x + g.iconSize + kColumnGap;
    g.slots.push_back({x, y});
    if (n % kColumns == kColumns - 1) y += g.tileHeight + kRowGap;
  }
  return g;
}

}  // namespace scenes
