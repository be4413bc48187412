/*
 * Makes recoloured, faded or gradient-filled pictures from straight-alpha RGBA bytes. The effects
 * that need only the pixel itself run a small function through perPixel(), emboss() first builds a
 * luminance plane because it compares neighbours, and the wipe and gradients work from the pixel's
 * position. Coefficients, lookup tables and colour ramps are prepared before the pixel loops,
 * which then do little arithmetic. No state is kept between calls.
 */
#include "platform/pixels/colour_filters.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/cpu.hpp"
#include "platform/pixels/sampling.hpp"

namespace platform::pixels {

namespace {

// Anything non-finite counts as 0, positive infinity included; the test comes first because
// clamping does not remove a NaN.
float clampUnit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The weights add up to 256, so white gives (255 * 256 + 128) >> 8 = 255 and the result always
// fits a byte.
uint32_t luminance(const uint8_t* p) { return (77u * p[0] + 150u * p[1] + 29u * p[2] + 128u) >> 8; }

// Runs `f(dst, src)` over every pixel of a copy of `in`.
template <class F>
Bitmap perPixel(const Bitmap& in, F f) {
  Bitmap out(in.width(), in.height());
  const uint8_t* src = in.data();
  uint8_t* dst = out.data();
  // Walks the whole picture as one run of pixels, which relies on the rows in data() following
  // each other without padding.
  const size_t n = static_cast<size_t>(in.width()) * in.height();
  for (size_t i = 0; i < n; ++i, src += 4, dst += 4) f(dst, src);
  return out;
}

// Needs e0 and e1 to differ, since it divides by their distance. A quarter of the way along, the
// result is 0.0625 * 2.5 = 0.15625.
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

// A size mismatch leaves `out` untouched. Each pixel, or group of four, is read completely before
// it is written, so both views may describe the same pixels.
void grayscaleInto(const ConstView& in, const View& out) {
  if (in.empty() || out.width != in.width || out.height != in.height) return;
  for (int y = 0; y < in.height; ++y) {
    const uint8_t* s = in.row(y);
    uint8_t* d = out.row(y);
    int x = 0;
#if PELLOMAR_PIXELS_X86
    // Four pixels at a time in 32-bit lanes; the weighted sum stays below 2^16.
    const __m128i byte = _mm_set1_epi32(0xFF), half = _mm_set1_epi32(128);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i kr = _mm_set1_epi32(77), kg = _mm_set1_epi32(150), kb = _mm_set1_epi32(29);
    for (; x + 4 <= in.width; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * static_cast<size_t>(x)));
      const __m128i r = _mm_and_si128(v, byte), g = _mm_and_si128(_mm_srli_epi32(v, 8), byte);
      const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 16), byte);
      // The 16-bit operations are enough because the upper half of each lane is zero and the
      // largest sum is 255 * 256 + 128 = 65408, so nothing carries out of the lower half.
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(r, kr), _mm_mullo_epi16(g, kg)),
                                        _mm_add_epi16(_mm_mullo_epi16(b, kb), half));
      const __m128i grey = _mm_srli_epi32(sum, 8);
      const __m128i rgb = _mm_or_si128(_mm_or_si128(grey, _mm_slli_epi32(grey, 8)), _mm_slli_epi32(grey, 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * static_cast<size_t>(x)),
                       _mm_or_si128(rgb, _mm_and_si128(v, alpha)));
    }
#endif
    // Finishes the last pixels of a row that do not fill a group of four, or the whole row without
    // the vector code. Weights and rounding match, so both loops give the same grey.
    for (; x < in.width; ++x) {
      const uint8_t* p = s + 4 * static_cast<size_t>(x);
      uint8_t* q = d + 4 * static_cast<size_t>(x);
      const auto grey = static_cast<uint8_t>(luminance(p));
      const uint8_t a = p[3];
      q[0] = q[1] = q[2] = grey;
      q[3] = a;
    }
  }
}

Bitmap grayscale(const Bitmap& in) {
  Bitmap out(in.width(), in.height());
  grayscaleInto(viewOf(in), viewOf(out));
  return out;
}

Bitmap invert(const Bitmap& in) {
  return perPixel(in, [](uint8_t* d, const uint8_t* s) {
    d[0] = static_cast<uint8_t>(255 - s[0]);
    d[1] = static_cast<uint8_t>(255 - s[1]);
    d[2] = static_cast<uint8_t>(255 - s[2]);
    d[3] = s[3];
  });
}

Bitmap sepia(const Bitmap& in, float intensity) {
  const float t = clampUnit(intensity);
  static constexpr float kTone[3][3] = {
      {0.393f, 0.769f, 0.189f}, {0.349f, 0.686f, 0.168f}, {0.272f, 0.534f, 0.131f}};
  // One 16.16 coefficient per output and input channel: the identity mixed with the tone.
  std::array<std::array<int32_t, 3>, 3> k{};
  for (int o = 0; o < 3; ++o) {
    for (int i = 0; i < 3; ++i) {
      const float identity = o == i ? 1.0f : 0.0f;
      // With t = 0 the diagonal is exactly 65536 and the others 0, which returns each byte
      // unchanged. With t = 0.5 red's share of red is 0.5 + 0.5 * 0.393 = 0.6965.
      k[o][i] = static_cast<int32_t>(std::lround(((1.0f - t) * identity + t * kTone[o][i]) * 65536.0f));
    }
  }
  return perPixel(in, [&k](uint8_t* d, const uint8_t* s) {
    for (int o = 0; o < 3; ++o) {
      const int32_t v = (k[o][0] * s[0] + k[o][1] * s[1] + k[o][2] * s[2] + 32768) >> 16;
      // The red and green tone rows add up to more than 1, so bright pixels overshoot: full sepia
      // turns white's red into about 345, which is cut to 255.
      d[o] = static_cast<uint8_t>(std::clamp(v, 0, 255));
    }
    d[3] = s[3];
  });
}

Bitmap emboss(const Bitmap& in, float intensity) {
  const int w = in.width(), h = in.height();
  Bitmap out(w, h);
  if (in.empty()) return out;
  // The gain is in 256ths. Limiting the intensity to 64 keeps step * gain within 255 * 16384, well
  // inside 32 bits.
  const int32_t gain = static_cast<int32_t>(
      std::lround(std::clamp(std::isfinite(intensity) ? intensity : 0.0f, -64.0f, 64.0f) * 256.0f));
  std::vector<uint8_t> lum(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = in.row(y);
    for (int x = 0; x < w; ++x) lum[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(luminance(s + 4 * x));
  }
  for (int y = 0; y < h; ++y) {
    // Neighbours beyond an edge are replaced by the nearest row or column, so a picture of a
    // single pixel compares with itself and comes out as 128.
    const uint8_t* up = &lum[static_cast<size_t>(std::max(y - 1, 0)) * w];
    const uint8_t* down = &lum[static_cast<size_t>(std::min(y + 1, h - 1)) * w];
    const uint8_t* s = in.row(y);
    uint8_t* d = out.row(y);
    for (int x = 0; x < w; ++x) {
      const int32_t step = up[std::max(x - 1, 0)] - down[std::min(x + 1, w - 1)];
      // At intensity 1 the gain is 256, so a step of 40 gives 168, while a step of -200 gives -72
      // and is cut to 0.
      const auto v = static_cast<uint8_t>(std::clamp(128 + ((step * gain) >> 8), 0, 255));
      d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = v;
      d[4 * x + 3] = s[4 * x + 3];
    }
  }
  return out;
}

Bitmap tint(const Bitmap& in, float r, float g, float b, float a) {
  const Rgba c = rgbaFromUnit(r, g, b, a);
  std::array<std::array<uint8_t, 256>, 4> table{};
  const uint8_t factors[4] = {c.r, c.g, c.b, c.a};
  for (int ch = 0; ch < 4; ++ch) {
    // One table per channel replaces a multiplication per byte. A factor of 255 maps every value
    // to itself, and 0 maps everything to 0.
    for (uint32_t v = 0; v < 256; ++v) table[ch][v] = static_cast<uint8_t>(mul255(v, factors[ch]));
  }
  return perPixel(in, [&table](uint8_t* d, const uint8_t* s) {
    for (int ch = 0; ch < 4; ++ch) d[ch] = table[ch][s[ch]];
  });
}

Bitmap linearWipe(const Bitmap& in, float directionX, float directionY, float smoothness,
                  float progress) {
  const int w = in.width(), h = in.height();
  Bitmap out(w, h);
  if (in.empty()) return out;
  float dx = std::isfinite(directionX) ? directionX : 0.0f;
  float dy = std::isfinite(directionY) ? directionY : 0.0f;
  // Without this a zero direction would make `span` 0 and the division below meaningless.
  if (dx == 0.0f && dy == 0.0f) dx = 1.0f;
  const float s = clampUnit(smoothness), p = clampUnit(progress);
  // Position along the direction in picture-relative units, 0 at the first corner it meets.
  const float lowest = std::min(0.0f, dx) + std::min(0.0f, dy);
  // Dividing by the span puts every pixel centre between 0 and 1 whatever the direction's length.
  // For direction (-1, 0) `lowest` is -1 and the span 1, so the right edge is near 0 and the left
  // edge near 1: the wipe starts on the right.
  const float span = std::abs(dx) + std::abs(dy);
  // The front travels past 1 by the width of the soft edge, so at progress 1 even the last pixel
  // lies behind that edge and is fully kept. With smoothness 0.2 and progress 0.5 the front is at
  // 0.6: pixels up to 0.4 are kept whole, those at 0.5 by half.
  const float front = p * (1.0f + s);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = in.row(y);
    uint8_t* dst = out.row(y);
    const float v = (y + 0.5f) / h;
    for (int x = 0; x < w; ++x) {
      const float t = (((x + 0.5f) / w) * dx + v * dy - lowest) / span;
      // A hard edge is decided by comparison, because smoothstep() would divide by zero when both
      // its ends coincide.
      const float keep = s == 0.0f ? (t < front ? 1.0f : 0.0f) : 1.0f - smoothstep(front - s, front, t);
      detail::copyPixel(dst + 4 * x, src + 4 * x);
      dst[4 * x + 3] = detail::toByte(src[4 * x + 3] * keep);
    }
  }
  return out;
}

std::optional<GradientDirection> gradientDirectionFromName(const std::string& name) {
  if (name == "down") return GradientDirection::Down;
  if (name == "up") return GradientDirection::Up;
  if (name == "left") return GradientDirection::Left;
  if (name == "right") return GradientDirection::Right;
  return std::nullopt;
}

Bitmap gradientFill(const Bitmap& shape, Rgba from, Rgba to, GradientDirection direction) {
  const int w = shape.width(), h = shape.height();
  Bitmap out(w, h);
  if (shape.empty()) return out;
  const bool vertical = direction == GradientDirection::Down || direction == GradientDirection::Up;
  const bool reversed = direction == GradientDirection::Up || direction == GradientDirection::Left;
  const int steps = vertical ? h : w;
  // One colour per row or column, the ends exactly `from` and `to`.
  std::vector<Rgba> ramp(static_cast<size_t>(steps));
  const float fa = from.a / 255.0f, ta = to.a / 255.0f;
  for (int i = 0; i < steps; ++i) {
    // A single row or column has no distance to divide by and starts at t = 0; it shows `from`, or
    // `to` when the direction is reversed.
    float t = steps > 1 ? static_cast<float>(i) / (steps - 1) : 0.0f;
    if (reversed) t = 1.0f - t;
    const float a = fa + (ta - fa) * t;
    auto mix = [&](uint8_t f, uint8_t g) {
      // Mixes colour times opacity, then divides by the mixed opacity. Halfway from opaque red to
      // transparent black, premul is 127.5 and a is 0.5, so red stays 255 instead of darkening.
      // Where the opacity is 0 there is nothing to divide by, and the colour becomes 0.
      const float premul = f * fa + (g * ta - f * fa) * t;
      return a > 0.0f ? detail::toByte(premul / a) : uint8_t{0};
    };
    ramp[static_cast<size_t>(i)] = {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b),
                                    detail::toByte(a * 255.0f)};
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = shape.row(y);
    uint8_t* d = out.row(y);
    for (int x = 0; x < w; ++x) {
      const Rgba& c = ramp[static_cast<size_t>(vertical ? y : x)];
      d[4 * x] = c.r;
      d[4 * x + 1] = c.g;
      d[4 * x + 2] = c.b;
      // Only the shape's opacity is used; its colours are never read.
      d[4 * x + 3] = static_cast<uint8_t>(mul255(c.a, s[4 * x + 3]));
    }
  }
  return out;
}

Bitmap linearGradient(int width, int height, Rgba from, Rgba to, GradientDirection direction) {
  // An opaque white shape multiplies the ramp's opacity by 255 / 255, which leaves it exact.
  return gradientFill(Bitmap(width, height, {255, 255, 255, 255}), from, to, direction);
}

}  // namespace platform::pixels
