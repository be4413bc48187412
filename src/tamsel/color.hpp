#pragma once
// tamsel.color: grey conversions and lightening of colour values (components 0 to 1), and the
// colour values of the game's colour texts.
#include <array>
#include <optional>
#include <string>

#include "platform/geometry.hpp"

namespace tamsel::color {

// A grey answered as red, green and blue (the three equal).
using Rgb = std::array<float, 3>;

// (r + g + b) / 3.
Rgb toGrayScaleUsingAverage(float r, float g, float b);
// 0.21 r + 0.72 g + 0.07 b.
Rgb toGrayScaleUsingLuminosity(float r, float g, float b);
// (max + min) / 2 of the three.
Rgb toGrayScaleUsingLightness(float r, float g, float b);
// Each of the first three components c moved towards white: c + amount (1 - c). Alpha is dropped.
Rgb lightenColor(const platform::Color& color, float amount);

// The colour value of "#RRGGBB" (opaque) or "#RRGGBBAA"; no value for any other text.
inline std::optional<platform::Color> fromText(const std::string& text) { return platform::parseColor(text); }

}  // namespace tamsel::color
