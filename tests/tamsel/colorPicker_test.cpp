/*
 * Drives the colour picker with simulated touches and checks its markers, its chosen colour and
 * what its listener receives. The fixture's open() collects the listener's answers in `answers`
 * and advances the clock by 600, so that the opening slide is over before positions are measured.
 * Positions are fractions of the square's side b, with the group's origin at the square's centre,
 * so the checks do not depend on the screen size. The listener is called at closing, so an empty
 * `answers` means that the picker has not closed yet.
 */
#include "tamsel/colorPicker.hpp"

#include <gtest/gtest.h>

#include "tamsel/ui/ui_fixture.hpp"

using platform::Color;
using tamsel::ColorPicker;

namespace {

struct PickerTest : ::testing::Test {
  ui_testing::UiFixture fx;
  std::vector<std::array<float, 4>> answers;
  ColorPicker& picker() { return fx.f.run().use<ColorPicker>(); }
  float b() { return picker().unit(); }
  // Dereferences the view unchecked, so it needs an open picker. Tests that look at the objects
  // after closing copy the pointers first.
  const ColorPicker::View& v() { return *picker().view(); }
  // Components left out are passed on as empty optionals, so the picker's own default applies to
  // them.
  void open(std::optional<float> r = {}, std::optional<float> g = {}, std::optional<float> bl = {},
            std::optional<float> a = {}) {
    picker().show([this](float r, float g, float b, float a) { answers.push_back({r, g, b, a}); }, r, g, bl, a);
    fx.rt().advance(600);
  }
  // A point of the picker's group in content units.
  platform::Point at(float lx, float ly) { return v().group->localToContent(lx, ly); }
  // With `lift` false the finger stays down and the colour can be read in mid-drag. The lift is at
  // the last moved point, so it adds no movement.
  void drag(platform::Point from, platform::Point to, bool lift = true) {
    fx.touch(platform::TouchPhase::Began, from.x, from.y);
    fx.touch(platform::TouchPhase::Moved, to.x, to.y);
    if (lift) fx.touch(platform::TouchPhase::Ended, to.x, to.y);
  }
  void tapBackdrop() {
    auto& g = fx.globals();
    // A point 3 units in from the screen's top left corner, which is outside the panel.
    fx.touch(platform::TouchPhase::Began, g.leftSide + 3, g.topSide + 3);
    fx.touch(platform::TouchPhase::Ended, g.leftSide + 3, g.topSide + 3);
  }
};

void expectNear(const Color& c, float r, float g, float b, const char* what) {
  EXPECT_NEAR(c.r, r, 1e-4) << what;
  EXPECT_NEAR(c.g, g, 1e-4) << what;
  EXPECT_NEAR(c.b, b, 1e-4) << what;
}

}  // namespace

TEST_F(PickerTest, MarkersArePlacedFromTheStartingColour) {
  // squareX is the saturation and squareY is 1 - value, so dark yellow with value 0.5 sits halfway
  // down. The hue bar runs backwards from red at its top: azure, at 210 degrees, is 1 - 210 / 360
  // = 2.5 / 6 down and yellow, at 60 degrees, 5 / 6 down. White and black have no hue and fall
  // back to red.
  struct Case {
    const char* what;
    std::optional<float> r, g, bl;
    float squareX, squareY, hueP;  // marker positions as fractions of b from the square's top-left
    Color hue;
  } cases[] = {
      {"opaque red by default", {}, {}, {}, 1, 0, 0, {1, 0, 0, 1}},
      {"white", 1, 1, 1, 0, 0, 0, {1, 0, 0, 1}},
      {"black", 0, 0, 0, 0, 1, 0, {1, 0, 0, 1}},
      {"azure", 0, 0.5f, 1, 1, 0, 2.5f / 6, {0, 0.5f, 1, 1}},
      {"dark yellow", 0.5f, 0.5f, 0, 1, 0.5f, 5.0f / 6, {1, 1, 0, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.r, c.g, c.bl);
    // m is the margin that holds the bar markers inside their bars: red has hueP 0, and its marker
    // stands at -half + m instead of on the end.
    float half = b() / 2, m = 0.03f * b() / 2;
    EXPECT_NEAR(v().squareMarker->x, -half + c.squareX * b(), 1e-3);
    EXPECT_NEAR(v().squareMarker->y, -half + c.squareY * b(), 1e-3);
    EXPECT_NEAR(v().hueMarker->y, std::clamp(-half + c.hueP * b(), -half + m, half - m), 1e-3);
    EXPECT_NEAR(v().opacityMarker->x, half - m, 1e-3) << "opaque: at the right end, held inside";
    expectNear(picker().hue(), c.hue.r, c.hue.g, c.hue.b, "hue");
    picker().close();
    ASSERT_FALSE(answers.empty());
    // Compared exactly: opening and closing without a touch must not add rounding to the colour.
    EXPECT_EQ(answers.back()[0], c.r.value_or(1)) << "closing at once answers the starting colour";
    EXPECT_EQ(answers.back()[2], c.bl.value_or(0));
    EXPECT_EQ(answers.back()[3], 1);
    // Lets the closing slide end before the next case opens the picker.
    fx.rt().advance(600);
  }
}

TEST_F(PickerTest, TheListenerHasTheColourAtTheTapWhileThePanelStillSlidesAway) {
  auto& g = fx.globals();
  open(0, 0.5f, 1, 0.25f);
  EXPECT_NEAR(v().group->y, g.centerY - 0.075f * b(), 0.01);
  auto group = v().group;
  auto backdrop = v().backdrop;
  EXPECT_EQ(backdrop->parent(), &fx.stage());
  tapBackdrop();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FLOAT_EQ(answers[0][1], 0.5f);
  EXPECT_FLOAT_EQ(answers[0][3], 0.25f);
  EXPECT_FALSE(group->isRemoved()) << "still sliding";
  // At 250 the panel is still on its way down; 300 later, at 550, it and the backdrop must be
  // gone.
  fx.rt().advance(250);
  EXPECT_GT(group->y, g.centerY);
  fx.rt().advance(300);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(backdrop->isRemoved());
  // The end of the slide must not answer a second time.
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PickerTest, TheSquareSetsSaturationAndValueAndKeepsItsMarkerOnItsEdge) {
  open();
  float half = b() / 2;
  // Down a quarter from the top, three quarters across: s = 0.75, v = 0.75 on red.
  drag(at(0, 0), at(0.25f * b(), -0.25f * b()), false);
  auto c = picker().chosen();
  EXPECT_NEAR(c[0], 0.75f, 1e-3);
  EXPECT_NEAR(c[1], 0.25f * 0.75f, 1e-3) << "grey = (1 - s) v";
  // The end point is far outside the square, but the touch began in it and still steers it.
  // Saturation is held at 1 and value at 0.
  drag(at(0.25f * b(), -0.25f * b()), at(3 * b(), 3 * b()));
  EXPECT_NEAR(v().squareMarker->x, half, 1e-3) << "the marker stays on the square's edge";
  EXPECT_NEAR(v().squareMarker->y, half, 1e-3);
  EXPECT_NEAR(picker().chosen()[0], 0, 1e-4) << "value 0: black";

  auto panelPoint = at(-0.7f * b(), 0.45f * b());  // on the panel, outside every control
  drag(panelPoint, at(0, 0));
  EXPECT_NEAR(v().squareMarker->x, half, 1e-3) << "a touch that began elsewhere changes nothing";
  EXPECT_TRUE(answers.empty()) << "taps inside the panel are swallowed";
}

TEST_F(PickerTest, OpacityOnlyChangesAAndALiftedHueTouchOnlyMovesItsMarker) {
  open(0, 0, 1);
  // The opacity bar lies 0.65 b below the centre. Its middle, x = 0, gives an opacity of 0.5.
  drag(at(0.4f * b(), 0.65f * b()), at(0, 0.65f * b()));
  auto c = picker().chosen();
  EXPECT_NEAR(c[3], 0.5f, 1e-3);
  EXPECT_NEAR(c[2], 1, 1e-4);
  EXPECT_NEAR(v().preview->fill.color.a, 0.5f, 1e-3);
  EXPECT_NEAR(v().opacityMarker->x, 0, 1e-3);

  // On the hue bar: to the top of the green segment (4 / 6 down), then lifted lower down.
  float top = -b() / 2;
  auto down = at(0.65f * b(), top + 0.2f * b()), green = at(0.65f * b(), top + 4 * b() / 6),
       lift = at(0.65f * b(), top + 0.9f * b());
  fx.touch(platform::TouchPhase::Began, down.x, down.y);
  fx.touch(platform::TouchPhase::Moved, green.x, green.y);
  expectNear(picker().hue(), 0, 1, 0, "green");
  auto colour = picker().chosen();
  // The lift is at another point than the last move, so the marker ends 0.9 down while the hue
  // stays that of 4 / 6.
  fx.touch(platform::TouchPhase::Ended, lift.x, lift.y);
  EXPECT_NEAR(v().hueMarker->y, top + 0.9f * b(), 1e-3);
  expectNear(picker().hue(), 0, 1, 0, "the lift keeps the hue");
  EXPECT_EQ(picker().chosen(), colour);
}

TEST_F(PickerTest, ASecondShowClosesTheFirstAndTheFirstRemovalTakesOnlyItsOwnObjects) {
  open(1, 0, 0);
  auto firstGroup = v().group;
  // Calls show() directly because open() would advance the clock, and the first answer must arrive
  // without that.
  picker().show([this](float r, float g, float b, float a) { answers.push_back({r, g, b, a}); }, 0, 1, 0);
  ASSERT_EQ(answers.size(), 1u) << "the first picker answered as a tap on its backdrop would";
  EXPECT_EQ(answers[0][0], 1);
  auto secondGroup = v().group;
  ASSERT_NE(firstGroup, secondGroup);
  // Long enough for the first picker's slide out and the second one's slide in.
  fx.rt().advance(600);
  EXPECT_TRUE(firstGroup->isRemoved());
  EXPECT_FALSE(secondGroup->isRemoved());
  EXPECT_TRUE(picker().isOpen());
  tapBackdrop();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1][1], 1);
}
