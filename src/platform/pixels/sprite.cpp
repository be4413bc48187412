// GCC 12 warns about the AVX-512 intrinsics' own placeholder operands once they are inlined; the
// state must hold where their header is read, so it is set before any include.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include "platform/pixels/sprite.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/cpu.hpp"

namespace platform::pixels {

namespace {

// The rows of a white sprite to draw: those of `area`, the sprite's top-left pixel at
// (left, top); `depth` (when not null) the frame's depths, `depthPitch` a row.
struct WhiteRows {
  const SpriteRow* rows;
  const uint8_t* pixels;
  size_t width;
  int left, top;
  Rect area;
  View dst;
  const uint16_t* depth;
  size_t depthPitch;
};

// One run of a row: premultiplied source pixels blended into dst as transformInto's row sampler
// blends its samples, with the same rounding, so a sprite draws what the exact path draws. A
// white sprite keeps one byte a pixel, its opacity, which is each of its premultiplied channels.
struct RowBlend {
  Store store;
  bool plain;
  uint32_t mr, mg, mb, ma;  // the modulation, premultiplied
  uint16_t above;           // depths above this are hidden

  template <bool White>
  static uint32_t pixelAt(const void* src, int i) {
    if constexpr (White) return static_cast<const uint8_t*>(src)[i] * 0x01010101u;
    uint32_t p;
    std::memcpy(&p, static_cast<const uint32_t*>(src) + i, 4);
    return p;
  }

  template <bool White>
  void scalar(uint8_t* d, const void* src, int n, const uint16_t* depth) const {
    for (int i = 0; i < n; ++i, d += 4) {
      if (depth && depth[i] > above) continue;
      const uint32_t p = pixelAt<White>(src, i);
      uint32_t s[4] = {p & 255, (p >> 8) & 255, (p >> 16) & 255, p >> 24};
      if (!plain) {
        s[0] = mul255(s[0], mr);
        s[1] = mul255(s[1], mg);
        s[2] = mul255(s[2], mb);
        s[3] = mul255(s[3], ma);
      }
      if (s[3] == 0) continue;  // premultiplied: no colour either
      if (store == Store::Over) {
        const uint32_t k = 255 - s[3];
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min<uint32_t>(255, s[c] + mul255(d[c], k)));
      } else {
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min<uint32_t>(255, d[c] + s[c]));
      }
    }
  }

#if PELLOMAR_PIXELS_X86
  // (t + (t >> 8)) >> 8, the rounded t / 255 of t = x + 128, in one multiply: the same for every
  // 16-bit t.
  [[gnu::target("avx2")]] static __m256i div255(__m256i t) {
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
  }

  // s + d * (255 - s's opacity) in the 16-bit lanes of four pixels; above 255 only where
  // packing saturates it.
  [[gnu::target("avx2")]] static __m256i over(__m256i s16, __m256i d16) {
    const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255),
                                       _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF));
    return _mm256_add_epi16(s16, div255(_mm256_add_epi16(_mm256_mullo_epi16(d16, k), _mm256_set1_epi16(128))));
  }

  template <bool White>
  [[gnu::target("avx2")]] static __m256i load8(const void* src, int i) {
    if constexpr (White) {
      const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(static_cast<const uint8_t*>(src) + i));
      return _mm256_mullo_epi32(_mm256_cvtepu8_epi32(a), _mm256_set1_epi32(0x01010101));
    }
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(static_cast<const uint32_t*>(src) + i));
  }

  // Eight pixels at a time in 16-bit lanes; runs of wholly transparent pixels are passed over
  // and wholly opaque ones stored as they are.
  template <bool White>
  [[gnu::target("avx2")]] void avx2(uint8_t* d, const void* src, int n, const uint16_t* depth) const {
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i mod = _mm256_set1_epi64x(static_cast<long long>(static_cast<uint64_t>(mr) | static_cast<uint64_t>(mg) << 16 |
                                                                  static_cast<uint64_t>(mb) << 32 |
                                                                  static_cast<uint64_t>(ma) << 48));
    const __m128i above8 = _mm_set1_epi16(static_cast<short>(above));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      uint8_t* out = d + 4 * static_cast<size_t>(i);
      __m256i hid = zero;
      if (depth) {
        hid = _mm256_cvtepi16_epi32(
            _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + i)), above8));
        if (_mm256_testc_si256(hid, ones)) continue;
      }
      __m256i sv = load8<White>(src, i);
      if (!plain) {
        const __m256i lo = div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), mod), half));
        const __m256i hi = div255(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), mod), half));
        sv = _mm256_packus_epi16(lo, hi);
      }
      const __m256i a = _mm256_and_si256(sv, alphaMask);
      if (_mm256_testz_si256(a, a)) continue;
      if (store == Store::Over && !depth && _mm256_testc_si256(a, alphaMask)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), sv);
        continue;
      }
      const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
      __m256i res;
      if (store == Store::Over) {
        res = _mm256_packus_epi16(over(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero)),
                                  over(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero)));
      } else {
        res = _mm256_adds_epu8(dv, _mm256_and_si256(sv, colourMask));
      }
      if (depth) res = _mm256_blendv_epi8(res, dv, hid);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), res);
    }
    const void* rest = White ? static_cast<const void*>(static_cast<const uint8_t*>(src) + i)
                             : static_cast<const void*>(static_cast<const uint32_t*>(src) + i);
    scalar<White>(d + 4 * static_cast<size_t>(i), rest, n - i, depth ? depth + i : nullptr);
  }

#define PELLOMAR_AVX512 gnu::target("avx512f,avx512bw,avx512vl")
  // (t + (t >> 8)) >> 8, the rounded t / 255 of t = x + 128, in one multiply: the same for every
  // 16-bit t.
  [[PELLOMAR_AVX512]] static __m512i div255x16(__m512i t) {
    return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
  }
  [[PELLOMAR_AVX512]] static __m512i over16(__m512i s16, __m512i d16) {
    const __m512i k = _mm512_sub_epi16(_mm512_set1_epi16(255),
                                       _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s16, 0xFF), 0xFF));
    return _mm512_add_epi16(s16, div255x16(_mm512_add_epi16(_mm512_mullo_epi16(d16, k), _mm512_set1_epi16(128))));
  }
  template <bool White>
  [[PELLOMAR_AVX512]] static __m512i load16(const void* src, int i, __mmask16 lanes) {
    if constexpr (White) {
      const __m128i a = _mm_maskz_loadu_epi8(lanes, static_cast<const uint8_t*>(src) + i);
      return _mm512_mullo_epi32(_mm512_cvtepu8_epi32(a), _mm512_set1_epi32(0x01010101));
    }
    return _mm512_maskz_loadu_epi32(lanes, static_cast<const uint32_t*>(src) + i);
  }

  // Sixteen pixels at a time, the last few under a mask; only pixels with some opacity that no
  // later drawing hides are written.
  template <bool White>
  [[PELLOMAR_AVX512]] void avx512(uint8_t* d, const void* src, int n, const uint16_t* depth) const {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    const __m512i colourMask = _mm512_set1_epi32(0x00FFFFFF);
    const __m512i half = _mm512_set1_epi16(128);
    const __m512i mod = _mm512_set1_epi64(static_cast<long long>(static_cast<uint64_t>(mr) | static_cast<uint64_t>(mg) << 16 |
                                                                 static_cast<uint64_t>(mb) << 32 |
                                                                 static_cast<uint64_t>(ma) << 48));
    const __m256i above16 = _mm256_set1_epi16(static_cast<short>(above));
    for (int i = 0; i < n; i += 16) {
      const int left = n - i;
      __mmask16 lanes = left < 16 ? static_cast<__mmask16>((1u << left) - 1) : static_cast<__mmask16>(0xFFFF);
      if (depth) lanes &= ~_mm256_cmpgt_epu16_mask(_mm256_maskz_loadu_epi16(lanes, depth + i), above16);
      if (!lanes) continue;
      uint8_t* out = d + 4 * static_cast<size_t>(i);
      __m512i sv = load16<White>(src, i, lanes);
      if (!plain) {
        const __m512i lo = div255x16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(sv, zero), mod), half));
        const __m512i hi = div255x16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(sv, zero), mod), half));
        sv = _mm512_packus_epi16(lo, hi);
      }
      const __mmask16 visible = _mm512_mask_test_epi32_mask(lanes, sv, alphaMask);
      if (!visible) continue;
      if (store == Store::Over) {
        const __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(visible, _mm512_and_si512(sv, alphaMask), alphaMask);
        if (opaque == visible) {
          _mm512_mask_storeu_epi32(out, visible, sv);
          continue;
        }
        const __m512i dv = _mm512_maskz_loadu_epi32(visible, out);
        const __m512i res = _mm512_packus_epi16(over16(_mm512_unpacklo_epi8(sv, zero), _mm512_unpacklo_epi8(dv, zero)),
                                                over16(_mm512_unpackhi_epi8(sv, zero), _mm512_unpackhi_epi8(dv, zero)));
        _mm512_mask_storeu_epi32(out, visible, res);
      } else {
        const __m512i dv = _mm512_maskz_loadu_epi32(visible, out);
        _mm512_mask_storeu_epi32(out, visible, _mm512_adds_epu8(dv, _mm512_and_si512(sv, colourMask)));
      }
    }
  }
  // A white sprite: its opacity, one byte a pixel, is spread straight into the 16-bit lanes of
  // each channel (every premultiplied channel of a white pixel is its opacity), so the colour is
  // never packed to bytes and unpacked again. Same arithmetic as the scalar loop, so the same
  // pixels. The whole sprite is drawn here, row after row, with the constants set up once: sparks
  // are small, and what a row costs beyond its pixels counts.
  template <Store S, bool Plain>
  [[PELLOMAR_AVX512]] static void avx512WhiteRows(const WhiteRows& w, uint64_t modulation, bool opaqueTint,
                                                  uint16_t above) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i half = _mm512_set1_epi16(128);
    const __m512i full = _mm512_set1_epi16(255);
    const __m512i mod = _mm512_set1_epi64(static_cast<long long>(modulation));
    // In each 128-bit lane, the words of two pixels: those unpacking a lane of frame pixels
    // puts side by side (its low half: pixels 0 and 1 of the lane, its high half 2 and 3).
    alignas(64) static const int8_t kLow[64] = {
        0,  -1, 0,  -1, 0,  -1, 0,  -1, 1,  -1, 1,  -1, 1,  -1, 1,  -1, 4,  -1, 4,  -1, 4,  -1,
        4,  -1, 5,  -1, 5,  -1, 5,  -1, 5,  -1, 8,  -1, 8,  -1, 8,  -1, 8,  -1, 9,  -1, 9,  -1,
        9,  -1, 9,  -1, 12, -1, 12, -1, 12, -1, 12, -1, 13, -1, 13, -1, 13, -1, 13, -1};
    alignas(64) static const int8_t kHigh[64] = {
        2,  -1, 2,  -1, 2,  -1, 2,  -1, 3,  -1, 3,  -1, 3,  -1, 3,  -1, 6,  -1, 6,  -1, 6,  -1,
        6,  -1, 7,  -1, 7,  -1, 7,  -1, 7,  -1, 10, -1, 10, -1, 10, -1, 10, -1, 11, -1, 11, -1,
        11, -1, 11, -1, 14, -1, 14, -1, 14, -1, 14, -1, 15, -1, 15, -1, 15, -1, 15, -1};
    const __m512i low = _mm512_load_si512(kLow), high = _mm512_load_si512(kHigh);
    // Zeroes the opacity words: Add leaves the frame's opacity as it is.
    const __m512i colourWords = _mm512_set1_epi64(0x0000FFFFFFFFFFFFll);
    const __m256i above16 = _mm256_set1_epi16(static_cast<short>(above));
    const __m128i opaqueByte = _mm_set1_epi8(-1);
    for (int y = w.area.y; y < w.area.y + w.area.h; ++y) {
      const SpriteRow& r = w.rows[static_cast<size_t>(y - w.top)];
      const int x0 = std::max(w.area.x, w.left + r.from), x1 = std::min(w.area.x + w.area.w, w.left + r.to);
      if (x1 <= x0) continue;
      const int n = x1 - x0;
      const uint8_t* src = w.pixels + static_cast<size_t>(y - w.top) * w.width + (x0 - w.left);
      uint8_t* d = w.dst.row(y) + 4 * static_cast<size_t>(x0);
      const uint16_t* depth = w.depth ? w.depth + w.depthPitch * static_cast<size_t>(y) + x0 : nullptr;
      for (int i = 0; i < n; i += 16) {
        const int left = n - i;
        __mmask16 lanes = left < 16 ? static_cast<__mmask16>((1u << left) - 1) : static_cast<__mmask16>(0xFFFF);
        if (depth) lanes &= ~_mm256_cmpgt_epu16_mask(_mm256_maskz_loadu_epi16(lanes, depth + i), above16);
        const __m128i a = _mm_maskz_loadu_epi8(lanes, src + i);
        // A pixel of no opacity draws nothing (its colour is none either, premultiplied); one
        // whose tinted opacity rounds to none would leave the frame as it is.
        const __mmask16 visible = _mm_mask_test_epi8_mask(lanes, a, a);
        if (!visible) continue;
        uint8_t* out = d + 4 * static_cast<size_t>(i);
        const __m512i spread = _mm512_broadcast_i32x4(a);
        __m512i sLo = _mm512_shuffle_epi8(spread, low), sHi = _mm512_shuffle_epi8(spread, high);
        if constexpr (!Plain) {
          sLo = div255x16(_mm512_add_epi16(_mm512_mullo_epi16(sLo, mod), half));
          sHi = div255x16(_mm512_add_epi16(_mm512_mullo_epi16(sHi, mod), half));
        }
        const __m512i dv = _mm512_maskz_loadu_epi32(visible, out);
        if constexpr (S == Store::Over) {
          if (opaqueTint && _mm_mask_cmpeq_epi8_mask(visible, a, opaqueByte) == visible) {
            _mm512_mask_storeu_epi32(out, visible, _mm512_packus_epi16(sLo, sHi));
            continue;
          }
          const __m512i kLo = _mm512_sub_epi16(full, _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sLo, 0xFF), 0xFF));
          const __m512i kHi = _mm512_sub_epi16(full, _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(sHi, 0xFF), 0xFF));
          const __m512i rLo = _mm512_add_epi16(
              sLo, div255x16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(dv, zero), kLo), half)));
          const __m512i rHi = _mm512_add_epi16(
              sHi, div255x16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(dv, zero), kHi), half)));
          _mm512_mask_storeu_epi32(out, visible, _mm512_packus_epi16(rLo, rHi));
        } else {
          const __m512i rLo = _mm512_add_epi16(_mm512_unpacklo_epi8(dv, zero), _mm512_and_si512(sLo, colourWords));
          const __m512i rHi = _mm512_add_epi16(_mm512_unpackhi_epi8(dv, zero), _mm512_and_si512(sHi, colourWords));
          _mm512_mask_storeu_epi32(out, visible, _mm512_packus_epi16(rLo, rHi));
        }
      }
    }
  }

  [[PELLOMAR_AVX512]] void avx512White(const WhiteRows& w) const {
    const uint64_t modulation = static_cast<uint64_t>(mr) | static_cast<uint64_t>(mg) << 16 |
                                static_cast<uint64_t>(mb) << 32 | static_cast<uint64_t>(ma) << 48;
    const bool opaqueTint = ma == 255;
    if (store == Store::Over) {
      if (plain) avx512WhiteRows<Store::Over, true>(w, modulation, opaqueTint, above);
      else avx512WhiteRows<Store::Over, false>(w, modulation, opaqueTint, above);
    } else if (store == Store::Add) {
      if (plain) avx512WhiteRows<Store::Add, true>(w, modulation, opaqueTint, above);
      else avx512WhiteRows<Store::Add, false>(w, modulation, opaqueTint, above);
    }
  }
#undef PELLOMAR_AVX512
#endif

  template <bool White>
  void run(uint8_t* d, const void* src, int n, const uint16_t* depth, ComposeKernel kernel) const {
#if PELLOMAR_PIXELS_X86
    const bool any = kernel == ComposeKernel::Best;
    if ((any || kernel == ComposeKernel::Avx512) && cpuHasAvx512()) {
      avx512<White>(d, src, n, depth);
      return;
    }
    if ((any || kernel == ComposeKernel::Avx512 || kernel == ComposeKernel::Avx2) && cpuHasAvx2()) {
      avx2<White>(d, src, n, depth);
      return;
    }
#endif
    (void)kernel;
    scalar<White>(d, src, n, depth);
  }
};

// What one row of a turned picture (premultiplied, its clear pixels all zero) shows: its
// visible pixels [from, to) (none when from >= to), its first longest run of opaque ones
// [coreFrom, coreTo), and whether each of its pixels is white (every channel its opacity).
struct RowScan {
  int from = 0, to = 0, coreFrom = 0, coreTo = 0;
  bool white = true;
};

RowScan scanScalar(const uint32_t* r, int n) {
  RowScan out;
  out.from = n;
  int best = 0, run = 0;
  for (int x = 0; x < n; ++x) {
    const uint32_t p = r[x], a = p >> 24;
    if (a == 0) {
      run = 0;
      continue;
    }
    out.from = std::min(out.from, x), out.to = x + 1;
    out.white = out.white && p == a * 0x01010101u;
    run = a == 255 ? run + 1 : 0;
    if (run > best) {
      best = run;
      out.coreFrom = x + 1 - run;
      out.coreTo = x + 1;
    }
  }
  return out;
}

#if PELLOMAR_PIXELS_X86
// The same, sixteen pixels at a time: masks of the visible and of the opaque ones, whose runs
// of set bits are followed a run at a time.
[[gnu::target("avx512f,avx512bw,avx512vl")]] RowScan scanAvx512(const uint32_t* r, int n) {
  RowScan out;
  out.from = n;
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  // Each pixel's opacity byte in all four of its bytes.
  const __m512i spread = _mm512_set4_epi32(0x0F0F0F0F, 0x0B0B0B0B, 0x07070707, 0x03030303);
  uint32_t notWhite = 0;
  int best = 0, run = 0, runFrom = 0;
  auto endRun = [&] {
    if (run > best) best = run, out.coreFrom = runFrom, out.coreTo = runFrom + run;
    run = 0;
  };
  for (int i = 0; i < n; i += 16) {
    const int left = n - i;
    const __mmask16 lanes = left < 16 ? static_cast<__mmask16>((1u << left) - 1) : static_cast<__mmask16>(0xFFFF);
    const __m512i p = _mm512_maskz_loadu_epi32(lanes, r + i);
    const uint32_t visible = _mm512_test_epi32_mask(p, alpha);
    if (visible == 0) {
      if (run > 0) endRun();
      continue;
    }
    notWhite |= _mm512_cmpneq_epi32_mask(p, _mm512_shuffle_epi8(p, spread));
    if (out.from == n) out.from = i + std::countr_zero(visible);
    out.to = i + 32 - std::countl_zero(visible);
    const uint32_t opaque = _mm512_cmpge_epu32_mask(p, alpha);
    int pos = 0;
    while (pos < 16) {
      const uint32_t rest = opaque >> pos;
      if (rest & 1) {
        const int ones = std::countr_one(rest);
        if (run == 0) runFrom = i + pos;
        run += ones;
        pos += ones;
        if (pos < 16) endRun();
      } else {
        if (run > 0) endRun();
        if (rest == 0) break;
        pos += std::countr_zero(rest);
      }
    }
  }
  endRun();
  out.white = notWhite == 0;
  return out;
}
#endif

RowScan scanRow(const uint32_t* r, int n) {
#if PELLOMAR_PIXELS_X86
  if (cpuHasAvx512()) return scanAvx512(r, n);
#endif
  return scanScalar(r, n);
}

}  // namespace

int spriteSteps(int w, int h) {
  // Half a step of angle moves a corner, at r from the centre, by r * pi / steps: one pixel at
  // most when steps >= pi * r.
  // Whole sides: the sum of squares is exact, and its square root rounded as hypot's would be.
  const double r = 0.5 * std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
  return std::max(4, 4 * static_cast<int>(std::ceil(std::numbers::pi * r / 4)));
}

void SpritePlacement::corners(double xs[4], double ys[4], int extraSteps) const {
  const double phi = 2 * std::numbers::pi * (step + extraSteps) / steps;
  const double c = std::cos(phi), s = std::sin(phi);
  const double hw = w / 2.0, hh = h / 2.0;
  const double us[4] = {-hw, hw, hw, -hw}, vs[4] = {-hh, -hh, hh, hh};
  for (int i = 0; i < 4; ++i) {
    xs[i] = cx + c * us[i] - s * vs[i];
    ys[i] = cy + s * us[i] + c * vs[i];
  }
}

bool placeSprite(const double xs[4], const double ys[4], SpritePlacement& out, int roundUpTo) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]) || std::fabs(xs[i]) > 1e7 || std::fabs(ys[i]) > 1e7)
      return false;
  const double e1x = xs[1] - xs[0], e1y = ys[1] - ys[0], e2x = xs[3] - xs[0], e2y = ys[3] - ys[0];
  const double w = std::sqrt(e1x * e1x + e1y * e1y), h = std::sqrt(e2x * e2x + e2y * e2y);
  if (!(w > 1e-6 && h > 1e-6)) return false;
  // A rectangle whose left side lies a quarter turn clockwise (y down) from its top side.
  const double tolerance = 1e-3 * (w + h);
  if (std::fabs(e1x * e2x + e1y * e2y) > tolerance * std::max(w, h) || e1x * e2y - e1y * e2x <= 0) return false;
  if (std::fabs(xs[2] - xs[1] - e2x) > tolerance || std::fabs(ys[2] - ys[1] - e2y) > tolerance) return false;
  out.w = std::max(1, static_cast<int>(std::lround(w)));
  out.h = std::max(1, static_cast<int>(std::lround(h)));
  if (out.w > kMaxSpriteSide || out.h > kMaxSpriteSide) return false;
  out.cx = static_cast<int>(std::lround((xs[0] + xs[2]) / 2));
  out.cy = static_cast<int>(std::lround((ys[0] + ys[2]) / 2));
  out.steps = spriteSteps(out.w, out.h);
  if (out.w == out.h && out.w <= roundUpTo) {
    out.step = 0;
    return true;
  }
  const long k = std::lround(std::atan2(e1y, e1x) / (2 * std::numbers::pi) * out.steps);
  out.step = static_cast<int>(((k % out.steps) + out.steps) % out.steps);
  return true;
}

TurnedSprite::TurnedSprite(const PaddedPremul& src, int w, int h, int step, int steps, Workers* workers) {
  if (src.empty() || w <= 0 || h <= 0 || steps <= 0) return;
  const double phi = 2 * std::numbers::pi * step / steps;
  const double c = std::cos(phi), s = std::sin(phi);
  const double sw = src.width(), sh = src.height();
  PixelMap map{w / sw * c, w / sw * s, -h / sh * s, h / sh * c, 0, 0};
  map.tx = -(map.a * sw + map.c * sh) / 2;
  map.ty = -(map.b * sw + map.d * sh) / 2;
  const Rect box = mappedBounds(src.width(), src.height(), map);
  if (box.empty()) return;
  // Sparks are made by the hundred: the picture is turned in a buffer kept for the next one
  // (unless it is large), so making one costs no fresh memory.
  constexpr size_t kKept = 1024 * 1024;
  thread_local std::vector<uint32_t> kept;
  std::vector<uint32_t> own;
  const size_t area = static_cast<size_t>(box.w) * box.h;
  std::vector<uint32_t>& buffer = area <= kKept ? kept : own;
  if (buffer.size() < area) buffer.resize(area);
  const View pic{reinterpret_cast<uint8_t*>(buffer.data()), box.w, box.h, 4 * static_cast<size_t>(box.w)};
  map.tx -= box.x;
  map.ty -= box.y;
  std::vector<SpriteRow> rows(static_cast<size_t>(box.h));
  // Rows [from, to) turned, and their runs and the bounding box of what is visible in them, in
  // one pass.
  struct Part {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool white = true, core = false;
    long corePixels = 0;
  };
  auto make = [&](int from, int to, Part& part) {
    part.x0 = box.w, part.y0 = box.h;
    std::fill_n(buffer.begin() + static_cast<ptrdiff_t>(from) * box.w, static_cast<size_t>(to - from) * box.w, 0u);
    // Blended over transparency, the samples stay premultiplied, exactly as they would be blended.
    transformInto(pic, src, map, {0, from, box.w, to - from}, Store::OverClear);
    for (int y = from; y < to; ++y) {
      const RowScan scan = scanRow(buffer.data() + static_cast<size_t>(y) * box.w, box.w);
      if (scan.to <= scan.from) continue;
      SpriteRow& row = rows[static_cast<size_t>(y)];
      row.from = static_cast<int16_t>(scan.from), row.to = static_cast<int16_t>(scan.to);
      row.coreFrom = static_cast<int16_t>(scan.coreFrom), row.coreTo = static_cast<int16_t>(scan.coreTo);
      part.white = part.white && scan.white;
      part.core = part.core || scan.coreTo > scan.coreFrom;
      part.corePixels += scan.coreTo - scan.coreFrom;
      part.x0 = std::min(part.x0, scan.from), part.x1 = std::max(part.x1, scan.to);
      part.y0 = std::min(part.y0, y), part.y1 = y + 1;
    }
  };
  // A large one in parts of kPartRows rows, shared out among the workers.
  constexpr int kPartRows = 32;
  const int parts = static_cast<long>(area) >= kMadeInParts ? (box.h + kPartRows - 1) / kPartRows : 1;
  std::vector<Part> made(static_cast<size_t>(parts));
  auto makePart = [&](size_t k, unsigned) {
    const int from = static_cast<int>(k) * kPartRows;
    make(parts == 1 ? 0 : from, parts == 1 ? box.h : std::min(box.h, from + kPartRows), made[k]);
  };
  if (workers && parts > 1) {
    src.blockCounts();  // read by every part; made once, before they run
    workers->run(static_cast<size_t>(parts), makePart);
  } else {
    for (size_t k = 0; k < made.size(); ++k) makePart(k, 0);
  }
  int x0 = box.w, x1 = 0, y0 = box.h, y1 = 0;
  white_ = true;
  for (const Part& part : made) {
    white_ = white_ && part.white;
    core_ = core_ || part.core;
    corePixels_ += part.corePixels;
    if (part.y1 <= part.y0) continue;
    x0 = std::min(x0, part.x0), x1 = std::max(x1, part.x1), y0 = std::min(y0, part.y0), y1 = std::max(y1, part.y1);
  }
  if (x1 <= x0 || y1 <= y0) {
    white_ = core_ = false;
    corePixels_ = 0;
    return;
  }
  // Kept only within the visible pixels' bounding box.
  ox_ = box.x + x0;
  oy_ = box.y + y0;
  width_ = x1 - x0;
  height_ = y1 - y0;
  const size_t count = static_cast<size_t>(width_) * height_;
  // Filled row by row below, without clearing the memory first.
  if (white_) alpha_.resize(count);
  else pixels_.reserve(count);
  rows_.assign(rows.begin() + y0, rows.begin() + y1);
  for (int y = 0; y < height_; ++y) {
    SpriteRow& row = rows_[static_cast<size_t>(y)];
    if (row.to > row.from) {
      row.from = static_cast<int16_t>(row.from - x0), row.to = static_cast<int16_t>(row.to - x0);
    }
    if (row.coreTo > row.coreFrom) {
      row.coreFrom = static_cast<int16_t>(row.coreFrom - x0), row.coreTo = static_cast<int16_t>(row.coreTo - x0);
    }
    const uint32_t* r = buffer.data() + static_cast<size_t>(y0 + y) * box.w + x0;
    if (white_) {
      uint8_t* a = alpha_.data() + static_cast<size_t>(y) * width_;
      for (int x = 0; x < width_; ++x) a[x] = static_cast<uint8_t>(r[x] >> 24);
    } else {
      pixels_.insert(pixels_.end(), r, r + width_);
    }
  }
}

TurnedSprite TurnedSprite::mirrored(const TurnedSprite& o) {
  TurnedSprite m;
  m.ox_ = -(o.ox_ + o.width_);
  m.oy_ = o.oy_;
  m.width_ = o.width_;
  m.height_ = o.height_;
  m.white_ = o.white_;
  m.core_ = o.core_;
  m.corePixels_ = o.corePixels_;
  m.rows_ = o.rows_;
  const int w = o.width_;
  for (SpriteRow& r : m.rows_) {
    const SpriteRow was = r;
    if (was.to > was.from) r.from = static_cast<int16_t>(w - was.to), r.to = static_cast<int16_t>(w - was.from);
    if (was.coreTo > was.coreFrom)
      r.coreFrom = static_cast<int16_t>(w - was.coreTo), r.coreTo = static_cast<int16_t>(w - was.coreFrom);
  }
  m.pixels_.resize(o.pixels_.size());
  m.alpha_.resize(o.alpha_.size());
  for (int y = 0; y < o.height_; ++y) {
    const size_t row = static_cast<size_t>(y) * w;
    if (o.white_) std::reverse_copy(o.alpha_.begin() + row, o.alpha_.begin() + row + w, m.alpha_.begin() + row);
    else std::reverse_copy(o.pixels_.begin() + row, o.pixels_.begin() + row + w, m.pixels_.begin() + row);
  }
  return m;
}

void SpriteView::draw(const View& dst, int cx, int cy, const Rect& clip, Store store, Modulate m,
                      const Occlusion* hidden, ComposeKernel kernel) const {
  if ((store != Store::Over && store != Store::Add) || m.a == 0 || empty() || dst.empty()) return;
  const Rect area = bounds(cx, cy).intersected(clip).intersected(dst.bounds());
  if (area.empty()) return;
  const RowBlend blend{store, m.identity(), mul255(m.r, m.a), mul255(m.g, m.a), mul255(m.b, m.a), m.a,
                       hidden ? hidden->self : uint16_t{0}};
  const int left = cx + ox, top = cy + oy;
#if PELLOMAR_PIXELS_X86
  if (white && (kernel == ComposeKernel::Best || kernel == ComposeKernel::Avx512) && cpuHasAvx512()) {
    blend.avx512White({rows, static_cast<const uint8_t*>(pixels), static_cast<size_t>(width), left, top, area, dst,
                       hidden ? hidden->depth : nullptr, hidden ? hidden->pitch : 0});
    return;
  }
#endif
  for (int y = area.y; y < area.y + area.h; ++y) {
    const SpriteRow& r = rows[static_cast<size_t>(y - top)];
    const int x0 = std::max(area.x, left + r.from), x1 = std::min(area.x + area.w, left + r.to);
    if (x1 <= x0) continue;
    const uint16_t* depth =
        hidden && hidden->depth ? hidden->depth + hidden->pitch * static_cast<size_t>(y) + x0 : nullptr;
    const size_t at = static_cast<size_t>(y - top) * width + (x0 - left);
    uint8_t* out = dst.row(y) + 4 * static_cast<size_t>(x0);
    if (white) blend.run<true>(out, static_cast<const uint8_t*>(pixels) + at, x1 - x0, depth, kernel);
    else blend.run<false>(out, static_cast<const uint32_t*>(pixels) + at, x1 - x0, depth, kernel);
  }
}

void SpriteView::prefetch(int cy, int y0, int y1, bool withPixels) const {
  const int from = std::max(0, y0 - (cy + oy)), to = std::min(height, y1 - (cy + oy));
  if (to <= from) return;
  const char* r = reinterpret_cast<const char*>(rows + from);
  for (size_t at = 0; at < static_cast<size_t>(to - from) * sizeof(SpriteRow); at += 64) __builtin_prefetch(r + at);
  if (!withPixels) return;
  const size_t pixel = white ? 1 : 4;
  const char* base = static_cast<const char*>(pixels) + pixel * static_cast<size_t>(width) * from;
  const size_t bytes = pixel * static_cast<size_t>(width) * (to - from);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(base + at);
}

void SpriteView::markCore(uint16_t* depth, size_t pitch, int cx, int cy, const Rect& clip, uint16_t value) const {
  if (!core) return;
  const Rect area = bounds(cx, cy).intersected(clip);
  const int left = cx + ox, top = cy + oy;
  for (int y = area.y; y < area.y + area.h; ++y) {
    const SpriteRow& r = rows[static_cast<size_t>(y - top)];
    const int x0 = std::max(area.x, left + r.coreFrom), x1 = std::min(area.x + area.w, left + r.coreTo);
    uint16_t* d = depth + pitch * static_cast<size_t>(y);
    for (int x = x0; x < x1; ++x) d[x] = value;
  }
}

}  // namespace platform::pixels
