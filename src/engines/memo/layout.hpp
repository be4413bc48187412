#pragma once
// engines.memo.layout: a memory board laid out as a grid. The rows, columns and gap of each
// supported card count come from one fixed table, the same for every screen shape.
#include <optional>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/run.hpp"

namespace engines::memo {

struct GridSize {
  int rows = 0, columns = 0;
};

// Rows and columns of a board of that many cards (6, 12, 16, 20, 30 or 48); std::nullopt for
// any other count.
std::optional<GridSize> calculateNumRowsColumns(int numCards);
// The gap between cards of such a board in units; 0 for a count outside the table.
float getMarginInner(int numCards);

struct CardSize {
  float width = 0, height = 0;
};

struct BoardLayout {
  std::vector<platform::Point> positions;  // card centres, row by row, left to right
  CardSize size;
};

// The length the memory game sizes its buttons from: the screen's height on a landscape screen,
// and its width on a portrait one, where buttons an eighth of the height wide would run into
// each other and past the screen's edges.
float sizingSide(float screenWidth, float screenHeight);

// The box a board is laid out in: the screen less a side space of sizingSide / 8 + 20 on the
// left and right of a landscape screen, or above and below the board on a portrait one (with 10
// free at either side), so that the pause button in the top-left corner stays clear of the cards.
CardSize boardBox(float screenWidth, float screenHeight);

// The centres and the card size for a board inside maxWidth x maxHeight. The gap counts once
// per column and once per row. With a ratio the cards keep width / height = ratio, taking the
// smaller of the two cell sizes. A count outside the table answers no positions (logged under
// "MEMORY LAYOUT" when a run is given).
BoardLayout getLayout(int numCards, float maxWidth, float maxHeight, std::optional<float> cardSizeRatio,
                      platform::Run* run = nullptr);

}  // namespace engines::memo
