#include "platform/pixels/blend.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::pixels {

namespace {

// Which of a pixel's values a factor reads: none, source alpha, destination alpha, source
// colour, destination colour (the last two are the alpha itself for the opacity channel).
enum Value { kNone, kSrcAlpha, kDstAlpha, kSrcColor, kDstColor };

// 255 * 65536 / a, so that c * 255 / a becomes a multiply and a shift.
const std::array<uint32_t, 256>& reciprocals() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
  }();
  return table;
}

uint8_t unpremultiply(uint32_t c, uint32_t a, const std::array<uint32_t, 256>& recip) {
  return static_cast<uint8_t>(std::min<uint32_t>(255, (c * recip[a] + 32768) >> 16));
}

constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
constexpr uint32_t kAlphaMask = 0xFFu << kAlphaShift;

// Source over destination on straight pixels, the premultiplied maths written out.
void over(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    dst[0] = static_cast<uint8_t>(r);
    dst[1] = static_cast<uint8_t>(g);
    dst[2] = static_cast<uint8_t>(b);
    dst[3] = 255;
    return;
  }
  const uint32_t keep = mul255(dst[3], 255 - a);
  const uint32_t oa = a + keep;
  const auto& recip = reciprocals();
  dst[0] = unpremultiply(r + mul255(dst[0], keep), oa, recip);
  dst[1] = unpremultiply(g + mul255(dst[1], keep), oa, recip);
  dst[2] = unpremultiply(b + mul255(dst[2], keep), oa, recip);
  dst[3] = static_cast<uint8_t>(oa);
}

// 2^24 / a, for weighted averages that divide by the result's opacity.
const std::array<uint64_t, 256>& inverses() {
  static const std::array<uint64_t, 256> table = [] {
    std::array<uint64_t, 256> t{};
    for (uint64_t a = 1; a < 256; ++a) t[a] = ((1ull << 24) + a / 2) / a;
    return t;
  }();
  return table;
}

// Source over destination from a straight source: each colour is the average of source and
// destination weighted by their opacities, so no premultiplied rounding creeps in.
void overStraight(uint8_t* dst, const uint8_t* src, uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    std::memcpy(dst, src, 3);
    dst[3] = 255;
    return;
  }
  const uint32_t keep = mul255(dst[3], 255 - a);
  const uint32_t oa = a + keep;
  const uint64_t inv = inverses()[oa];
  for (int i = 0; i < 3; ++i) {
    dst[i] = static_cast<uint8_t>(((src[i] * a + dst[i] * keep) * inv + (1u << 23)) >> 24);
  }
  dst[3] = static_cast<uint8_t>(oa);
}

// The erase four pixels at a time where SSE2 is at hand; answers how many pixels it did.
// Every value fits 16 bits, so 16-bit multiplies serve within the 32-bit pixel lanes.
int eraseVector(uint8_t* dst, const uint8_t* src, int count, uint32_t alpha) {
#if defined(__SSE2__) && !defined(PELLOMAR_NO_SIMD)
  static_assert(kAlphaShift == 24);
  const __m128i low24 = _mm_set1_epi32(0x00FFFFFF), full = _mm_set1_epi32(255);
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi32(128), scale = _mm_set1_epi32(static_cast<int>(alpha));
  auto mul255x4 = [half](__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * i));
    // Strokes go over the same pixels again and again: what is already clear stays clear.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_andnot_si128(low24, d), zero)) == 0xFFFF) continue;
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
    __m128i sa = _mm_srli_epi32(s, 24);
    if (alpha != 255) sa = mul255x4(sa, scale);
    const __m128i na = mul255x4(_mm_srli_epi32(d, 24), _mm_sub_epi16(full, sa));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i),
                     _mm_or_si128(_mm_and_si128(d, low24), _mm_slli_epi32(na, 24)));
  }
  return i;
#else
  (void)dst, (void)src, (void)count, (void)alpha;
  return 0;
#endif
}

}  // namespace

std::optional<BlendFactor> blendFactorFromName(const std::string& name) {
  static const std::pair<const char*, BlendFactor> names[] = {
      {"zero", BlendFactor::Zero},
      {"one", BlendFactor::One},
      {"srcAlpha", BlendFactor::SrcAlpha},
      {"oneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
      {"dstAlpha", BlendFactor::DstAlpha},
      {"oneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
      {"srcColor", BlendFactor::SrcColor},
      {"oneMinusSrcColor", BlendFactor::OneMinusSrcColor},
      {"dstColor", BlendFactor::DstColor},
      {"oneMinusDstColor", BlendFactor::OneMinusDstColor},
  };
  for (const auto& [text, factor] : names) {
    if (name == text) return factor;
  }
  return std::nullopt;
}

Blender::Blender(const BlendFactors& f) {
  // Each factor becomes constant + sign * value, so evaluating it per pixel needs no branch.
  auto term = [](BlendFactor b) -> Term {
    switch (b) {
      case BlendFactor::Zero: return {0, 0, kNone};
      case BlendFactor::One: return {255, 0, kNone};
      case BlendFactor::SrcAlpha: return {0, 1, kSrcAlpha};
      case BlendFactor::OneMinusSrcAlpha: return {255, -1, kSrcAlpha};
      case BlendFactor::DstAlpha: return {0, 1, kDstAlpha};
      case BlendFactor::OneMinusDstAlpha: return {255, -1, kDstAlpha};
      case BlendFactor::SrcColor: return {0, 1, kSrcColor};
      case BlendFactor::OneMinusSrcColor: return {255, -1, kSrcColor};
      case BlendFactor::DstColor: return {0, 1, kDstColor};
      case BlendFactor::OneMinusDstColor: return {255, -1, kDstColor};
    }
    return {0, 0, kNone};
  };
  srcColor_ = term(f.srcColor);
  dstColor_ = term(f.dstColor);
  srcAlpha_ = term(f.srcAlpha);
  dstAlpha_ = term(f.dstAlpha);
  kind_ = f == BlendFactors::erase()    ? Kind::Erase
          : f == BlendFactors::normal() ? Kind::Normal
                                        : Kind::Generic;
}

void Blender::generic(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
  auto eval = [](const Term& t, const std::array<uint32_t, 5>& v) {
    return static_cast<uint32_t>(t.constant + t.sign * static_cast<int>(v[t.value]));
  };
  const uint32_t src[3] = {r, g, b};
  const uint32_t da = dst[3];
  uint32_t out[4];
  for (int i = 0; i < 3; ++i) {
    const uint32_t dp = mul255(dst[i], da);
    const std::array<uint32_t, 5> v = {0, a, da, src[i], dp};
    out[i] = std::min<uint32_t>(
        255, mul255(src[i], eval(srcColor_, v)) + mul255(dp, eval(dstColor_, v)));
  }
  const std::array<uint32_t, 5> va = {0, a, da, a, da};
  out[3] = std::min<uint32_t>(255, mul255(a, eval(srcAlpha_, va)) + mul255(da, eval(dstAlpha_, va)));
  if (out[3] == 0) {
    std::memset(dst, 0, 4);
    return;
  }
  const auto& recip = reciprocals();
  for (int i = 0; i < 3; ++i) dst[i] = unpremultiply(out[i], out[3], recip);
  dst[3] = static_cast<uint8_t>(out[3]);
}

void Blender::pixel(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
  switch (kind_) {
    case Kind::Erase:
      dst[3] = static_cast<uint8_t>(mul255(dst[3], 255 - a));
      return;
    case Kind::Normal:
      over(dst, r, g, b, a);
      return;
    case Kind::Generic:
      generic(dst, r, g, b, a);
      return;
  }
}

void Blender::span(uint8_t* dst, const uint8_t* src, int count, uint32_t alpha) const {
  if (kind_ == Kind::Erase) {
    // Only the opacity changes: the straight colour of what is left stays as it was.
    int i = eraseVector(dst, src, count, alpha);
    for (; i < count; ++i) {
      uint32_t d, s;
      std::memcpy(&d, dst + 4 * i, 4);
      std::memcpy(&s, src + 4 * i, 4);
      const uint32_t sa = mul255((s & kAlphaMask) >> kAlphaShift, alpha);
      const uint32_t na = mul255((d & kAlphaMask) >> kAlphaShift, 255 - sa);
      d = (d & ~kAlphaMask) | (na << kAlphaShift);
      std::memcpy(dst + 4 * i, &d, 4);
    }
    return;
  }
  if (kind_ == Kind::Normal) {
    for (int i = 0; i < count; ++i, dst += 4, src += 4) overStraight(dst, src, mul255(src[3], alpha));
    return;
  }
  for (int i = 0; i < count; ++i, dst += 4, src += 4) {
    const uint32_t sa = mul255(src[3], alpha);
    generic(dst, mul255(src[0], sa), mul255(src[1], sa), mul255(src[2], sa), sa);
  }
}

}  // namespace platform::pixels
