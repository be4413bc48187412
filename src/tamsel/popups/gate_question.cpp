/*
 * Makes a small addition as text with its answer, recognises the number-key layers, and sizes both
 * kinds of text by fitting a sample string into part of a frame.
 */
#include "tamsel/popups/gate_question.hpp"

namespace tamsel::popups::gate {

Equation createEquation(std::mt19937& random) {
  int a = std::uniform_int_distribution<int>(1, 5)(random);
  int b = std::uniform_int_distribution<int>(1, 4)(random);
  return {std::to_string(a) + " + " + std::to_string(b), std::to_string(a + b)};
}

bool isKeyName(const std::string& layer) {
  // The whole text must match: "7" is a key, "07" and "11" are not.
  for (int key = 1; key <= 10; ++key)
    if (layer == std::to_string(key)) return true;
  return false;
}

int equationFontSize(const fonts::Fonts& fonts, float frameWidth, float frameHeight) {
  return fonts.getOptimalSize(fonts.defaultFont, "10 + 10", frameWidth * 0.6f, frameHeight * 0.6f);
}

int keyFontSize(const fonts::Fonts& fonts, float frameWidth, float frameHeight) {
  return fonts.getOptimalSize(fonts.defaultFont, "111", frameWidth * 0.4f, frameHeight * 0.4f);
}

}  // namespace tamsel::popups::gate
