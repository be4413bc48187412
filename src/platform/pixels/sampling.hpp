#pragma once
// Shared inner loops of the pixel code: bilinear sampling in fixed point and (un)premultiplying.
// Coordinates are 16.16 fixed point in texel-centre space: texel i lies at i << 16.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/pixels/bitmap.hpp"
#include "platform/pixels/blend.hpp"

namespace platform::pixels::detail {

struct Premul {
  uint32_t r = 0, g = 0, b = 0, a = 0;
};

inline uint8_t toByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

inline int32_t toFixed(float v) {
  constexpr float kLimit = 1.0e9f;  // keeps far-away samples clamped instead of overflowing
  return static_cast<int32_t>(std::clamp(v, -kLimit / 65536.0f, kLimit / 65536.0f) * 65536.0f);
}

// Writes a premultiplied colour as a straight pixel.
inline void storeStraight(uint8_t* dst, const Premul& p) {
  if (p.a == 0) {
    dst[0] = dst[1] = dst[2] = dst[3] = 0;
    return;
  }
  const uint32_t half = p.a / 2;
  dst[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (p.r * 255 + half) / p.a));
  dst[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (p.g * 255 + half) / p.a));
  dst[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (p.b * 255 + half) / p.a));
  dst[3] = static_cast<uint8_t>(p.a);
}

// The four texels around a fixed-point position, clamped to the picture's edge, and the
// weights (0 to 256) of the right and lower pair.
struct Footprint {
  const uint8_t *p00, *p10, *p01, *p11;
  uint32_t wx, wy;
};

inline Footprint footprint(const Bitmap& bm, int32_t fx, int32_t fy) {
  const int w = bm.width(), h = bm.height();
  int x0 = fx >> 16, y0 = fy >> 16;
  uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 255, wy = (static_cast<uint32_t>(fy) >> 8) & 255;
  int x1 = x0 + 1, y1 = y0 + 1;
  if (x0 < 0) { x0 = x1 = 0; wx = 0; }
  else if (x1 >= w) { x0 = x1 = w - 1; wx = 0; }
  if (y0 < 0) { y0 = y1 = 0; wy = 0; }
  else if (y1 >= h) { y0 = y1 = h - 1; wy = 0; }
  const uint8_t* r0 = bm.row(y0);
  const uint8_t* r1 = bm.row(y1);
  return {r0 + 4 * x0, r0 + 4 * x1, r1 + 4 * x0, r1 + 4 * x1, wx, wy};
}

// Bilinear sample, premultiplied. `bm` must not be empty.
inline Premul samplePremul(const Bitmap& bm, int32_t fx, int32_t fy) {
  const Footprint f = footprint(bm, fx, fy);
  const uint32_t w00 = (256 - f.wx) * (256 - f.wy), w10 = f.wx * (256 - f.wy);
  const uint32_t w01 = (256 - f.wx) * f.wy, w11 = f.wx * f.wy;
  const uint32_t a00 = f.p00[3], a10 = f.p10[3], a01 = f.p01[3], a11 = f.p11[3];
  Premul out;
  out.a = (a00 * w00 + a10 * w10 + a01 * w01 + a11 * w11 + 32768) >> 16;
  auto channel = [&](int c) {
    return (mul255(f.p00[c], a00) * w00 + mul255(f.p10[c], a10) * w10 +
            mul255(f.p01[c], a01) * w01 + mul255(f.p11[c], a11) * w11 + 32768) >> 16;
  };
  out.r = std::min(channel(0), out.a);
  out.g = std::min(channel(1), out.a);
  out.b = std::min(channel(2), out.a);
  return out;
}

// Bilinear sample written straight to `dst`; opaque neighbourhoods skip the premultiplying.
inline void sampleStraight(const Bitmap& bm, int32_t fx, int32_t fy, uint8_t* dst) {
  const Footprint f = footprint(bm, fx, fy);
  if ((f.p00[3] & f.p10[3] & f.p01[3] & f.p11[3]) == 255) {
    const uint32_t w00 = (256 - f.wx) * (256 - f.wy), w10 = f.wx * (256 - f.wy);
    const uint32_t w01 = (256 - f.wx) * f.wy, w11 = f.wx * f.wy;
    for (int c = 0; c < 3; ++c) {
      dst[c] = static_cast<uint8_t>(
          (f.p00[c] * w00 + f.p10[c] * w10 + f.p01[c] * w01 + f.p11[c] * w11 + 32768) >> 16);
    }
    dst[3] = 255;
    return;
  }
  storeStraight(dst, samplePremul(bm, fx, fy));
}

inline void copyPixel(uint8_t* dst, const uint8_t* src) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
  dst[3] = src[3];
}

}  // namespace platform::pixels::detail
