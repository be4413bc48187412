/*
 * Turns a card count and an area into card centres and a card size. One constant table gives rows,
 * columns and gap, and getLayout cuts the area into cells from them, shrinking the cells to a
 * ratio if one is given. The functions keep no state between calls, and a count that the table
 * lacks becomes an empty or zero result.
 */
#include "engines/memo/layout.hpp"

#include <algorithm>
#include <array>

#include "tamsel/logger.hpp"

namespace engines::memo {

namespace {

constexpr const char* kTag = "MEMORY LAYOUT";

struct GridRow {
  int cards, rows, columns;
  float gap;
};

constexpr std::array<GridRow, 6> kGrid{{{6, 2, 3, 10}, {12, 3, 4, 10}, {16, 4, 4, 8},
                                        {20, 4, 5, 8}, {30, 5, 6, 6}, {48, 6, 8, 4}}};

// The pointer leads into the constant table, so callers may keep it; it is null when no entry has
// exactly this count.
const GridRow* row(int numCards) {
  for (auto& r : kGrid)
    if (r.cards == numCards) return &r;
  return nullptr;
}

}  // namespace

std::optional<GridSize> calculateNumRowsColumns(int numCards) {
  const GridRow* r = row(numCards);
  if (!r) return std::nullopt;
  return GridSize{r->rows, r->columns};
}

float getMarginInner(int numCards) {
  const GridRow* r = row(numCards);
  return r ? r->gap : 0;
}

float sizingSide(float screenWidth, float screenHeight) { return std::min(screenWidth, screenHeight); }

CardSize boardBox(float screenWidth, float screenHeight) {
  // On a 480 x 320 screen side is 320 / 8 + 20 = 60 and the box 360 x 320; on 320 x 480 the box is
  // 300 x 360.
  const float side = sizingSide(screenWidth, screenHeight) / 8 + 20;
  if (screenWidth >= screenHeight) return {screenWidth - 2 * side, screenHeight};
  return {screenWidth - 20, screenHeight - 2 * side};
}

BoardLayout getLayout(int numCards, float maxWidth, float maxHeight, std::optional<float> cardSizeRatio,
                      platform::Run* run) {
  BoardLayout layout;
  auto grid = calculateNumRowsColumns(numCards);
  if (!grid) {
    if (run) run->use<tamsel::Logger>().error(kTag, "no grid for a board of", numCards, "cards");
    return layout;
  }
  const float m = getMarginInner(numCards);
  float cw = (maxWidth - grid->columns * m) / grid->columns;
  float ch = (maxHeight - grid->rows * m) / grid->rows;
  if (cardSizeRatio && *cardSizeRatio > 0) {
    // With 12 cards in 440 x 330 both cell sides are 100. A ratio of 0.5 would need a height of
    // 200, so the height stays 100 and the width drops to 50.
    if (ch < cw / *cardSizeRatio)
      cw = ch * *cardSizeRatio;
    else
      ch = cw / *cardSizeRatio;
  }
  // Centres count from the grid's top-left corner: cards 100 wide with a gap of 10 stand at x =
  // 50, 160, 270 and 380.
  for (int r = 0; r < grid->rows; ++r)
    for (int c = 0; c < grid->columns; ++c)
      layout.positions.push_back({cw / 2 + (m + cw) * c, ch / 2 + (m + ch) * r});
  layout.size = {cw, ch};
  if (run) run->use<tamsel::Logger>().debug(kTag, "layout", numCards, cw, ch);
  return layout;
}

}  // namespace engines::memo
