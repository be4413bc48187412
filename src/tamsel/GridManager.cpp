/*
 * Lays objects out in a fixed grid centred on the origin and filled row by row. The constructor
 * settles the cell size and then the cell positions, which depend on it. After that add() puts an
 * object into the next free cell and fits it to the cell, while the remove() forms close the gap
 * by moving later objects forward.
 */
#include "tamsel/GridManager.hpp"

#include <algorithm>

#include "tamsel/logger.hpp"

namespace tamsel {

namespace {
constexpr const char* TAG = "GridManager";
}

GridManager::GridManager(platform::Run& run, const GridSettings& s)
    : columns(std::max(1, s.columns)),
      rows(std::max(1, s.rows)),
      width(s.width),
      height(s.height),
      innerMargin(s.innerMargin ? s.innerMargin : std::make_shared<GridInnerMargin>()),
      outerMargin(s.outerMargin ? s.outerMargin : std::make_shared<GridOuterMargin>()),
      // A shape of zero or less would give a zero or negative side (and NaN positions).
      widthToHeightRatio(s.widthToHeightRatio > 0 ? s.widthToHeightRatio : 1.0f),
      run_(run) {
  setCellSize(s.cellSizeWidth, s.cellSizeHeight);
  setCellPosition();
}

// A given side replaces the computed one. The ratio then acts as a limit on one side: at ratio 2 a
// cell of 100 by 100 becomes 100 by 50, while 100 by 20 stays as it is.
void GridManager::setCellSize(std::optional<float> cellWidth, std::optional<float> cellHeight) {
  const float outerY = outerMargin->top + outerMargin->bottom;
  const float innerY = innerMargin->rowGutter * float(rows - 1);
  const float outerX = outerMargin->left + outerMargin->right;
  const float innerX = innerMargin->columnGutter * float(columns - 1);
  // Margins wider than the area leave no room: the cell is empty rather than negative.
  maxCellHeight = std::max(0.0f, cellHeight ? *cellHeight : (height - (outerY + innerY)) / float(rows));
  maxCellWidth = std::max(0.0f, cellWidth ? *cellWidth : (width - (outerX + innerX)) / float(columns));
  if (widthToHeightRatio > 1) {
    maxCellHeight = std::min(maxCellHeight, maxCellWidth / widthToHeightRatio);
  } else {
    maxCellWidth = std::min(maxCellWidth, maxCellHeight * widthToHeightRatio);
  }
  // The size the grid really takes up, which can be less than the given area; the positions are
  // centred on it.
  widthBasedOnMaxWidth = maxCellWidth * float(columns) + outerX + innerX;
  heightBasedOnMaxHeight = maxCellHeight * float(rows) + outerY + innerY;
  run_.use<Logger>().dump(TAG, "cell", maxCellWidth, maxCellHeight, "grid", widthBasedOnMaxWidth,
                          heightBasedOnMaxHeight);
}

void GridManager::setCellPosition() {
  // Two columns of 40 with a gutter of 10 and no margins are 90 wide, so the centres lie at -45 +
  // 20 = -25 and at 25.
  const float x0 = -widthBasedOnMaxWidth / 2 + outerMargin->left + maxCellWidth / 2;
  float y = -heightBasedOnMaxHeight / 2 + outerMargin->top + maxCellHeight / 2;
  for (int r = 0; r < rows; ++r) {
    float x = x0;
    for (int c = 0; c < columns; ++c) {
      // Positions are appended, so this runs once, on an empty list.
      cellPositions.push_back({x, y});
      x += innerMargin->columnGutter + maxCellWidth;
    }
    y += innerMargin->rowGutter + maxCellHeight;
  }
}

bool GridManager::add(const platform::ObjectPtr& obj) {
  if (!obj || cells.size() >= std::size_t(rows) * std::size_t(columns)) return false;
  // An object without a size has no proportions to keep; scaling it would divide by zero.
  if (!(obj->width() > 0 && obj->height() > 0 && obj->xScale != 0 && obj->yScale != 0)) {
    run_.use<Logger>().debug(TAG, "not adding an object without a size", obj->name);
    return false;
  }
  cells.push_back(obj);
  // The count after the push is the new object's index, since indexes start at 1.
  setPositionForObject(obj, int(cells.size()));
  setSizeForObject(obj);
  run_.use<Logger>().debug(TAG, "added", obj->name, int(cells.size()));
  return true;
}

void GridManager::setPositionForObject(const platform::ObjectPtr& cell, int index) {
  if (!cell || index < 1 || index > int(cellPositions.size())) return;
  cell->x = cellPositions[index - 1].x;
  cell->y = cellPositions[index - 1].y;
}

void GridManager::setSizeForObject(const platform::ObjectPtr& obj) {
  const float w = obj->width(), h = obj->height();
  if (!(w > 0 && h > 0)) return;
  // The side that is tighter sets the factor: in a cell of 40 by 40 an object of 80 by 40 at scale
  // 1 gets 0.5 and becomes 40 by 20. Dividing by the scale allows for the scaling that still
  // applies on top. The tiny minimum avoids dividing by the height of an empty cell.
  const float factor = (w / h > maxCellWidth / std::max(maxCellHeight, 1e-6f))
                           ? maxCellWidth / (w * obj->xScale)
                           : maxCellHeight / (h * obj->yScale);
  obj->setWidth(w * factor);
  obj->setHeight(h * factor);
}

void GridManager::reposition() {
  for (std::size_t i = 0; i < cells.size(); ++i) setPositionForObject(cells[i], int(i) + 1);
}

void GridManager::remove() {
  if (cells.empty()) return;
  // This copy keeps the object alive between leaving the list and removeSelf().
  auto last = cells.back();
  cells.pop_back();
  last->removeSelf();
  reposition();
}

// Takes the object out of the grid without calling removeSelf(), unlike the form without
// arguments. An index outside 1 to the count is ignored.
void GridManager::remove(int index) {
  if (index < 1 || index > int(cells.size())) return;
  cells.erase(cells.begin() + (index - 1));
  reposition();
}

// An object that was added twice loses its first entry only.
void GridManager::remove(const platform::ObjectPtr& obj) {
  auto it = std::find(cells.begin(), cells.end(), obj);
  if (it == cells.end()) return;
  cells.erase(it);
  reposition();
}

}  // namespace tamsel
