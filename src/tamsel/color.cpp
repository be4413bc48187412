/*
 * Reduces a colour to grey by three different weightings or moves it towards white; inputs and
 * results are not clamped.
 */
#include "tamsel/color.hpp"

#include <algorithm>

namespace tamsel::color {

namespace {
Rgb grey(float v) { return {v, v, v}; }
}  // namespace

Rgb toGrayScaleUsingAverage(float r, float g, float b) { return grey((r + g + b) / 3); }

// The weights add up to 1, so white stays 1.
Rgb toGrayScaleUsingLuminosity(float r, float g, float b) { return grey(0.21f * r + 0.72f * g + 0.07f * b); }

Rgb toGrayScaleUsingLightness(float r, float g, float b) {
  return grey((std::max({r, g, b}) + std::min({r, g, b})) / 2);
}

Rgb lightenColor(const platform::Color& c, float amount) {
  // With amount 0.5, a component of 0.2 becomes 0.6.
  auto lift = [amount](float v) { return v + amount * (1 - v); };
  return {lift(c.r), lift(c.g), lift(c.b)};
}

}  // namespace tamsel::color
