/*
 * Checks the grey conversions and lightenColor against values worked out by hand, component by
 * component, in one table.
 */
#include "tamsel/color.hpp"

#include <gtest/gtest.h>

using namespace tamsel::color;

TEST(ColorTest, GreyConversionsAndLightening) {
  // Lightening moves a component the given part of the way to 1: 0.5 by a half gives 0.5 + 0.5 *
  // 0.5 = 0.75. The fourth input, the opacity, does not appear in the result.
  struct Case {
    const char* what;
    Rgb got, want;
  } cases[] = {
      {"luminosity of white", toGrayScaleUsingLuminosity(1, 1, 1), {1, 1, 1}},
      {"luminosity weights", toGrayScaleUsingLuminosity(1, 0, 0), {0.21f, 0.21f, 0.21f}},
      {"luminosity green", toGrayScaleUsingLuminosity(0, 1, 0), {0.72f, 0.72f, 0.72f}},
      {"lightness", toGrayScaleUsingLightness(1, 0.5f, 0), {0.5f, 0.5f, 0.5f}},
      {"average", toGrayScaleUsingAverage(0.3f, 0.6f, 0.9f), {0.6f, 0.6f, 0.6f}},
      {"lighten by half", lightenColor({0.5f, 0, 1, 0.2f}, 0.5f), {0.75f, 0.5f, 1}},
      {"lighten by 0", lightenColor({0.2f, 0.4f, 0.6f, 1}, 0), {0.2f, 0.4f, 0.6f}},
      {"lighten by 1", lightenColor({0.2f, 0.4f, 0.6f, 1}, 1), {1, 1, 1}},
  };
  for (auto& c : cases)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.got[i], c.want[i], 1e-6) << c.what << " component " << i;
}
