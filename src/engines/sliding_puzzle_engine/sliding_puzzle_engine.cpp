/*
 * Runs a small sliding-tile board whose state is the col and row held in each tile; the empty cell
 * is not stored but found as a cell that no tile claims. init must come first: it fills the tiles,
 * the two winning texts and the running flag. A released touch then tries the four directions
 * through slide, and after a move the board is written out as text and compared with the winning
 * texts.
 */
#include "engines/sliding_puzzle_engine/sliding_puzzle_engine.hpp"

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::sliding_puzzle_engine {

// The middle column lies on centerX, and the middle row 15 units above centerY (-85 + 70).
platform::Point SlideEngine::cellCentre(int col, int row) const {
  auto& g = run_.use<tamsel::Globals>();
  return {g.centerX - kTile + static_cast<float>(col - 1) * kTile, g.centerY - 85 + static_cast<float>(row - 1) * kTile};
}

void SlideEngine::init() {
  maxCols = maxRows = 3;
  std::string ordered;
  for (int i = 1; i < maxCols * maxRows; ++i) ordered += std::to_string(i);
  solutions_ = {" " + ordered, ordered + " "};
  if (group_) group_->removeSelf();
  group_ = platform::newGroup(&run_.runtime().display().stage());
  group_->name = "slide_engine";
  tiles_.clear();
  running_ = true;
  auto& display = run_.runtime().display();
  for (int n = 1; n < maxCols * maxRows; ++n) {
    Tile t;
    // Counting from n = 1 leaves the cell at column 1, row 1 free: tile 1 goes to column 2 of row
    // 1, and tile 3 to column 1 of row 2.
    t.count = n;
    t.col = n % maxCols + 1;
    t.row = n / maxCols + 1;
    const std::string file = std::string(kFolder) + static_cast<char>('a' + n - 1) + ".png";
    t.image = display.newImageRect(group_.get(), file, kTile, kTile);
    if (!t.image) {
      run_.use<tamsel::Logger>().warning("SlideEngine", "cannot load", file);
      continue;
    }
    t.image->name = "slide_tile_" + std::to_string(n);
    auto c = cellCentre(t.col, t.row);
    t.image->x = c.x;
    t.image->y = c.y;
    // The listener keeps an index because push_back may move the tiles in memory, which would
    // break a pointer. It is taken from the vector's size, not from n, since a tile whose image
    // failed to load is skipped. The listener also holds this, so the engine must outlive the tile
    // images.
    size_t index = tiles_.size();
    t.image->addEventListener(platform::EventType::Touch, [this, index](platform::Event& e) { return onTouch(index, e); });
    tiles_.push_back(std::move(t));
  }
}

SlideEngine::Tile* SlideEngine::at(int col, int row) {
  for (auto& t : tiles_)
    if (t.col == col && t.row == row) return &t;
  return nullptr;
}

bool SlideEngine::slide(Tile& touched, int dc, int dr) {
  // The nearest empty cell from the tile in that direction.
  int c = touched.col + dc, r = touched.row + dr;
  while (c >= 1 && c <= maxCols && r >= 1 && r <= maxRows && at(c, r)) {
    c += dc;
    r += dr;
  }
  if (c < 1 || c > maxCols || r < 1 || r > maxRows) return false;
  // Every tile from the one next to the empty cell back to the touched one moves one cell.
  for (int k = 0;; ++k) {
    // Moving starts next to the empty cell, so each tile enters a cell that has just been vacated
    // and at() never meets two tiles in one cell. With column 1 empty and the tile in column 3
    // touched, column 2 moves to 1 first, then 3 to 2.
    int fc = c - dc * (k + 1), fr = r - dr * (k + 1);
    Tile* t = at(fc, fr);
    if (!t) break;
    t->col += dc;
    t->row += dr;
    t->image->x += static_cast<float>(dc) * t->image->width();
    t->image->y += static_cast<float>(dr) * t->image->height();
    if (t == &touched) break;
  }
  return true;
}

bool SlideEngine::onTouch(size_t index, platform::Event& e) {
  if (!running_ || index >= tiles_.size() || e.phase != platform::TouchPhase::Ended) return true;
  Tile& t = tiles_[index];
  // The short circuit matters: once a slide succeeds the tile has a new cell, and no further
  // direction may be tried from there.
  bool moved = slide(t, -1, 0) || slide(t, 1, 0) || slide(t, 0, -1) || slide(t, 0, 1);
  if (moved) {
    std::string text = boardText();
    if (text == solutions_[0] || text == solutions_[1]) running_ = false;
  }
  return true;
}

std::string SlideEngine::boardText() const {
  std::string out;
  for (int r = 1; r <= maxRows; ++r)
    for (int c = 1; c <= maxCols; ++c) {
      const Tile* found = nullptr;
      for (auto& t : tiles_)
        if (t.col == c && t.row == r) found = &t;
      // The text must keep the form of solutions_: one space per empty cell and no separators.
      out += found ? std::to_string(found->count) : " ";
    }
  return out;
}

}  // namespace engines::sliding_puzzle_engine
