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

float clampScrollX(double x, float contentWidth, float viewWidth) {
  if (!std::isfinite(x)) return 0;
  float lowest = std::min(0.0f, viewWidth - contentWidth);
  return std::clamp(static_cast<float>(x), lowest, 0.0f);
}

}  // namespace engines::scratch::scenes
