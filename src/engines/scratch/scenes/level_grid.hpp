#pragma once
// The picture chooser's grid: two rows of square cells that fill column by column, with one
// house-ad column standing in front of the first top-row picture whose number is half the
// number of pictures (rounded down) or more. Pure measures, in the scroll view's content units.
#include <optional>
#include <vector>

namespace engines::scratch::scenes {

struct GridPicture {
  int number = 0;        // 1-based position in the scratch list
  int row = 1, column = 1;
  float left = 0, top = 0;  // the cell's top-left corner
};

struct ChooserGrid {
  float box = 0;                      // the side of a cell
  std::vector<GridPicture> pictures;  // in list order
  std::optional<float> houseAdLeft;   // the house-ad tile's left edge; none: no tile
  float houseAdWidth = 0, houseAdHeight = 0;  // 1.2 and 1.5 box
  float contentWidth = 0;             // the right edge of the last column
};

// The grid of `count` pictures with cells of side box (h / 2). The house-ad tile is placed
// only when hasHouseAd holds and there are 2 pictures or more.
ChooserGrid layoutChooserGrid(int count, bool hasHouseAd, float box);

// The parts of the house-ad tile around its centre: a dark rounded background of 1.2 x 1.5
// box, the ad's icon at 0.8 of what fits it, the install badge in the middle of the band below
// the icon and the title in the middle of the band above it.
struct HouseAdTile {
  float width = 0, height = 0, cornerRadius = 0;
  float iconScale = 1, iconWidth = 0, iconHeight = 0;
  float badgeScale = 1, badgeY = 0, badgeHeight = 0;  // badgeHeight: as shown; 0 without a badge
  float titleY = 0, titleWidth = 0, titleHeight = 0;  // the box the title's font size is fitted to
};

// The tile for cells of side box, an icon of iconWidth x iconHeight and a badge of
// badgeWidth x badgeHeight (0 x 0 when there is none), all natural sizes in units.
HouseAdTile layoutHouseAdTile(float box, float iconWidth, float iconHeight, float badgeWidth, float badgeHeight);

// A saved horizontal content position brought within the grid: between the leftmost position
// that still fills the view (viewWidth - contentWidth, or 0 when the content is narrower) and 0.
// A position that is not a finite number answers 0.
float clampScrollX(double x, float contentWidth, float viewWidth);

}  // namespace engines::scratch::scenes
