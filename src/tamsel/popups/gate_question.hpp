#pragma once
// The question both forms of the parental gate ask: the sum of two small numbers, answered on
// ten number keys, with the text sizes of the equation and the key labels.
#include <random>
#include <string>

#include "tamsel/fonts/fonts.hpp"

namespace tamsel::popups::gate {

struct Equation {
  std::string text;      // "a + b"
  std::string solution;  // the sum, as text
};

// a from 1 to 5 and b from 1 to 4, uniform and independent: the sum lies between 2 and 9.
Equation createEquation(std::mt19937& random);
// Whether a layer is one of the keys "1" to "10".
bool isKeyName(const std::string& layer);
// Font sizes (whole units) from the layer's own frame size, before the layout is scaled: the
// equation fits "10 + 10" in 60 % of it, a key label "111" in 40 %.
int equationFontSize(const fonts::Fonts& fonts, float frameWidth, float frameHeight);
int keyFontSize(const fonts::Fonts& fonts, float frameWidth, float frameHeight);

}  // namespace tamsel::popups::gate
