#pragma once
// tamsel.GridManager: a rectangular area divided into rows x columns equal cells with gutters
// and outer margins and an optional preferred cell shape; objects are placed into the cells one
// after another, row by row, each scaled to fit its cell with its proportions kept. Positions
// are relative to the area's centre: the owner puts the objects into a group of its own placed
// at that centre. The grid only refers to the objects; their groups own them.
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace tamsel {

struct GridInnerMargin {
  float rowGutter = 0, columnGutter = 0;
};
struct GridOuterMargin {
  float top = 0, bottom = 0, left = 0, right = 0;
};

struct GridSettings {
  int columns = 1, rows = 1;  // at least 1 each
  float width = 0, height = 0;
  // The caller's own records, held by reference (they must outlive the grid).
  std::shared_ptr<GridInnerMargin> innerMargin = std::make_shared<GridInnerMargin>();
  std::shared_ptr<GridOuterMargin> outerMargin = std::make_shared<GridOuterMargin>();
  // Preferred cell shape, width / height; a value of 0 or less counts as 1.
  float widthToHeightRatio = 1;
  // Either fixes that side of the cell instead of deriving it from the area.
  std::optional<float> cellSizeWidth, cellSizeHeight;
};

class GridManager {
 public:
  struct CellPosition {
    float x = 0, y = 0;
  };

  GridManager(platform::Run& run, const GridSettings& settings);

  int columns, rows;
  float width, height;
  std::shared_ptr<GridInnerMargin> innerMargin;
  std::shared_ptr<GridOuterMargin> outerMargin;
  float widthToHeightRatio;
  float maxCellWidth = 0, maxCellHeight = 0;
  float widthBasedOnMaxWidth = 0, heightBasedOnMaxHeight = 0;
  std::vector<CellPosition> cellPositions;
  std::vector<platform::ObjectPtr> cells;

  // Computes the cell size and the grid's size; cell sizes never go below 0.
  void setCellSize(std::optional<float> cellWidth, std::optional<float> cellHeight);
  // Appends the centre of every cell, row by row.
  void setCellPosition();
  // Places the object in the next free cell and fits it; false (nothing changed) when every
  // cell is taken or the object has no size (it could not be fitted).
  bool add(const platform::ObjectPtr& obj);
  // Without an argument: takes the last object out and removes it from the display. With a
  // position (1-based) or an object: takes that entry out and leaves the object on the display.
  // The remaining objects move to the cells of their new positions. A position outside the list
  // or an object not in it changes nothing.
  void remove();
  void remove(int index);
  void remove(const platform::ObjectPtr& obj);
  // Moves the object's centre to the centre of cell `index` (1-based).
  void setPositionForObject(const platform::ObjectPtr& cell, int index);
  // Multiplies the object's width and height so that it fits one cell.
  void setSizeForObject(const platform::ObjectPtr& obj);

 private:
  void reposition();
  platform::Run& run_;
};

}  // namespace tamsel
