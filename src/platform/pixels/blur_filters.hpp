#pragma once
// Blurs: separable convolutions on premultiplied colour (so transparent pixels bleed no dark
// fringe), edges extended. Pure functions; the output has the input's size.
#include "platform/pixels/bitmap.hpp"

namespace platform::pixels {

// A fixed soft blur: a 9-pixel box run twice on each axis (a 17-pixel tent).
Bitmap blur(const Bitmap& in);

// Gaussian blur with a kernel `sizeX` pixels wide and `sizeY` high (made odd, clamped to
// 1..255; 1 leaves that axis alone) and standard deviations in pixels (0 or less: a quarter of
// the size).
Bitmap gaussianBlur(const Bitmap& in, int sizeX, float sigmaX, int sizeY, float sigmaY);

}  // namespace platform::pixels
