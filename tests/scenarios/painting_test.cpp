// Pixel painting, the colour choosers and the game-data store through their gallery hosts,
// played by the program headless on the phone profile.
#include <gtest/gtest.h>

#include "scenario.hpp"
#include "support/fixture_files.hpp"

using scenario::Json;
using scenario::Scenario;
using scenario::Script;

namespace {

// The program started on a host, as --start-scene does (no menu, so no rating prompt on every
// fourth start).
testing_support::RunOptions on(const std::string& host) {
  testing_support::RunOptions o;
  o.startScene = "scenes.gallery." + host;
  return o;
}

// Each call is one complete start of the program, and from the second call on play() restarts the
// fixture over the same data folder. The tests therefore measure positions in one start and tap
// them in the next, and what one start saves is there for those after it.
void run(Scenario& s, const Script& script) { s.play(script.text); }

// A missing name records a failure without stopping the test, and (-1, -1) stands in for the
// point. The result is a copy, so a temporary such as s.dump("levels.json") may be passed
// directly.
std::pair<float, float> at(const Json& dump, const std::string& name) {
  const Json* node = scenario::find(dump, name);
  if (!node) ADD_FAILURE() << name << " is not on the screen";
  return node ? scenario::centre(*node) : std::pair<float, float>{-1, -1};
}

// Points into the dump, so the dump must outlive the result; nullptr when the grid has no such
// cell. Columns come before rows, as in the node's name: column 2, row 3 is "cell_2_3".
const Json* cell(const Json& dump, int column, int row) {
  return scenario::find(dump, "cell_" + std::to_string(column) + "_" + std::to_string(row));
}

// A cell shows its true colour once its number is gone and its square is filled with it.
bool coloured(const Json& dump, int column, int row, const std::vector<float>& rgb) {
  const Json* c = cell(dump, column, row);
  // One child means the number is gone and only the square is left; a missing cell also counts as
  // not coloured.
  if (!c || c->at("children").size() != 1) return false;
  auto fill = c->at("children")[0].value("fill", Json::array());
  if (fill.size() != 4) return false;
  // Only red, green and blue are compared; the fourth value must exist but may be anything. One
  // 8-bit step is 1/255, about 0.0039, so a tolerance of 0.001 absorbs rounding yet still tells
  // neighbouring shades apart.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(fill[i].get<float>() - rgb[i]) > 1e-3) return false;
  return true;
}

// Searches the whole display tree, so an object left behind by an earlier screen is counted too.
int count(const Json& dump, const std::string& name) {
  std::vector<const Json*> found;
  scenario::collect(dump, [&](const Json& n) { return n.value("name", "") == name; }, found);
  return static_cast<int>(found.size());
}

const std::vector<float> kRed{0xe8 / 255.0f, 0x34 / 255.0f, 0x4e / 255.0f};

}  // namespace

// The heart: colour 1 red, colour 2 the one pink pixel at column 2, row 3; rows 1 and 2 have
// transparent pixels, row 4 is all red.
TEST(PixelPainting, TapsAndASlideColourTheChosenColourAndTheHistoryComesBack) {
  Scenario s(on("pixel_painting"));
  run(s, Script().dump(1000, "categories.json").quit(1100));
  auto things = at(s.dump("categories.json"), "pixel_category_Things");

  run(s, Script().tap(1000, things.first, things.second).dump(1500, "levels.json").quit(1600));
  auto heart = at(s.dump("levels.json"), "pixel_level_heart");

  // The steps every later start needs to reach the heart's grid. Script's methods append to the
  // object they are called on, so each use below works on a copy, Script(open), and leaves this
  // one as it is.
  Script open;
  open.tap(1000, things.first, things.second).tap(1500, heart.first, heart.second);
  run(s, Script(open).dump(2000, "grid.json").shot(2000, "grid.png").quit(2100));
  Json grid = s.dump("grid.json");
  ASSERT_TRUE(cell(grid, 9, 8));
  EXPECT_EQ(count(grid, "colorBar"), 1);
  auto one = at(grid, "colorButton_1"), two = at(grid, "colorButton_2");
  // Reads positions from the first grid dump, and the later starts tap them as well, so the grid
  // has to lie at the same place each time. The cell is dereferenced unchecked: ask only for cells
  // the heart really has.
  auto c = [&](int col, int row) { return scenario::centre(*cell(grid, col, row)); };

  // Colour 1, a red cell, the pink cell; then a slide along row 4 from its first cell.
  Script play(open);
  // In the slide the finger stays on the first cell for 600 ms, moving by just 3 units, and then
  // reaches columns 2, 3 and 4 at 3620, 3650 and 3700 ms. The dump follows 150 ms after the finger
  // lifts.
  play.tap(2000, one.first, one.second)
      .tap(2300, c(2, 1).first, c(2, 1).second)
      .tap(2600, c(2, 3).first, c(2, 3).second)
      .dump(2700, "tapped.json")
      .touch(3000, "began", c(1, 4).first, c(1, 4).second)
      .touch(3600, "moved", c(1, 4).first + 3, c(1, 4).second)
      .touch(3620, "moved", c(2, 4).first, c(2, 4).second)
      .touch(3650, "moved", c(3, 4).first, c(3, 4).second)
      .touch(3700, "moved", c(4, 4).first, c(4, 4).second)
      .touch(3750, "ended", c(4, 4).first, c(4, 4).second)
      .dump(3900, "slid.json")
      .system(4000, "suspend")
      .quit(4200);
  run(s, play);
  Json tapped = s.dump("tapped.json");
  EXPECT_TRUE(coloured(tapped, 2, 1, kRed)) << "a cell of colour 1 takes its true colour";
  EXPECT_FALSE(coloured(tapped, 2, 3, {1, 0xc9 / 255.0f, 0xd2 / 255.0f})) << "a cell of colour 2 does not";
  EXPECT_EQ(cell(tapped, 2, 3)->at("children").size(), 2u) << "and keeps its number";
  Json slid = s.dump("slid.json");
  for (int col = 1; col <= 4; ++col) EXPECT_TRUE(coloured(slid, col, 4, kRed)) << "the slide coloured column " << col;
  EXPECT_FALSE(coloured(slid, 5, 4, kRed)) << "the slide ended at column 4";
  // Read through the runtime of the start that has just ended, which stays available until the
  // next run() restarts the fixture.
  auto saved = s.rt().files().loadTable("pixel_save_heart.json", platform::Folder::ApplicationSupport);
  ASSERT_TRUE(saved);
  // Each pair is column, row. The tap on [2, 1] came at 2300 ms, before the slide, so it leads;
  // the refused tap on [2, 3] must not appear.
  EXPECT_EQ((*saved)["heart"], Json::parse("[[2, 1], [1, 4], [2, 4], [3, 4], [4, 4]]")) << "in colouring order";

  // Next start: the level comes back coloured; the pink pixel finishes colour 2 with its tick;
  // leaving leaves no bar on the gallery.
  Script again(open);
  // Dumped before this start touches the grid, so any colour in it can only come from the saved
  // file.
  again.dump(2000, "restored.json")
      .tap(2100, two.first, two.second)
      .tap(2400, c(2, 3).first, c(2, 3).second)
      .dump(2600, "ticked.json")
      .shot(2600, "ticked.png")
      .key(3000, "back")
      .dump(3500, "gallery.json")
      .quit(3600);
  run(s, again);
  Json restored = s.dump("restored.json");
  EXPECT_TRUE(coloured(restored, 2, 1, kRed));
  EXPECT_TRUE(coloured(restored, 4, 4, kRed));
  EXPECT_FALSE(coloured(restored, 5, 4, kRed));
  Json ticked = s.dump("ticked.json");
  const Json* button2 = scenario::find(ticked, "colorButton_2");
  ASSERT_TRUE(button2);
  bool tick = false;
  // The tick may be any of the button's children, so their order does not matter.
  for (auto& child : button2->at("children")) tick = tick || child.value("image", "") == "assets/tick.png";
  EXPECT_TRUE(tick) << "a finished colour shows its tick";
  Json gallery = s.dump("gallery.json");
  EXPECT_EQ(count(gallery, "colorBar"), 0) << "leaving leaves no bar";
  EXPECT_EQ(count(gallery, "pixelGrid"), 0);
}

TEST(PixelPainting, TheNextLevelReplacesTheGridAndItsBar) {
  Scenario s(on("pixel_painting"));
  run(s, Script().dump(1000, "categories.json").quit(1100));
  auto things = at(s.dump("categories.json"), "pixel_category_Things");
  run(s, Script().tap(1000, things.first, things.second).dump(1500, "levels.json").quit(1600));
  auto heart = at(s.dump("levels.json"), "pixel_level_heart");
  Script open;
  open.tap(1000, things.first, things.second).tap(1500, heart.first, heart.second);
  run(s, Script(open).dump(2000, "grid.json").quit(2100));
  auto next = at(s.dump("grid.json"), "pixel_next");
  // The position of the next button was measured on the heart, and the second tap reuses it on the
  // level after, so the button must not move between levels.
  run(s, Script(open)
             .tap(2000, next.first, next.second)
             .tap(2400, next.first, next.second)
             .dump(2800, "third.json")
             .shot(2800, "third.png")
             .quit(2900));
  Json third = s.dump("third.json");
  // A bar that outlived its level would raise this count to 2 or 3.
  EXPECT_EQ(count(third, "colorBar"), 1) << "two levels in a row give one bar";
  EXPECT_EQ(count(third, "pixelGrid"), 1);
  EXPECT_TRUE(cell(third, 30, 14)) << "heart, house, then the train of 30 columns";
}

TEST(Colours, ThePickerAnswersBeforeItsCloseEndsAndThePanelKeepsFourteenColours) {
  Scenario s(on("colours"));
  run(s, Script().dump(1000, "host.json").shot(1000, "colours.png").quit(1100));
  Json host = s.dump("host.json");
  auto picker = at(host, "colours_picker");
  std::vector<std::string> fixed{"#f44336", "#e91e63", "#9c27b0", "#3f51b5", "#2196f3", "#00bcd4", "#4caf50", "#ffeb3b"};
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(scenario::find(host, "colorSlot_" + std::to_string(i))) << i;
  EXPECT_FALSE(scenario::find(host, "colorSlot_9")) << "eight slots of the fixed colours when nothing was used";
  auto paint = at(host, "paintButton");
  auto square = at(host, "colours_square_1");

  // The picker: opened, then closed by a tap on its backdrop; the colour is there at once.
  Script pick;
  pick.tap(1000, picker.first, picker.second).shot(1600, "picker.png").dump(1600, "picker.json");
  run(s, Script(pick).quit(1700));
  Json open = s.dump("picker.json");
  ASSERT_TRUE(scenario::find(open, "colorPicker_backdrop"));
  auto [bx, by] = std::pair<float, float>{5, 80};
  // One dump 50 ms after the closing tap catches the panel still on its way out; the other, 700 ms
  // after it, finds it gone. Both moments depend on the length of the closing animation.
  run(s, Script(pick).tap(2000, bx, by).dump(2050, "closing.json").dump(2700, "closed.json").quit(2800));
  Json closing = s.dump("closing.json");
  EXPECT_TRUE(scenario::find(closing, "colorPicker")) << "the panel still slides away";
  const Json* note = scenario::find(closing, "gallery_note");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->value("text", ""), "picked 1.000 0.000 0.000 at 1.000") << "answered before the close ends";
  EXPECT_FALSE(scenario::find(s.dump("closed.json"), "colorPicker"));

  // Fifteen colours chosen in the overlay, one after another, keep the fourteen latest.
  Script choose;
  double t = 1000;
  choose.tap(t, paint.first, paint.second).dump(t + 300, "overlay.json");
  run(s, Script(choose).quit(t + 400));
  // Must stay alive to the end of the test: found holds pointers into it, and colourAt follows
  // them.
  Json overlay = s.dump("overlay.json");
  std::vector<std::pair<float, float>> swatches;
  std::vector<const Json*> found;
  scenario::collect(overlay, [](const Json& n) { return n.value("name", "").rfind("swatch_#", 0) == 0; }, found);
  for (auto* f : found) {
    auto c = scenario::centre(*f);
    if (c.second > 100 && c.second < 500) swatches.push_back(c);  // on screen, clear of the close button
  }
  // The loop below indexes swatches 0 to 14, and fifteen choices are one more than the list keeps,
  // so the oldest has to drop out.
  ASSERT_GE(swatches.size(), 15u);
  Script fifteen;
  t = 1000;
  for (int i = 0; i < 15; ++i) {
    // The overlay gets 300 ms to open, the same wait as before overlay.json was dumped, so the
    // measured positions hold. With 600 ms a round, the last swatch is tapped at 9700 ms and the
    // square at 10000 ms.
    fifteen.tap(t, paint.first, paint.second).tap(t + 300, swatches[i].first, swatches[i].second);
    t += 600;
  }
  fifteen.tap(t, square.first, square.second).dump(t + 200, "after.json").shot(t + 200, "after.png");
  run(s, Script(fifteen).quit(t + 300));
  Json after = s.dump("after.json");
  // The slots show the latest choices first: the fifteenth in slot 1, the eighth in slot 8.
  auto colourAt = [&](const std::pair<float, float>& p) {
    // Exact comparison of floats works here because both centres are computed from the same nodes
    // by the same function. Cutting off "swatch_" leaves the colour with its "#", the form in
    // which the slots give it.
    for (auto* f : found)
      if (scenario::centre(*f) == p) return f->value("name", "").substr(std::string("swatch_").size());
    return std::string();
  };
  // Slot k holds swatches[15 - k], as the list counts from 0.
  EXPECT_EQ(scenario::find(after, "colorSlot_1")->value("color", ""), colourAt(swatches[14]));
  EXPECT_EQ(scenario::find(after, "colorSlot_8")->value("color", ""), colourAt(swatches[7]));
  const Json* painted = scenario::find(after, "colours_square_1");
  ASSERT_TRUE(painted);
  auto text = scenario::find(after, "gallery_note")->value("text", "");
  EXPECT_NE(text.find("; 14 recent colours"), std::string::npos) << text;
  EXPECT_NE(text.find(colourAt(swatches[14])), std::string::npos) << "painted with the latest choice: " << text;
}

// Three starts: the first finds the buttons, the second taps them, and the third only looks at
// what was kept.
TEST(GameData, ACompletedLevelSurvivesARestart) {
  Scenario s(on("game_data"));
  run(s, Script().dump(1000, "host.json").quit(1100));
  auto complete = at(s.dump("host.json"), "game_complete");
  auto score = at(s.dump("host.json"), "game_score");
  auto apple = at(s.dump("host.json"), "game_quiz_apple");
  run(s, Script()
                               .tap(1000, complete.first, complete.second)
                               .tap(1300, score.first, score.second)
                               .tap(1600, apple.first, apple.second)
                               .dump(1800, "done.json")
                               .quit(1900));
  Json done = s.dump("done.json");
  // The note shows the answer to the quiz tap, the last of the three.
  EXPECT_EQ(scenario::find(done, "gallery_note")->value("text", ""), "apple is a correct answer");
  // No input in this start, so level 1 can only owe its state to the stored data.
  run(s, Script().dump(1000, "again.json").shot(1000, "game_data.png").quit(1100));
  Json again = s.dump("again.json");
  const Json* first = scenario::find(again, "game_level_1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->value("text", ""), "level 1: completed, score 10");
  // Level 2 was never tapped and shows that completing one level leaves its neighbour alone.
  EXPECT_EQ(scenario::find(again, "game_level_2")->value("text", ""), "level 2: to do, score 0");
}
