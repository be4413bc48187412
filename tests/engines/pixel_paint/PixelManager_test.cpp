/*
 * Builds small levels from character maps and checks how the grid turns them into cells, a colour
 * bar, a preview and a saved history. Building a level numbers its colours, fills the bar and
 * colours again the cells stored under the level's name. After that a colour must be chosen before
 * touches take effect, and each newly coloured cell lowers the bar's count and extends the
 * history. The last tests read the real level lists and walk from one level to the next.
 */
#include "engines/pixel_paint/PixelManager.hpp"

#include <gtest/gtest.h>

#include "engines/pixel_paint/History.hpp"
#include "engines/pixel_paint/levels.hpp"
#include "engines/pixel_paint/paint_fixture.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/DataManager.hpp"

using engines::pixel_paint::ButtonBar;
using engines::pixel_paint::Cell;
using engines::pixel_paint::History;
using engines::pixel_paint::Levels;
using engines::pixel_paint::PixelManager;
using paint_testing::PaintRun;
using platform::Color;
using platform::Json;

namespace {

// A level from a character map: each character names a colour text, rows top first;
// `order` gives the order of colorToPixels' keys.
Json level(const std::vector<std::string>& rows, const std::map<char, std::string>& colors, const std::string& order) {
  Json p2c = Json::object(), c2p = Json::object();
  // Every key is made with an empty list before any cell is read, so the keys follow `order` and
  // not the order in which the cells happen to use them. A character without a colour makes at()
  // throw.
  for (char ch : order) c2p[colors.at(ch)] = Json::array();
  // The first row sets the width, so all rows must be equally long. Keys count from 1, column
  // before row: the G that opens the second of two rows has x = 0, y = 1 and is stored under "1",
  // then "2".
  for (size_t x = 0; x < rows[0].size(); ++x)
    for (size_t y = 0; y < rows.size(); ++y) {
      const std::string& text = colors.at(rows[y][x]);
      p2c[std::to_string(x + 1)][std::to_string(y + 1)] = text;
      c2p[text].push_back(Json::array({x + 1, y + 1}));
    }
  return Json{{"pixelToColor", p2c}, {"colorToPixels", c2p}};
}

// '.' and 'r' both have alpha 0, but 'r' keeps its red, which separates tests on the whole text
// from tests on alpha alone.
const std::map<char, std::string> kColors{
    {'R', "#ff0000ff"}, {'G', "#00ff00ff"}, {'.', "#00000000"}, {'r', "#ff000000"}, {'B', "#0000ffff"}};

// The level's name also selects its history, so two builds under one name share their coloured
// cells. choose() takes the number shown on the button, from 1, and toggles it without a touch.
// cell() dereferences what getCell gives, so it may be used only for places inside the grid.
struct Grid : ::testing::Test {
  PaintRun r;
  PixelManager& pm() { return r.run().use<PixelManager>(); }
  ButtonBar& bar() { return r.run().use<ButtonBar>(); }
  bool build(const Json& data, const std::string& name = "fixture") { return pm().create(data, Json{{"name", name}}); }
  Json history(const std::string& name = "fixture") { return r.run().use<History>().getHistory(name); }
  void choose(int number) { bar().toggle(*bar().buttons()[static_cast<size_t>(number - 1)]); }
  Cell& cell(int c, int row) { return *pm().getCell(c, row); }
};

}  // namespace

TEST_F(Grid, CellsAreBuiltInRowOrderAndNumberedInTheFileOrderOfTheirColours) {
  // Green first in colorToPixels, so green is colour 1; "#00000000" gets no number.
  ASSERT_TRUE(build(level({"RG.", "GRr"}, kColors, ".GRr")));
  EXPECT_EQ(pm().columns(), 3);
  EXPECT_EQ(pm().rows(), 2);
  // Green, red and the red with alpha 0 are counted. Alpha 0 alone does not keep a colour out of
  // the numbering, although its cell is transparent.
  ASSERT_EQ(pm().colors().size(), 3u);
  EXPECT_EQ(pm().colors()[0].color, "#00ff00ff");
  EXPECT_EQ(pm().colors()[0].numPixels, 2);
  ASSERT_EQ(bar().buttons().size(), 3u);

  auto& cells = pm().getCells();
  ASSERT_EQ(cells.size(), 6u);
  // With three columns, cell (c, row) has the index (row - 1) * 3 + c - 1: (2, 1) gives 1 and (1,
  // 2) gives 3.
  EXPECT_EQ(cells[1].get(), &cell(2, 1)) << "row 1 first";
  EXPECT_EQ(cells[3].get(), &cell(1, 2));
  EXPECT_EQ(pm().getCell(4, 1), nullptr);
  EXPECT_EQ(pm().getCell(1, 0), nullptr);
  // Cells are 100 units wide with a gap of 0.5 and the first centre is at 50, so column 3 lies at
  // 251 and row 2 at 150.5.
  EXPECT_FLOAT_EQ(cell(3, 2).x, 50 + 2 * 100.5f);
  EXPECT_FLOAT_EQ(cell(3, 2).y, 50 + 100.5f);

  Cell& red = cell(1, 1);
  EXPECT_EQ(red.colorIndex, 2);
  ASSERT_TRUE(red.label);
  EXPECT_EQ(red.label->text(), "2");
  EXPECT_EQ(red.label->color, *platform::parseColor("#D7D7D7"));
  EXPECT_NEAR(red.pixel->fill.color.r, 0.21f, 1e-6) << "the luminosity grey of its colour";
  EXPECT_FALSE(red.colored);
  // A transparent cell counts as coloured from the start, so nothing is left to do there, and it
  // has no number and takes no touches.
  for (Cell* t : {&cell(3, 1), &cell(3, 2)}) {
    EXPECT_TRUE(t->transparent) << t->name << ": alpha 0 is transparent whatever its colour";
    EXPECT_TRUE(t->colored);
    EXPECT_FALSE(t->label);
    EXPECT_EQ(t->pixel->alpha, 0);
    EXPECT_FALSE(t->isActive());
  }

  auto preview = pm().preview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->width(), 3);
  EXPECT_EQ(preview->height(), 2);
  // Preview pixels count from 0, so (1, 0) is column 2 of row 1. They hold the file's own colours
  // while the cells are still grey, and a transparent one keeps its red with alpha 0.
  EXPECT_EQ(preview->getPixel(1, 0), (platform::pixels::Rgba{0, 255, 0, 255}));
  EXPECT_EQ(preview->getPixel(2, 1), (platform::pixels::Rgba{255, 0, 0, 0}));
  EXPECT_EQ(pm().getGroup()->children().back(), pm().previewImage()) << "the preview lies above the cells";
  EXPECT_FLOAT_EQ(pm().previewImage()->width(), 3);
}

TEST_F(Grid, ASmallGridIsOnlyCentredAndAWideOneIsScaledDownByTheSmallerRatio) {
  auto& g = r.globals();
  ASSERT_TRUE(build(level({"RG", "GR"}, kColors, "RG")));
  auto group = pm().getGroup();
  EXPECT_EQ(group->xScale, 1);
  float w = group->width(), h = group->height();
  EXPECT_NEAR(group->x, g.centerX - w / 2, 1e-3);
  EXPECT_NEAR(group->y, g.centerY - h / 2, 1e-3);

  // Thirty columns by three rows make a grid far wider than it is high, to force the scaling.
  std::string row(30, 'R');
  ASSERT_TRUE(build(level({row, row, row}, kColors, "R")));
  group = pm().getGroup();
  w = group->width();
  h = group->height();
  float scale = std::min(0.9f * g.w / w, 0.9f * g.h / h);
  // Thirty cells take 100 + 29 * 100.5 = 3014.5 units. The preview is one unit per cell and
  // centred on the origin, so 15 of its 30 units stick out to the left, which makes 3029.5.
  EXPECT_NEAR(w, 100 + 29 * 100.5f + 15, 1e-2) << "cells plus the half of the preview left of the origin";
  EXPECT_NEAR(group->xScale, scale, 1e-6);
  EXPECT_EQ(group->xScale, group->yScale);
  EXPECT_NEAR(group->x, g.centerX - w * scale / 2, 1e-3);
}

TEST_F(Grid, OnlyAnUncolouredCellOfTheSelectedColourTakesItsColour) {
  ASSERT_TRUE(build(level({"RG.", "GRR"}, kColors, "RG.")));
  cell(1, 1).touch();
  EXPECT_FALSE(cell(1, 1).colored) << "no colour selected";

  // Red is first in the order and so number 1. Choosing it darkens the red cells still to be
  // coloured and turns the others white.
  choose(1);
  EXPECT_EQ(cell(1, 1).pixel->fill.color, *platform::parseColor("#A2A2A2"));
  EXPECT_EQ(cell(1, 1).label->color, *platform::parseColor("#6B6B6B"));
  EXPECT_EQ(cell(2, 1).pixel->fill.color, *platform::parseColor("#ffffff"));
  EXPECT_EQ(cell(2, 1).label->color, *platform::parseColor("#D7D7D7"));

  cell(2, 1).touch();
  EXPECT_FALSE(cell(2, 1).colored) << "a cell of colour 2";
  cell(3, 1).touch();
  cell(1, 1).touch();
  EXPECT_TRUE(cell(1, 1).colored);
  EXPECT_EQ(cell(1, 1).pixel->fill.color, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(cell(1, 1).label);
  EXPECT_EQ(cell(1, 1).numChildren(), 1u) << "the number is gone";
  // Three cells are red, so after one of them the button must still show 2; a repeated tap may
  // neither count down nor record.
  cell(1, 1).touch();
  EXPECT_EQ(history(), Json::parse("[[1, 1]]")) << "a second tap records nothing";
  EXPECT_EQ(bar().buttons()[0]->remaining, 2);

  // The right cell is touched before the left one, so the history shows the order of touches and
  // not that of the grid.
  cell(3, 2).touch();
  cell(2, 2).touch();
  EXPECT_TRUE(bar().buttons()[0]->isDisabled) << "the last red cell finishes red";
  EXPECT_EQ(history(), Json::parse("[[1, 1], [3, 2], [2, 2]]"));
  choose(2);
  EXPECT_EQ(cell(1, 1).pixel->fill.color, (Color{1, 0, 0, 1})) << "coloured cells keep their look";

  // Green is already the chosen colour here, yet this call gives its cell the white that choose()
  // gives to cells that do not match.
  pm().setSelectedColor("#00ff00ff");
  EXPECT_EQ(cell(2, 1).pixel->fill.color, *platform::parseColor("#ffffff")) << "setSelectedColor marks in reverse";
}

TEST_F(Grid, ASlideColoursMatchingCellsUntilItMeetsAnotherColourOrATransparentCell) {
  // The group goes on the stage before the build, because the new grid takes the parent of the
  // group it replaces. Only then can touches at content positions reach the cells.
  r.stage().insert(pm().getGroup());
  ASSERT_TRUE(build(level({"RR.R", "RRGR"}, kColors, "RG.")));
  choose(1);
  auto slide = [&](int row, std::vector<int> columns) {
    auto p = cell(columns[0], row).localToContent(0, 0);
    r.touch(platform::TouchPhase::Began, p.x, p.y);
    r.rt().advance(600);  // held: the slide starts and taps the first cell
    r.touch(platform::TouchPhase::Moved, p.x + 1, p.y);
    for (size_t i = 1; i < columns.size(); ++i) {
      p = cell(columns[i], row).localToContent(0, 0);
      r.touch(platform::TouchPhase::Moved, p.x, p.y);
    }
    r.touch(platform::TouchPhase::Ended, p.x, p.y);
  };
  // Cell 4 is red as well and would have been coloured had the slide gone on after the transparent
  // cell.
  slide(1, {1, 2, 3, 4});
  EXPECT_TRUE(cell(1, 1).colored);
  EXPECT_TRUE(cell(2, 1).colored);
  EXPECT_FALSE(cell(4, 1).colored) << "the transparent cell ended the slide";
  // A new touch starts a new slide, so the end of the first one has no effect on this row.
  slide(2, {1, 2, 3, 4});
  EXPECT_TRUE(cell(2, 2).colored);
  EXPECT_FALSE(cell(3, 2).colored);
  EXPECT_FALSE(cell(4, 2).colored) << "a cell of another colour ended the slide";
  EXPECT_EQ(history(), Json::parse("[[1, 1], [2, 1], [1, 2], [2, 2]]"));
}

TEST_F(Grid, TheHistoryComesBackOnRebuildingWithoutGrowingAndIsWrittenInColouringOrder) {
  auto& data = r.run().use<tamsel::DataManager>();
  // The saved list holds a repeated cell, a place outside the grid and an entry that is no pair.
  // What remains is three different cells, all green in this level.
  data.set("pixel_save_fixture", "fixture", Json::parse("[[2, 1], [1, 2], [2, 1], [9, 9], \"x\", [3, 2]]"));
  Json lvl = level({"RGR", "GRG"}, kColors, "RG");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(build(lvl));
    EXPECT_TRUE(cell(2, 1).colored);
    EXPECT_TRUE(cell(1, 2).colored);
    EXPECT_TRUE(cell(3, 2).colored);
    EXPECT_FALSE(cell(1, 1).colored);
    // The repeated [2, 1] is counted once: 3 - 3 = 0.
    EXPECT_EQ(bar().buttons()[1]->remaining, 0) << "three green cells: the count is three lower";
    EXPECT_TRUE(bar().buttons()[1]->isDisabled);
    // The stored list keeps all six entries, the unusable ones too.
    EXPECT_EQ(history().size(), 6u) << "restoring records nothing again";
  }
  EXPECT_EQ(bar().buttons().size(), 2u) << "one bar, however many builds";

  // A saved value that is not a list restores nothing, and the first coloured cell starts a proper
  // list in its place.
  data.set("pixel_save_other", "other", "not a list");
  ASSERT_TRUE(build(lvl, "other"));
  EXPECT_FALSE(cell(2, 1).colored);
  choose(1);
  cell(3, 1).touch();
  cell(1, 1).touch();
  // Suspending the application writes the data out, so the file can be read straight after.
  r.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  auto file = r.rt().files().folderPath(platform::Folder::ApplicationSupport) + "/pixel_save_other.json";
  EXPECT_EQ(Json::parse(testing_support::readText(file)), Json::parse(R"({"other": [[3, 1], [1, 1]]})"));
}

TEST_F(Grid, DestroyRemovesTheGridAndItsBarAndTheKeysZoomOnlyWhileAGridExists) {
  r.stage().insert(pm().getGroup());
  ASSERT_TRUE(build(level({"RG"}, kColors, "RG")));
  auto group = pm().getGroup();
  EXPECT_EQ(group->parent(), &r.stage()) << "the new grid takes the old one's place";
  float scale = group->xScale;
  // "i" multiplies the scale by 0.9 and "o" by 1.1, so both together leave 0.99 of the start.
  r.rt().key("i", platform::KeyPhase::Down);
  EXPECT_NEAR(group->xScale, scale * 0.9f, 1e-6);
  r.rt().key("o", platform::KeyPhase::Down);
  EXPECT_NEAR(group->yScale, scale * 0.99f, 1e-6);

  auto barView = bar().bar();
  pm().destroy();
  EXPECT_EQ(pm().getGroup(), nullptr);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(barView->isRemoved());
  EXPECT_TRUE(pm().getCells().empty());
  EXPECT_FALSE(pm().preview());
  // The removed group is still held here, so a key handler left behind would show as a changed
  // scale.
  r.rt().key("i", platform::KeyPhase::Down);
  EXPECT_NEAR(group->xScale, scale * 0.99f, 1e-6);
  for (auto& child : r.stage().children()) EXPECT_TRUE(child->name != "colorBar" && child->name != "pixelGrid");
}

TEST_F(Grid, BrokenLevelsAreRefusedOrMendedWithALogLine) {
  Json gap = level({"RG", "GR"}, kColors, "RG");
  // One missing entry is mended: the cell becomes transparent and the grid is still built.
  gap["pixelToColor"]["2"].erase("2");
  ASSERT_TRUE(build(gap));
  EXPECT_TRUE(cell(2, 2).transparent);
  EXPECT_TRUE(testing_support::printed(r.rt(), "no colour at column 2, row 2"));

  // These levels are refused as a whole: a list where an object is needed, no content at all, and
  // 300 columns.
  EXPECT_FALSE(build(Json::parse(R"({"pixelToColor": [["#ff0000ff"]]})")));
  EXPECT_FALSE(build(Json::object()));
  std::string wide(300, 'R');
  EXPECT_FALSE(build(level({wide}, kColors, "R")));
  EXPECT_TRUE(testing_support::printed(r.rt(), "is not accepted"));
  // The mended grid from above is gone as well, so a refused level does not leave the earlier one
  // standing.
  EXPECT_TRUE(pm().getCells().empty());
}

TEST(PixelLevels, CategoriesLevelsFilesAndTheNextLevel) {
  PaintRun r;
  auto& levels = r.run().use<Levels>();
  auto categories = levels.getCategories();
  ASSERT_TRUE(categories);
  ASSERT_GE(categories->size(), 2u);
  auto list = levels.getLevels(categories->front());
  // At least two levels are needed, or the first and the last would be the same and the
  // wrap-around below would prove nothing.
  ASSERT_TRUE(list && list->size() >= 2);
  EXPECT_FALSE(levels.getLevels("no such category"));

  for (auto& lvl : *list) {
    auto data = levels.getDataForLevel(lvl);
    ASSERT_TRUE(data) << lvl;
    EXPECT_TRUE(data->contains("pixelToColor"));
    auto thumb = levels.getThumbForLevel(lvl);
    ASSERT_TRUE(thumb) << lvl;
    EXPECT_GT(thumb->width(), 0);
  }
  EXPECT_FALSE(levels.getDataForLevel(Json{{"name", "missing"}, {"path", "assets/pixel"}}));

  EXPECT_FALSE(levels.nextLevel()) << "no current category";
  levels.setCurrent(list->back(), categories->front());
  // nextLevel also makes its answer the current level, as the next line checks.
  EXPECT_EQ(levels.nextLevel(), list->front()) << "after the last comes the first";
  EXPECT_EQ(levels.getCurrent().first, list->front());
  levels.setCurrent(Json{{"name", "elsewhere"}}, categories->front());
  // A current level that is not in the category's list has no successor, and it stays current.
  EXPECT_FALSE(levels.nextLevel());
  EXPECT_EQ(levels.getCurrent().first["name"], "elsewhere");
}

TEST(PixelLevels, WithoutAPixelEntryEveryListAnswersNoValue) {
  PaintRun r(paint_testing::Overrides{
      {"configuration/app.json", R"({"engines": [{"engineType": "scratch", "active": true, "levels": []}]})"}});
  auto& levels = r.run().use<Levels>();
  EXPECT_FALSE(levels.getCategories());
  EXPECT_FALSE(levels.getLevels("Animals"));
  // Even with a current level and category set, there is no list in which to look for the next
  // one.
  levels.setCurrent(Json{{"name", "cat"}}, "Animals");
  EXPECT_FALSE(levels.nextLevel());
}
