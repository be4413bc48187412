/*
 * Turns a hex colour text into components between 0 and 1.
 */
#include "platform/geometry.hpp"

#include <cctype>

namespace platform {

std::optional<Color> parseColor(const std::string& hex) {
  if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
  if (hex[0] != '#') return std::nullopt;
  auto nib = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
  };
  // Alpha stays 1 when only six digits follow. "#FF8000" gives 255/255 = 1, 128/255 = about 0.5
  // and 0.
  float comp[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < hex.size(); i += 2, ++k) {
    int hi = nib(hex[i]), lo = nib(hex[i + 1]);
    // One bad digit rejects the whole text.
    if (hi < 0 || lo < 0) return std::nullopt;
    comp[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{comp[0], comp[1], comp[2], comp[3]};
}

}  // namespace platform
