#pragma once
// engines.pixel_paint.PixelManager: the grid of pixel painting. A level's small picture becomes
// a grid of 100-unit cells, each marked with the number of its colour; a cell tapped (or slid
// over) while its colour is the one chosen in the colour bar takes its true colour. Coloured
// cells are kept in the level's history and coloured again when the level is built anew.
// One grid at a time. Logs under "PixelManager".
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/pixel_paint/ButtonBar.hpp"
#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/display/bitmap_image.hpp"
#include "platform/json.hpp"
#include "platform/pixels/memory_bitmap.hpp"
#include "platform/run.hpp"
#include "tamsel/gestures.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::pixel_paint {

using platform::Color;
using platform::Json;

class PixelManager;

class Cell : public platform::Group {
 public:
  int pixelX = 0, pixelY = 0;  // column and row, from 1
  int row = 0, column = 0;
  Color targetColor;
  bool transparent = false;
  int colorIndex = 0;  // 0 when the pixel's colour has no number
  Color selectedColor, selectedColorLabel, unselectedColor, unselectedColorLabel;
  Color strokeColor{0, 0, 0, 1};
  float strokeWidth = 1;
  std::string labelFont;
  float labelSize = 0;
  float size = 100;
  std::function<void(Cell&)> didColorCell;
  bool colored = false;
  std::shared_ptr<platform::Rect> pixel;
  std::shared_ptr<platform::Text> label;  // nullptr once coloured, and for transparent cells

  // The tap: colours the cell when it is uncoloured and of the selected colour; ends a slide
  // on a cell of another colour, a transparent cell or with no colour selected. Always handled.
  bool touch();
  void color();
  bool isColored() const { return colored; }
  void select();
  void unselect();
  const Color& getTargetColor() const { return targetColor; }
  void setCellType(const Json&) {}
  bool isActive() const { return !transparent; }

 private:
  friend class PixelManager;
  PixelManager* manager_ = nullptr;
};

using CellPtr = std::shared_ptr<Cell>;

class PixelManager {
 public:
  static constexpr const char* kTag = "PixelManager";
  static constexpr const char* COLOR_CELL_TARGET = "#A2A2A2";
  static constexpr const char* COLOR_CELL_LABEL_TARGET = "#6B6B6B";
  static constexpr const char* COLOR_CELL_DEFAULT = "#ffffff";
  static constexpr const char* COLOR_CELL_LABEL_DEFAULT = "#D7D7D7";
  static constexpr const char* kSkippedColor = "#00000000";
  static constexpr float GRID_MARGIN = 1;
  static constexpr float kCellSize = 100;
  // Levels larger than this on a side are refused: the grid would take too much memory.
  static constexpr int kMaxSide = 256;

  explicit PixelManager(platform::Run& run);
  ~PixelManager();
  PixelManager(const PixelManager&) = delete;
  PixelManager& operator=(const PixelManager&) = delete;

  // Builds the grid of `data` (a decoded level file) for `level` (only its `name` is read),
  // fits and centres it, makes the colour bar and restores the level's history. The grid
  // group is put where the previous one was (nowhere for the first: the host inserts it).
  // False, building nothing, when data holds no grid (logged).
  bool create(const Json& data, const Json& level, const Json& callbacks = Json());
  // Removes any current grid, then builds the cells and the preview. False for data without
  // a usable `pixelToColor` (logged).
  bool createGrid(const Json& data, const std::map<std::string, int>& colorToIndex);
  // Makes the preview texture (one pixel per cell) and its image.
  void createBitMap(int cols, int rows);
  // Stops the keys, removes every cell, the grid group, the preview and the colour bar.
  void destroy();

  platform::GroupPtr getGroup() const { return group_; }
  const std::vector<CellPtr>& getCells() const { return cells_; }
  Cell* getCell(int column, int row) const;
  // The colour of that text becomes the selected one; cells of it are marked as others, the
  // other uncoloured cells as to paint.
  void setSelectedColor(const std::string& colorText);
  // The colour bar's choice: uncoloured cells of that colour are marked to paint, others not.
  void didSelectColor(const Color& color);

  const std::optional<Color>& selectedColor() const { return selected_; }
  const std::vector<ColorRecord>& colors() const { return colors_; }
  const std::string& levelName() const { return name_; }
  int columns() const { return cols_; }
  int rows() const { return rows_; }
  // The preview: one pixel per cell in the picture's true colour, shown by an image of
  // columns x rows units over the first cell's top-left corner.
  const std::shared_ptr<platform::pixels::MemoryBitmap>& preview() const { return preview_; }
  std::shared_ptr<platform::BitmapImage> previewImage() const { return previewImage_; }
  // Zooms the grid by `scale` through the gestures (the keys "i" and "o").
  void applyScaling(float scale);
  // Ends a slide in progress (the finger reached a cell it may not colour).
  void cancelSlide(Cell& cell);

 private:
  CellPtr makeCell(int column, int row, const std::string& colorText, const std::map<std::string, int>& colorToIndex);
  void colorCell(Cell& cell);
  void restoreHistory();
  void setPreviewPixel(int column, int row, const Color& c);
  // Taps, pans of the grid, zooms of the grid and slides, on a cell or the preview.
  void attachGestures(const platform::ObjectPtr& object, tamsel::gestures::TapCallback onTap);
  void startKeys();
  void stopKeys();

  platform::Run& run_;
  platform::GroupPtr group_;
  std::vector<CellPtr> cells_;
  std::vector<int> index_;  // (row - 1) * cols + column - 1 -> position in cells_
  int cols_ = 0, rows_ = 0;
  std::shared_ptr<platform::pixels::MemoryBitmap> preview_;
  std::shared_ptr<platform::BitmapImage> previewImage_;
  std::optional<Color> selected_;
  std::string name_;
  std::vector<ColorRecord> colors_;
  bool recording_ = true;
  float labelSize_ = 0;
  tamsel::ui::KeyCallback zoomIn_, zoomOut_;
};

}  // namespace engines::pixel_paint
