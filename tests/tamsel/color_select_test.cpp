// The swatch overlay, the recent-colour panel and the palette's shade order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engines/pixel_paint/paint_fixture.hpp"
#include "tamsel/color_select_overlay.hpp"
#include "tamsel/color_select_panel.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/material_palette.hpp"

using paint_testing::PaintRun;
using tamsel::ColorList;
using tamsel::ColorSelectOverlay;
using tamsel::ColorSelectPanel;

namespace {

std::string colorOf(const platform::GroupPtr& swatch) { return swatch->fields.value("color", ""); }

// An empty optional stands for an empty slot, so one comparison covers both the order and the
// gaps.
std::vector<std::optional<std::string>> slotColors(ColorSelectPanel& panel) {
  std::vector<std::optional<std::string>> out;
  for (auto& s : panel.slots()) out.push_back(s->color);
  return out;
}

// Returns a shared pointer because the panel and its host work on the same vector.
ColorList list(std::vector<std::string> colors) { return std::make_shared<std::vector<std::string>>(std::move(colors)); }

}  // namespace

TEST(ShadeOrder, NumbersByValueThenLetterKeysByTheirNumberThenText) {
  std::vector<std::string> keys{"A700", "900", "A100", "50", "A30", "150", "200", "accent", "A200", "100"};
  // std::sort needs a strict weak ordering; with a rule that runs in a circle its behaviour is
  // undefined. Plain text order would fail here too, as it puts "100" before "50".
  std::sort(keys.begin(), keys.end(), tamsel::shadeKeyLess);
  EXPECT_EQ(keys, (std::vector<std::string>{"50", "100", "150", "200", "900", "A30", "A100", "A200", "A700", "accent"}));
  // The pairwise rule would make "150" < "A30" < "200" < "150"; this order has no cycle.
  EXPECT_TRUE(tamsel::shadeKeyLess("150", "A30"));
  EXPECT_TRUE(tamsel::shadeKeyLess("A30", "accent"));
  EXPECT_FALSE(tamsel::shadeKeyLess("A30", "200"));
}

TEST(Overlay, SectionsStartOnNewRowsSevenSwatchesARow) {
  PaintRun r;
  auto& overlay = r.run().use<ColorSelectOverlay>();
  // Eight colours, one more than a row holds, so that the last one wraps to a second row.
  std::vector<std::string> used{"#111111", "#222222", "#333333", "#444444", "#555555", "#666666", "#777777", "#888888"};
  auto group = overlay.newOverlay([](const std::string&) {}, used);
  ASSERT_EQ(group->parent(), &r.stage());
  auto& g = r.globals();
  float c = overlay.swatchSize(), step = c + 5;
  EXPECT_NEAR(c, (0.8f * g.w - 40) / 7, 1e-4);
  // Centre of the first swatch: the overlay takes 0.8 of the width, which leaves 0.1 on either
  // side, and the content starts 10 down.
  float x0 = (g.w - 0.8f * g.w) / 2 + c / 2, y0 = 10 + c / 2;
  auto& s = overlay.swatches();
  ASSERT_GE(s.size(), 11u);
  // Rows are step + 1 apart and a new section adds 10 more. The used colours fill rows 0 and 1
  // (indices 0 to 7), the fixed section takes row 2 with an extra 10 (8 to 10), and the palette
  // starts on row 3 with an extra 20 (11).
  struct Case {
    size_t index;
    std::string color;
    float x, y;
  } cases[] = {
      {0, "#111111", x0, y0},
      {6, "#777777", x0 + 6 * step, y0},
      {7, "#888888", x0, y0 + step + 1},
      {8, "#000000", x0, y0 + 2 * (step + 1) + 10},
      {10, "random", x0 + 2 * step, y0 + 2 * (step + 1) + 10},
      {11, overlay.palette()[0].colors[0], x0, y0 + 3 * (step + 1) + 20},
  };
  for (auto& k : cases) {
    EXPECT_EQ(colorOf(s[k.index]), k.color) << k.index;
    EXPECT_NEAR(s[k.index]->x, k.x, 1e-3) << k.index;
    EXPECT_NEAR(s[k.index]->y, k.y, 1e-3) << k.index;
  }
  size_t shades = 0;
  for (auto& f : overlay.palette()) shades += f.colors.size();
  // Eight used colours, the three of the fixed section and the shades of all palette families.
  EXPECT_EQ(s.size(), 8 + 3 + shades);
  EXPECT_GE(overlay.palette().size(), 10u);
}

TEST(Overlay, ATapChoosesAVerticalDragScrollsAndTheCloseButtonChoosesNothing) {
  PaintRun r;
  auto& overlay = r.run().use<ColorSelectOverlay>();
  std::vector<std::string> chosen;
  auto group = overlay.newOverlay([&](const std::string& c) { chosen.push_back(c); });
  // Without used colours the fixed section comes first, so white moves from index 9 to index 1.
  auto white = overlay.swatches()[1];
  auto at = white->localToContent(0, 0);
  r.tap(at.x, at.y);
  // The overlay stays up after a choice, which is why the same swatch can be touched again below.
  EXPECT_EQ(chosen, std::vector<std::string>{"#ffffff"});

  r.touch(platform::TouchPhase::Began, at.x, at.y);
  r.touch(platform::TouchPhase::Moved, at.x + 30, at.y);
  EXPECT_EQ(overlay.scrollView()->contentPosition().y, 0) << "a sideways drag does not scroll";
  r.touch(platform::TouchPhase::Ended, at.x + 30, at.y);
  // A sideways move of 30 still counts as a tap on the swatch.
  EXPECT_EQ(chosen.size(), 2u);

  r.touch(platform::TouchPhase::Began, at.x, at.y + 100);
  // 11 units up, just past the limit of 10, so the gesture turns into a scroll; the next move
  // carries the content further.
  r.touch(platform::TouchPhase::Moved, at.x, at.y + 89);
  r.touch(platform::TouchPhase::Moved, at.x, at.y + 40);
  r.touch(platform::TouchPhase::Ended, at.x, at.y + 40);
  EXPECT_LT(overlay.scrollView()->contentPosition().y, 0);
  EXPECT_EQ(chosen.size(), 2u) << "a vertical drag of more than 10 units chooses nothing";

  auto& g = r.globals();
  r.tap(g.rightSide - g.h / 14.4f - 10, g.topSide + g.h / 14.4f + 10);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_EQ(chosen.size(), 2u);
}

TEST(Panel, SlotsShowTheUsedColoursLatestFirstThenTheFixedOnes) {
  PaintRun r;
  auto& panel = r.run().use<ColorSelectPanel>();
  // A null list from the host counts as no used colours, and the fixed ones fill the slots.
  panel.newPanel(30, 20, 400, [] { return ColorList(); });
  const auto& fixed = ColorSelectPanel::fixedColors();
  EXPECT_EQ(slotColors(panel), std::vector<std::optional<std::string>>(fixed.begin(), fixed.end()));
  EXPECT_EQ(panel.selectedColor(), "#f44336");
  auto& first = *panel.slots()[0];
  // The selected slot stands out by its scale of 1.2 and its tinted outline.
  EXPECT_FLOAT_EQ(first.xScale, 1.2f);
  EXPECT_EQ(first.outlineObject->tint, *platform::parseColor("#a5d6a7"));
  EXPECT_NEAR(first.x, 20 + 40, 1e-4);
  EXPECT_NEAR(panel.slots()[1]->x, 20 + 80, 1e-4);

  // Builds the panel anew on the same object, so the reference `panel` stays valid. The last entry
  // of the host's list lands in the first slot.
  r.run().use<ColorSelectPanel>().newPanel(30, 20, 400, [] { return list({"#aa0000", "#00bb00", "#0000cc"}); });
  std::vector<std::optional<std::string>> want{"#0000cc", "#00bb00", "#aa0000"};
  // Three used colours leave room for five fixed ones in the eight slots.
  want.insert(want.end(), fixed.begin(), fixed.begin() + 5);
  EXPECT_EQ(slotColors(panel), want);
  EXPECT_EQ(panel.selectedColor(), "#0000cc");
  EXPECT_EQ(panel.lastSelectedColors().size(), 8u);

  // want[4] is the second fixed colour. Choosing it moves it to the front and shifts the four
  // before it by one; it is not listed twice.
  panel.selectColor(*want[4]);
  std::vector<std::optional<std::string>> moved{want[4], want[0], want[1], want[2], want[3], want[5], want[6], want[7]};
  EXPECT_EQ(slotColors(panel), moved);
  EXPECT_EQ(panel.slots()[0]->colorObject->tint, *platform::parseColor(*want[4]));
}

TEST(Panel, FifteenChoicesKeepFourteenAndAnEmptySlotChoosesNothing) {
  PaintRun r;
  auto& panel = r.run().use<ColorSelectPanel>();
  // The used colour and the first seven fixed ones would fill eight slots, but "#4caf50" is among
  // both and is listed once, which leaves seven. The panel goes on the stage because this test
  // taps it.
  r.stage().insert(panel.newPanel(30, 20, 400, [] { return list({"#4caf50"}); }));  // also a fixed colour
  EXPECT_EQ(panel.lastSelectedColors().size(), 7u) << "one shorter than the slots";
  // Moving a listed colour to the front keeps the length at seven, so the last slot stays empty.
  panel.selectColor("#e91e63");  // a colour already in the list
  auto& last = *panel.slots()[7];
  EXPECT_FALSE(last.color);
  EXPECT_EQ(last.colorObject->tint, (platform::Color{1, 1, 1, 1}));
  auto at = last.localToContent(0, 0);
  r.tap(at.x, at.y);
  EXPECT_FALSE(panel.selectedColor()) << "the empty slot leaves the selection empty";
  // With nothing selected the panel falls back to a random palette colour.
  auto c = panel.getSelectedColor();
  std::set<std::string> palette;
  char text[8];
  for (auto& f : r.run().use<ColorSelectOverlay>().palette())
    for (auto& color : f.colors) palette.insert(color);
  // Rounding to the nearest byte undoes the division by 255, so the text can be looked up among
  // the palette's strings.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)),
                int(std::lround(c[2] * 255)));
  EXPECT_TRUE(palette.count(text)) << text << " is a palette colour";

  // The list keeps the 14 latest choices: of the numbers 0 to 14 the first one drops out, together
  // with the colours that were there before.
  for (int i = 0; i < 15; ++i) {
    std::snprintf(text, sizeof text, "#0000%02x", i);
    panel.selectColor(std::string(text));
  }
  ASSERT_EQ(panel.lastSelectedColors().size(), 14u);
  EXPECT_EQ(panel.lastSelectedColors().front(), "#00000e");
  EXPECT_EQ(panel.lastSelectedColors().back(), "#000001");
}

TEST(Panel, RandomFromTheOverlayDrawsAnewAndUsedColoursFollowTheHostsList) {
  PaintRun r;
  auto& panel = r.run().use<ColorSelectPanel>();
  ColorList hostList = list({"#abcdef"});
  // The lambda hands out the same shared vector at each call, so what the panel adds shows up in
  // hostList.
  r.stage().insert(panel.newPanel(30, 20, 400, [&] { return hostList; }));
  panel.addUsedColor("#000001");
  EXPECT_EQ(*hostList, std::vector<std::string>{"#abcdef"}) << "nothing is recorded before the paint button";

  r.tap(20, 400);  // the paint button
  auto& overlay = r.run().use<ColorSelectOverlay>();
  ASSERT_EQ(colorOf(overlay.swatches()[0]), "#abcdef") << "the overlay lists the used colours first";
  // One used colour comes before black, white and "random", so "random" has index 3.
  auto random = overlay.swatches()[3];
  ASSERT_EQ(colorOf(random), "random");
  auto at = random->localToContent(0, 0);
  r.tap(at.x, at.y);
  EXPECT_TRUE(overlay.swatches()[0]->isRemoved()) << "the overlay goes before the choice";
  EXPECT_EQ(panel.selectedColor(), "random");
  EXPECT_TRUE(panel.slots()[0]->randomObject->isVisible);
  EXPECT_FALSE(panel.slots()[0]->colorObject->isVisible);
  std::set<std::array<float, 4>> draws;
  // The set swallows repeated draws, so a size above 1 needs just two different colours among the
  // ten calls.
  for (int i = 0; i < 10; ++i) draws.insert(panel.getSelectedColor());
  EXPECT_GT(draws.size(), 1u) << "each call draws anew";

  panel.addUsedColor("#000001");
  EXPECT_EQ(*hostList, (std::vector<std::string>{"#000001", "#abcdef"})) << "the host's own list changes";
  // reset() cuts the tie to the host's list: the next used colour goes to a list of the panel's
  // own, and the host's stays at two entries.
  panel.reset();
  panel.addUsedColor("#000002");
  EXPECT_EQ(hostList->size(), 2u);
  EXPECT_EQ(*panel.usedColors(), std::vector<std::string>{"#000002"});
  EXPECT_TRUE(panel.lastSelectedColors().empty());
  EXPECT_FALSE(panel.selectedColor());
}

TEST(Panel, WithoutAPaletteARandomColourIsOpaqueWhiteAndLogged) {
  PaintRun r(paint_testing::Overrides{{"tamsel/material-colors.json", std::nullopt}});
  auto& panel = r.run().use<ColorSelectPanel>();
  // Works without newPanel(): a colour can be selected before any slots exist.
  panel.selectColor("random");
  EXPECT_EQ(panel.getSelectedColor(), (std::array<float, 4>{1, 1, 1, 1}));
  // Two messages are expected, one about the missing palette file and one about the failed draw.
  EXPECT_TRUE(testing_support::printed(r.rt(), "No palette colour to draw a random colour from"));
  EXPECT_TRUE(testing_support::printed(r.rt(), "is missing or not an object"));
}
