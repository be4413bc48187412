/*
 * Pure arithmetic for the picture chooser: no display object is touched and nothing is kept
 * between calls. The grid layout walks the pictures once, the tile layout sizes the ad's parts
 * from the inside out, and the clamp limits a scroll position to a given content width. Both
 * layouts use the same two ad factors, so the gap left in the grid matches the tile that fills it.
 */
#include "engines/scratch/scenes/level_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engines::scratch::scenes {

namespace {

constexpr int kRows = 2;
constexpr float kAdWidth = 1.2f, kAdHeight = 1.5f;  // times box

}  // namespace

ChooserGrid layoutChooserGrid(int count, bool hasHouseAd, float box) {
  ChooserGrid grid;
  grid.box = box;
  grid.houseAdWidth = kAdWidth * box;
  grid.houseAdHeight = kAdHeight * box;
  int adAt = hasHouseAd ? count / 2 : 0;  // 0: no house-ad tile
  int row = 1, column = 1;
  float extra = 0;
  for (int number = 1; number <= count; ++number) {
    // The ad may only open a column, so a candidate in the bottom row passes the place on to the
    // next number. With 8 pictures adAt starts at 4, which is in row 2, and becomes 5; picture 5
    // opens column 3, so the ad starts at 2 box and the picture moves to 3.2 box.
    if (number == adAt) {
      if (row == 1) {
        grid.houseAdLeft = (column - 1) * box;
        extra = grid.houseAdWidth;
      } else {
        ++adAt;
      }
    }
    GridPicture p{number, row, column, (column - 1) * box + extra, (row - 1) * box};
    grid.pictures.push_back(p);
    grid.contentWidth = std::max(grid.contentWidth, p.left + box);
    if (++row > kRows) {
      row = 1;
      ++column;
    }
  }
  return grid;
}

HouseAdTile layoutHouseAdTile(float box, float iconWidth, float iconHeight, float badgeWidth, float badgeHeight) {
  constexpr float kIconShare = 0.8f, kBadgeWidthShare = 0.8f, kBadgeBandShare = 0.9f, kTitleWidthShare = 0.9f;
  constexpr float kTitleHeightWithoutBadge = 0.1f;
  HouseAdTile t;
  t.width = kAdWidth * box;
  t.height = kAdHeight * box;
  t.cornerRadius = std::floor(t.width / 20);
  if (iconWidth > 0 && iconHeight > 0) {
    // The side that runs out first sets the scale. With box 100 the tile is 120 x 150; a 60 x 60
    // icon is limited by width, grows by 1.6 to 96 x 96 and leaves bands of 27.
    bool byWidth = iconWidth / iconHeight > t.width / t.height;
    t.iconScale = byWidth ? kIconShare * t.width / iconWidth : kIconShare * t.height / iconHeight;
  }
  t.iconWidth = iconWidth * t.iconScale;
  t.iconHeight = iconHeight * t.iconScale;
  float band = (t.height - t.iconHeight) / 2;
  t.badgeY = t.iconHeight / 2 + band / 2;
  if (badgeWidth > 0 && badgeHeight > 0 && band > 0) {
    bool byWidth = badgeWidth / badgeHeight > t.width / band;
    t.badgeScale = byWidth ? kBadgeWidthShare * t.width / badgeWidth : kBadgeBandShare * band / badgeHeight;
    t.badgeHeight = badgeHeight * t.badgeScale;
  }
  t.titleY = -t.iconHeight / 2 - band / 2;
  t.titleWidth = kTitleWidthShare * t.width;
  t.titleHeight = t.badgeHeight > 0 ? t.badgeHeight : kTitleHeightWithoutBadge * t.height;
  return t;
}

float clampScrollX(double x, float contentWidth, float viewWidth) {
  if (!std::isfinite(x)) return 0;
  // Capping the bound at 0 keeps std::clamp's limits in order when the content is narrower than
  // the view.
  float lowest = std::min(0.0f, viewWidth - contentWidth);
  return std::clamp(static_cast<float>(x), lowest, 0.0f);
}

}  // namespace engines::scratch::scenes
