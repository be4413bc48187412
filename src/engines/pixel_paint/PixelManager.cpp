/*
 * Runs a paint-by-number level: builds a grid of cells from JSON, lets touches paint those of the
 * selected colour and replays saved progress. create numbers the colours, builds and places the
 * grid, then makes the colour bar, restores the history and subscribes the keys, in that order.
 * Choosing a colour in the bar sets selected_ and restyles the open cells; a touched cell checks
 * it and, once painted, calls back to lower the bar's count and record the move. destroy empties
 * the level and also runs at the start of each grid build.
 */
#include "engines/pixel_paint/PixelManager.hpp"

#include <algorithm>
#include <cmath>

#include "engines/pixel_paint/History.hpp"
#include "platform/display/batch_group.hpp"
#include "platform/display/bitmap_image.hpp"
#include "tamsel/color.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/gestures.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::pixel_paint {

namespace {

Color colorOf(const char* text) { return *platform::parseColor(text); }

// Counts the entries under a colour of `colorToPixels` (their content is never read).
int entryCount(const Json& v) { return v.is_array() || v.is_object() ? static_cast<int>(v.size()) : 0; }

}  // namespace

// --- Cell ---------------------------------------------------------------------------------------

bool Cell::touch() {
  if (!manager_) return true;
  const auto& selected = manager_->selectedColor();
  bool matches = selected && *selected == targetColor && !transparent;
  // Three outcomes: an open cell of the selected colour is painted, a painted one of that colour
  // lets the slide pass on, and everything else, including a transparent cell or no selection,
  // ends the slide.
  if (matches && !colored) color();
  else if (!matches) manager_->cancelSlide(*this);
  return true;
}

void Cell::color() {
  pixel->alpha = 1;
  pixel->fill = platform::Paint::solid(targetColor);
  pixel->strokeColor = targetColor;
  if (label) {
    label->removeSelf();
    label.reset();
  }
  colored = true;
  if (didColorCell) didColorCell(*this);
}

void Cell::select() {
  pixel->fill = platform::Paint::solid(selectedColor);
  pixel->strokeColor = selectedColorLabel;
  if (label) {
    label->color = selectedColorLabel;
    label->alpha = 1;
  }
}

void Cell::unselect() {
  pixel->fill = platform::Paint::solid(unselectedColor);
  pixel->strokeColor = unselectedColorLabel;
  if (label) {
    label->color = unselectedColorLabel;
    label->alpha = 1;
  }
}

// --- PixelManager -------------------------------------------------------------------------------

PixelManager::PixelManager(platform::Run& run) : run_(run), group_(platform::newBatchGroup()) {
  // The toolkit holds the key subscriptions: load it first so that it outlives this module.
  run.use<tamsel::ui::UI>();
}

PixelManager::~PixelManager() {
  stopKeys();
  // Cells may still be held elsewhere; with a null manager touch() returns early and does not
  // reach the callback that captures this manager.
  for (auto& c : cells_) c->manager_ = nullptr;
}

Cell* PixelManager::getCell(int column, int row) const {
  if (column < 1 || row < 1 || column > cols_ || row > rows_) return nullptr;
  // Columns and rows count from 1 and are stored row by row: in a grid 4 wide, column 2 of row 3
  // is slot 2 * 4 + 2 - 1 = 9.
  return cells_[static_cast<size_t>(index_[static_cast<size_t>((row - 1) * cols_ + column - 1)])].get();
}

bool PixelManager::create(const Json& data, const Json& level, const Json&) {
  auto& logger = run_.use<tamsel::Logger>();
  const Json* name = platform::member(level, "name");
  name_ = name && name->is_string() ? name->get<std::string>() : std::string();

  colors_.clear();
  std::map<std::string, int> colorToIndex;
  if (const Json* c2p = platform::member(data, "colorToPixels"); c2p && c2p->is_object()) {
    for (auto& [text, pixels] : c2p->items()) {
      if (text == kSkippedColor) continue;
      colors_.push_back({text, entryCount(pixels)});
      // Read after the push, the size is the number counted from 1, the same one ButtonBar gives
      // the record. The skipped colour takes no number, so those after it close up.
      colorToIndex[text] = static_cast<int>(colors_.size());
    }
  } else {
    logger.warning(kTag, "Level " + name_ + " has no colorToPixels: its cells carry no numbers");
  }

  // On failure the previous level is already gone, and no bar or keys are set up for the new one.
  if (!createGrid(data, colorToIndex)) return false;

  auto& g = run_.use<tamsel::Globals>();
  float width = group_->width(), height = group_->height(), scale = 1;
  if (width > 0.9f * g.w || height > 0.9f * g.h) {
    // The smaller ratio makes both sides fit: an 1800 x 900 grid on a 1000 x 800 screen gives
    // min(0.5, 0.8) = 0.5. A grid that already fits is not enlarged.
    scale = std::min(0.9f * g.w / width, 0.9f * g.h / height);
    group_->xScale = group_->yScale = scale;
  }
  // The group's origin is the grid's top left corner, not its centre, so half the scaled size is
  // taken off.
  group_->x = g.centerX - width * scale / 2;
  group_->y = g.centerY - height * scale / 2;

  run_.use<ButtonBar>().createColorBar(colors_, {[this](const Color& c) { didSelectColor(c); }});
  // Replayed cells lower the counts of the bar's buttons, so the bar must exist first.
  restoreHistory();
  startKeys();
  return true;
}

bool PixelManager::createGrid(const Json& data, const std::map<std::string, int>& colorToIndex) {
  auto& logger = run_.use<tamsel::Logger>();
  // Parent and place are noted before destroy() drops the group, so that the new grid returns to
  // the same layer.
  platform::Group* parent = group_ ? group_->parent() : nullptr;
  long at = parent ? parent->indexOf(group_.get()) : -1;
  destroy();
  // Thousands of cells side by side: their squares and numbers are drawn in batches.
  group_ = platform::newBatchGroup();
  group_->name = "pixelGrid";
  if (parent) parent->insertAt(static_cast<size_t>(std::max(0L, at)), group_);

  const Json* p2c = platform::member(data, "pixelToColor");
  const Json* first = p2c ? platform::member(*p2c, "1") : nullptr;
  if (!first || !first->is_object() || p2c->empty()) {
    logger.error(kTag, "Level " + name_ + ": pixelToColor is missing or has no column \"1\" of rows");
    return false;
  }
  // Column "1" decides the number of rows for the whole grid, so a shorter column elsewhere ends
  // in transparent cells.
  int cols = static_cast<int>(p2c->size()), rows = static_cast<int>(first->size());
  if (cols > kMaxSide || rows > kMaxSide || rows == 0) {
    logger.error(kTag, "Level " + name_ + ": a grid of " + std::to_string(cols) + " x " + std::to_string(rows) +
                           " cells is not accepted (at most " + std::to_string(kMaxSide) + " a side)");
    return false;
  }
  // Set only once the size is accepted; after a refusal both stay 0 and getCell answers null for
  // any position.
  cols_ = cols;
  rows_ = rows;
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  // Worked out once for a two-digit sample, so all numbers share one size and the font search is
  // not repeated per cell.
  labelSize_ = static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, "99", 50, 50));
  createBitMap(cols, rows);

  index_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  cells_.reserve(index_.size());
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= cols; ++column) {
      const Json* col = platform::member(*p2c, std::to_string(column));
      const Json* value = col ? platform::member(*col, std::to_string(row)) : nullptr;
      std::string text;
      if (value && value->is_string()) text = value->get<std::string>();
      else logger.log(kTag, "Level " + name_ + ": no colour at column " + std::to_string(column) + ", row " +
                                std::to_string(row) + "; the cell is transparent");
      auto cell = makeCell(column, row, text, colorToIndex);
      index_[static_cast<size_t>((row - 1) * cols + column - 1)] = static_cast<int>(cells_.size());
      cells_.push_back(cell);
      group_->insert(cell);
      attachGestures(cell, [](platform::DisplayObject& o, float, float) { static_cast<Cell&>(o).touch(); });
      setPreviewPixel(column, row, cell->targetColor);
    }
  }
  group_->insert(previewImage_);
  attachGestures(previewImage_, [this](platform::DisplayObject&, float x, float y) {
    run_.use<tamsel::Logger>().log(kTag, "preview touched at", x, y);
  });
  return true;
}

CellPtr PixelManager::makeCell(int column, int row, const std::string& colorText,
                               const std::map<std::string, int>& colorToIndex) {
  auto cell = std::make_shared<Cell>();
  cell->manager_ = this;
  cell->name = "cell_" + std::to_string(column) + "_" + std::to_string(row);
  cell->pixelX = cell->column = column;
  cell->pixelY = cell->row = row;
  auto parsed = platform::parseColor(colorText);
  if (!parsed && !colorText.empty())
    run_.use<tamsel::Logger>().log(kTag, "Not a colour: " + colorText + "; the cell is transparent");
  cell->targetColor = parsed.value_or(Color{0, 0, 0, 0});
  // Decided by the alpha, so a colour text with alpha 0 counts as transparent just like a missing
  // or unreadable one.
  cell->transparent = cell->targetColor.a == 0;
  auto found = colorToIndex.find(colorText);
  cell->colorIndex = found == colorToIndex.end() ? 0 : found->second;
  cell->selectedColor = colorOf(COLOR_CELL_TARGET);
  cell->selectedColorLabel = colorOf(COLOR_CELL_LABEL_TARGET);
  cell->unselectedColor = colorOf(COLOR_CELL_DEFAULT);
  cell->unselectedColorLabel = colorOf(COLOR_CELL_LABEL_DEFAULT);
  cell->strokeWidth = GRID_MARGIN;
  cell->labelFont = run_.use<tamsel::fonts::Fonts>().defaultFont;
  cell->labelSize = labelSize_;
  cell->didColorCell = [this](Cell& c) { colorCell(c); };
  cell->x = kCellSize / 2 + static_cast<float>(column - 1) * (kCellSize + GRID_MARGIN / 2);
  cell->y = kCellSize / 2 + static_cast<float>(row - 1) * (kCellSize + GRID_MARGIN / 2);

  cell->pixel = platform::newRect(cell.get(), 0, 0, kCellSize, kCellSize);
  if (cell->transparent) {
    cell->pixel->alpha = 0;
    // Unseen, it still takes the finger, so that a slide reaching it ends there.
    cell->pixel->isHitTestable = true;
    // Counting as painted keeps selection and history replay away from it; color() would make it
    // visible.
    cell->colored = true;
  } else {
    // Until a colour is first chosen, the cell shows the grey shade of its target colour.
    auto grey = tamsel::color::toGrayScaleUsingLuminosity(cell->targetColor.r, cell->targetColor.g,
                                                          cell->targetColor.b);
    cell->pixel->setFillColor(grey[0], grey[1], grey[2]);
    std::string number = cell->colorIndex ? std::to_string(cell->colorIndex) : std::string();
    if (number.empty())
      run_.use<tamsel::Logger>().log(kTag, "Colour " + colorText + " has no number in colorToPixels");
    cell->label = platform::newText(cell.get(), number, 0, 0, cell->labelFont, cell->labelSize);
    cell->label->color = cell->unselectedColorLabel;
  }
  return cell;
}

void PixelManager::createBitMap(int cols, int rows) {
  preview_ = std::make_shared<platform::pixels::MemoryBitmap>(cols, rows);
  previewImage_ = platform::newBitmapImage(nullptr, preview_, static_cast<float>(cols), static_cast<float>(rows));
  previewImage_->name = "pixelPreview";
}

void PixelManager::setPreviewPixel(int column, int row, const Color& c) {
  if (!preview_) return;
  preview_->setPixel(column - 1, row - 1, c.r, c.g, c.b, c.a);
  preview_->invalidate();
}

void PixelManager::attachGestures(const platform::ObjectPtr& object, tamsel::gestures::TapCallback onTap) {
  run_.use<tamsel::gestures::Gestures>().newTouch({object, std::move(onTap), group_, group_, true});
}

void PixelManager::destroy() {
  stopKeys();
  for (auto& c : cells_) {
    c->manager_ = nullptr;
    c->removeSelf();
  }
  cells_.clear();
  index_.clear();
  cols_ = rows_ = 0;
  if (group_) group_->removeSelf();
  group_.reset();
  if (previewImage_) previewImage_->removeSelf();
  previewImage_.reset();
  if (preview_) preview_->releaseSelf();
  preview_.reset();
  // No colour carries over to the next level, so touches paint nothing until one is chosen.
  selected_.reset();
  run_.use<ButtonBar>().removeColorBar();
}

void PixelManager::didSelectColor(const Color& color) {
  selected_ = color;
  for (auto& cell : cells_) {
    if (cell->transparent || cell->colored) continue;
    if (cell->targetColor == color) cell->select();
    else cell->unselect();
  }
}

void PixelManager::setSelectedColor(const std::string& colorText) {
  auto color = platform::parseColor(colorText);
  if (!color) {
    run_.use<tamsel::Logger>().warning(kTag, "Not a colour: " + colorText);
    return;
  }
  selected_ = *color;
  for (auto& cell : cells_) {
    if (cell->transparent || cell->colored) continue;
    if (cell->targetColor == *color) cell->unselect();
    else cell->select();
  }
}

void PixelManager::colorCell(Cell& cell) {
  // Counts go down during replay too, because the bar starts from full counts; only the history
  // entry is held back, or each load would append the whole history again.
  run_.use<ButtonBar>().reduceColor(cell.targetColor);
  if (recording_) run_.use<History>().addToHistory(cell.column, cell.row, name_);
}

void PixelManager::restoreHistory() {
  Json history = run_.use<History>().getHistory(name_);
  recording_ = false;
  for (auto& entry : history) {
    // Anything but a pair of whole numbers is skipped, and the rest of the history is still
    // replayed.
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() || !entry[1].is_number_integer())
      continue;
    // Entries that point outside the grid give null and are skipped. color() is used instead of
    // touch(), which would paint nothing while no colour is selected.
    Cell* cell = getCell(entry[0].get<int>(), entry[1].get<int>());
    // An entry naming a coloured cell would lower its colour's count a second time.
    if (cell && !cell->colored) cell->color();
  }
  recording_ = true;
}

void PixelManager::applyScaling(float scale) {
  if (group_) run_.use<tamsel::gestures::Gestures>().applyScaling(*group_, scale);
}

void PixelManager::cancelSlide(Cell& cell) { run_.use<tamsel::gestures::Gestures>().cancel(cell); }

void PixelManager::startKeys() {
  auto& ui = run_.use<tamsel::ui::UI>();
  // Drops earlier subscriptions first, since overwriting the callbacks would lose the handles
  // needed to remove them.
  stopKeys();
  zoomIn_ = tamsel::ui::makeKeyCallback([this] {
    applyScaling(0.9f);
    return false;
  });
  zoomOut_ = tamsel::ui::makeKeyCallback([this] {
    applyScaling(1.1f);
    return false;
  });
  ui.subscribeKey("i", zoomIn_);
  ui.subscribeKey("o", zoomOut_);
}

void PixelManager::stopKeys() {
  auto* ui = run_.find<tamsel::ui::UI>();
  // Unsubscribing takes the same callback object that was subscribed, which is why it is kept as a
  // member until here.
  if (ui && zoomIn_) ui->unsubscribeKey("i", zoomIn_);
  if (ui && zoomOut_) ui->unsubscribeKey("o", zoomOut_);
  zoomIn_.reset();
  zoomOut_.reset();
}

}  // namespace engines::pixel_paint
