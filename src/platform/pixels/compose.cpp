#include "platform/pixels/compose.hpp"

#include <cstring>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/cpu.hpp"

namespace platform::pixels {

namespace {

inline void modulate(uint8_t* out, const uint8_t* s, const Modulate& m) {
  out[0] = static_cast<uint8_t>(mul255(s[0], m.r));
  out[1] = static_cast<uint8_t>(mul255(s[1], m.g));
  out[2] = static_cast<uint8_t>(mul255(s[2], m.b));
  out[3] = static_cast<uint8_t>(mul255(s[3], m.a));
}

inline void overPixel(uint8_t* d, const uint8_t* s) {
  const uint32_t a = s[3];
  if (a == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  if (a == 0) return;
  const uint32_t k = 255 - a;
  d[0] = static_cast<uint8_t>((s[0] * a + d[0] * k + 127) / 255);
  d[1] = static_cast<uint8_t>((s[1] * a + d[1] * k + 127) / 255);
  d[2] = static_cast<uint8_t>((s[2] * a + d[2] * k + 127) / 255);
  d[3] = static_cast<uint8_t>(a + mul255(d[3], k));
}

inline void addPixel(uint8_t* d, const uint8_t* s) {
  const uint32_t a = s[3];
  if (a == 0) return;
  for (int c = 0; c < 3; ++c) {
    const uint32_t v = d[c] + mul255(s[c], a);
    d[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}

inline void multiplyPixel(uint8_t* d, const uint8_t* s) {
  const uint32_t k = 255 - s[3];
  for (int c = 0; c < 3; ++c) {
    const uint32_t v = mul255(s[c], d[c]) + mul255(d[c], k);
    d[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
}

template <class Op>
void scalarRow(uint8_t* d, const uint8_t* s, int count, const Modulate& m, Op op) {
  if (m.identity()) {
    for (int i = 0; i < count; ++i) op(d + 4 * i, s + 4 * i);
    return;
  }
  for (int i = 0; i < count; ++i) {
    uint8_t t[4];
    modulate(t, s + 4 * i, m);
    op(d + 4 * i, t);
  }
}

void copyRow(uint8_t* d, const uint8_t* s, int count, const Modulate& m) {
  if (m.identity()) {
    std::memcpy(d, s, 4 * static_cast<size_t>(count));
    return;
  }
  for (int i = 0; i < count; ++i) modulate(d + 4 * i, s + 4 * i, m);
}

#if PELLOMAR_PIXELS_X86
// Eight pixels at a time in 16-bit lanes: every product of two bytes plus the rounding fits, and
// (t + (t >> 8)) >> 8 divides by 255 exactly for these values. Runs of wholly opaque or wholly
// transparent pixels, the bulk of every picture, are stored or passed over without arithmetic.
struct Avx2Over {
  __m256i alphaMask, lane3, zero, k255, half, spreadLo, spreadHi, mod;
  Modulate m;
  bool modulated;

  [[gnu::target("avx2")]] explicit Avx2Over(const Modulate& mod8) : m(mod8) {
    alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    lane3 = _mm256_set1_epi64x(static_cast<long long>(0x00FF000000000000ull));
    zero = _mm256_setzero_si256();
    k255 = _mm256_set1_epi16(255);
    half = _mm256_set1_epi16(128);
    // Spreads each pixel's opacity byte over its four 16-bit lanes (low and high pixel pairs).
    spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    mod = _mm256_set1_epi64x(static_cast<long long>(static_cast<uint64_t>(m.r) | static_cast<uint64_t>(m.g) << 16 |
                                                    static_cast<uint64_t>(m.b) << 32 | static_cast<uint64_t>(m.a) << 48));
    modulated = !m.identity();
  }

  [[gnu::target("avx2")]] static __m256i div255(__m256i t) {
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
  }

  [[gnu::target("avx2")]] __m256i modulated8(__m256i s) const {
    __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
    lo = div255(_mm256_add_epi16(_mm256_mullo_epi16(lo, mod), half));
    hi = div255(_mm256_add_epi16(_mm256_mullo_epi16(hi, mod), half));
    return _mm256_packus_epi16(lo, hi);
  }

  [[gnu::target("avx2")]] __m256i blendHalf(__m256i s16, __m256i d16, __m256i a16) const {
    const __m256i x = _mm256_or_si256(_mm256_andnot_si256(lane3, s16), _mm256_and_si256(lane3, k255));
    const __m256i t = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, a16),
                                                        _mm256_mullo_epi16(d16, _mm256_sub_epi16(k255, a16))),
                                       half);
    return div255(t);
  }

  [[gnu::target("avx2")]] void run(uint8_t* d, const uint8_t* s, int count) const {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
      if (modulated) sv = modulated8(sv);
      const __m256i a = _mm256_and_si256(sv, alphaMask);
      if (_mm256_testc_si256(a, alphaMask)) {  // all opaque
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), sv);
        continue;
      }
      if (_mm256_testz_si256(a, alphaMask)) continue;  // all transparent
      const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * i));
      const __m256i lo = blendHalf(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero),
                                   _mm256_shuffle_epi8(sv, spreadLo));
      const __m256i hi = blendHalf(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero),
                                   _mm256_shuffle_epi8(sv, spreadHi));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), _mm256_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) {
      if (!modulated) {
        overPixel(d + 4 * i, s + 4 * i);
      } else {
        uint8_t t[4];
        modulate(t, s + 4 * i, m);
        overPixel(d + 4 * i, t);
      }
    }
  }
};

[[gnu::target("avx2")]] bool opaqueAvx2(const uint8_t* p, int count) {
  const __m256i mask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  __m256i all = mask;
  int i = 0;
  for (; i + 8 <= count; i += 8) all = _mm256_and_si256(all, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4 * i)));
  if (!_mm256_testc_si256(all, mask)) return false;
  for (; i < count; ++i)
    if (p[4 * i + 3] != 255) return false;
  return true;
}
#endif

void overRow(uint8_t* d, const uint8_t* s, int count, const Modulate& m) {
#if PELLOMAR_PIXELS_X86
  if (cpuHasAvx2()) {
    Avx2Over(m).run(d, s, count);
    return;
  }
#endif
  scalarRow(d, s, count, m, overPixel);
}

}  // namespace

void composeRow(uint8_t* dst, const uint8_t* src, int count, Blend blend, Modulate m) {
  if (count <= 0) return;
  switch (blend) {
    case Blend::Copy: copyRow(dst, src, count, m); return;
    case Blend::Over: overRow(dst, src, count, m); return;
    case Blend::Add: scalarRow(dst, src, count, m, addPixel); return;
    case Blend::Multiply: scalarRow(dst, src, count, m, multiplyPixel); return;
  }
}

void compose(const View& dst, const ConstView& src, int x, int y, const Rect& clip, Blend blend, Modulate m) {
  if (dst.empty() || src.empty()) return;
  const Rect area = Rect{x, y, src.width, src.height}.intersected(clip).intersected(dst.bounds());
  if (area.empty()) return;
  if (m.a == 0 && blend != Blend::Copy) return;
  for (int row = 0; row < area.h; ++row) {
    composeRow(dst.row(area.y + row) + 4 * static_cast<size_t>(area.x),
               src.row(area.y - y + row) + 4 * static_cast<size_t>(area.x - x), area.w, blend, m);
  }
}

bool isOpaque(const ConstView& v) {
  for (int y = 0; y < v.height; ++y) {
    const uint8_t* p = v.row(y);
#if PELLOMAR_PIXELS_X86
    if (cpuHasAvx2()) {
      if (!opaqueAvx2(p, v.width)) return false;
      continue;
    }
#endif
    for (int x = 0; x < v.width; ++x)
      if (p[4 * x + 3] != 255) return false;
  }
  return true;
}

}  // namespace platform::pixels
