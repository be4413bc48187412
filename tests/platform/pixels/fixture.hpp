#pragma once
// Small pictures the pixel tests build in code.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/pixels/bitmap.hpp"

namespace pixels_test {

using platform::pixels::Bitmap;
using platform::pixels::Rgba;

// Opaque, every pixel different: red grows to the right, green downwards, blue falls.
inline Bitmap colourRamp(int w = 16, int h = 12) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      b.setPixel(x, y, {static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
                        static_cast<uint8_t>(255 - x * 127 / (w - 1)), 255});
    }
  }
  return b;
}

// Left half black, right half white, opaque.
inline Bitmap edge(int w = 16, int h = 8) {
  Bitmap b(w, h, {0, 0, 0, 255});
  for (int y = 0; y < h; ++y) {
    for (int x = w / 2; x < w; ++x) b.setPixel(x, y, {255, 255, 255, 255});
  }
  return b;
}

inline int channelDistance(Rgba a, Rgba b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pixels-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace pixels_test
