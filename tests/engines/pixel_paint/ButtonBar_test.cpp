/*
 * Checks the strip of numbered colour discs by driving it as a player would: touches go through
 * the fixture's input and the chosen colours are collected from the callback. Each test first
 * builds a bar from a list of colour texts with cell counts, then reads the discs back. Counting
 * down goes by reduceColor, which matches on the colour, so the tests also cover near misses,
 * finished buttons and buttons of a bar that has been replaced.
 */
#include "engines/pixel_paint/ButtonBar.hpp"

#include <gtest/gtest.h>

#include "tamsel/ui/ui_fixture.hpp"

using engines::pixel_paint::BarCallbacks;
using engines::pixel_paint::ButtonBar;
using engines::pixel_paint::ColorButton;
using platform::Color;

namespace {

struct BarTest : ::testing::Test {
  ui_testing::UiFixture fx;
  std::vector<Color> chosen;
  ButtonBar& bar() { return fx.f.run().use<ButtonBar>(); }
  void make(const std::vector<engines::pixel_paint::ColorRecord>& colors) {
    bar().createColorBar(colors, BarCallbacks{[this](const Color& c) { chosen.push_back(c); }});
  }
  platform::Point at(const ColorButton& b) { return b.localToContent(0, 0); }
  // Sends a whole touch from the disc's centre. dx is the sideways travel in content units, and a
  // Moved event is sent even when it is 0.
  void press(const ColorButton& b, float dx = 0) {
    auto p = at(b);
    fx.touch(platform::TouchPhase::Began, p.x, p.y);
    fx.touch(platform::TouchPhase::Moved, p.x + dx, p.y);
    fx.touch(platform::TouchPhase::Ended, p.x + dx, p.y);
  }
};

}  // namespace

TEST_F(BarTest, LiesOnTheStageAlongTheBottomWithNumberedDiscs) {
  make({{"#ffff00ff", 2}, {"#ff0000ff", 1}, {"#bababaff", 1}, {"#bbbbbbff", 1}});
  auto& g = fx.globals();
  float s = std::min(g.w, g.h) / 10;
  EXPECT_FLOAT_EQ(bar().buttonSize(), s);
  ASSERT_TRUE(bar().bar());
  EXPECT_EQ(bar().bar()->parent(), &fx.stage()) << "above every scene";
  auto box = bar().bar()->contentBounds();
  EXPECT_NEAR(box.xMin, g.leftSide, 0.01);
  // The strip starts 1.2 sizes above the bottom edge and is 1.4 high, so 0.2 of a size hangs below
  // the screen.
  EXPECT_NEAR(box.yMin, g.bottomSide - 1.2f * s, 0.01);
  EXPECT_NEAR(box.height(), 1.4f * s, 0.01);

  auto& buttons = bar().buttons();
  ASSERT_EQ(buttons.size(), 4u);
  // The first disc's centre lies half a size past a margin of 10; later centres follow at one size
  // plus a gap of 5.
  EXPECT_NEAR(at(*buttons[0]).x, g.leftSide + 10 + s / 2, 0.01);
  EXPECT_NEAR(at(*buttons[1]).x - at(*buttons[0]).x, s + 5, 0.01);
  EXPECT_NEAR(at(*buttons[0]).y, box.yMin + 0.7f * s, 0.01);
  struct Case {
    int button;
    float labelGrey;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};  // yellow black, red white, 186 white, 187 black
  for (auto& c : cases) {
    EXPECT_EQ(buttons[c.button]->label->text(), std::to_string(c.button + 1));
    EXPECT_EQ(buttons[c.button]->label->color, (Color{c.labelGrey, c.labelGrey, c.labelGrey, 1})) << c.button;
    EXPECT_EQ(buttons[c.button]->circle->strokeWidth, 0);
  }
}

TEST_F(BarTest, ATapSelectsOneButtonAndAMoveBeyondTenUnitsScrollsInstead) {
  std::vector<engines::pixel_paint::ColorRecord> many;
  // Odd indices are red and even ones blue, so buttons 1 and 3 share a colour text.
  for (int i = 0; i < 20; ++i) many.push_back({i % 2 ? "#ff0000ff" : "#0000ffff", 1});
  make(many);
  auto& buttons = bar().buttons();
  // Ten units is the largest travel that still counts as a tap; the 11 below is the first that
  // does not.
  press(*buttons[1], 10);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], (Color{1, 0, 0, 1}));
  EXPECT_EQ(buttons[1]->circle->strokeWidth, 3);
  EXPECT_EQ(buttons[3]->circle->strokeWidth, 3) << "a button of the same colour text is outlined too";
  EXPECT_EQ(buttons[0]->circle->strokeWidth, 0);

  auto p = at(*buttons[2]);
  fx.touch(platform::TouchPhase::Began, p.x, p.y);
  fx.touch(platform::TouchPhase::Moved, p.x - 11, p.y);
  fx.touch(platform::TouchPhase::Moved, p.x - 60, p.y);
  fx.touch(platform::TouchPhase::Ended, p.x - 60, p.y);
  EXPECT_EQ(chosen.size(), 1u) << "a move of 11 units scrolls and selects nothing";
  EXPECT_LT(bar().bar()->contentPosition().x, 0) << "the strip moved with the finger";
  EXPECT_EQ(buttons[2]->circle->strokeWidth, 0);
}

TEST_F(BarTest, ColouringTheLastCellOfAColourShowsItsTickAndEndsItsTouches) {
  make({{"#ff0000ff", 1}, {"#00ff00ff", 2}});
  auto& buttons = bar().buttons();
  bar().reduceColor({0, 1, 0, 1});
  EXPECT_EQ(buttons[1]->remaining, 1);
  EXPECT_FALSE(buttons[1]->isDisabled);
  // Red had a count of 1, so matching without alpha would have finished it here.
  bar().reduceColor({1, 0, 0, 0.5f});
  EXPECT_EQ(buttons[0]->remaining, 1) << "all four components must match";

  bar().reduceColor({1, 0, 0, 1});
  ASSERT_TRUE(buttons[0]->isDisabled);
  ASSERT_TRUE(buttons[0]->completeIcon);
  EXPECT_EQ(buttons[0]->completeIcon->file, ButtonBar::kTickImage);
  EXPECT_EQ(buttons[0]->label->alpha, 0);
  float s = bar().buttonSize();
  EXPECT_NEAR(std::max(buttons[0]->completeIcon->width(), buttons[0]->completeIcon->height()), 0.9f * s, 0.01);
  // The button is already finished. A second tick would raise its children to four.
  bar().reduceColor({1, 0, 0, 1});
  EXPECT_EQ(buttons[0]->numChildren(), 3u) << "finished once: one tick";
  press(*buttons[0]);
  EXPECT_TRUE(chosen.empty()) << "a finished button ignores touches";
}

TEST_F(BarTest, ANewBarReplacesTheOldOneAndRemovingItLeavesNothingOnTheStage) {
  make({{"#ff0000ff", 1}, {"#00ff00ff", 1}});
  // The strip and a button are kept from before the second build, so their state can be read
  // afterwards.
  auto first = bar().bar();
  auto oldButton = bar().buttons()[0];
  make({{"#ff0000ff", 1}});
  EXPECT_TRUE(first->isRemoved());
  ASSERT_EQ(bar().buttons().size(), 1u);
  // The old button was red with one cell left too, so it would be finished here if it were still
  // listed.
  bar().reduceColor({1, 0, 0, 1});
  EXPECT_FALSE(oldButton->isDisabled) << "the earlier bar's buttons are forgotten";
  bar().removeColorBar();
  EXPECT_TRUE(bar().buttons().empty());
  for (auto& child : fx.stage().children()) EXPECT_NE(child->name, "colorBar");
}
