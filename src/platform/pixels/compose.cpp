/*
 * Composes four-byte pixels with opacity in byte 3 onto a destination, row by row. compose clips
 * the source and passes row pointers and pitches to composeRows, as composeRow does for a single
 * run. There one kernel is chosen for the whole call, its constants are built from the Modulate,
 * and the blend mode picks the routine run on each row. The per-pixel functions define the
 * arithmetic and the vector kernels must reproduce it bit for bit, so a changed formula has to
 * change in each kernel.
 */
#include "platform/pixels/compose.hpp"

#include <algorithm>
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
  // Adding 127 before the division rounds to the nearest value, and as 255 is odd there are no
  // ties. With s = 200, a = 128 and d = 100 the sum is 25600 + 12700 + 127 = 38427, which gives
  // 150.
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

// An opacity of 0 has no early way out here, because the source colour counts without being
// weighted by it. The sum can pass 255 for the same reason: s = 255, d = 200 and opacity 0 give
// 200 + 200, which is cut to 255.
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
// (t + (t >> 8)) >> 8 divides by 255 exactly for these values, so every pixel comes out as the
// scalar loops make it. Runs of wholly opaque or wholly transparent pixels, the bulk of every
// picture, are stored or passed over without arithmetic.
struct Avx2Rows {
  __m256i alphaMask, lane3, zero, k255, half, spreadLo, spreadHi, mod;
  Modulate m;
  bool modulated;

  [[gnu::target("avx2")]] explicit Avx2Rows(const Modulate& mod8) : m(mod8) {
    alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    lane3 = _mm256_set1_epi64x(static_cast<long long>(0x00FF000000000000ull));
    zero = _mm256_setzero_si256();
    k255 = _mm256_set1_epi16(255);
    half = _mm256_set1_epi16(128);
    // Spreads each pixel's opacity byte over its four 16-bit lanes (low and high pixel pairs).
    spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    // Unpacking works inside each 128-bit half: the low unpack takes a half's pixels 0 and 1, with
    // opacity in bytes 3 and 7, and the high one pixels 2 and 3, with opacity in bytes 11 and 15.
    // An index of -1 writes a zero, which makes each opacity a 16-bit number.
    spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    mod = _mm256_set1_epi64x(static_cast<long long>(static_cast<uint64_t>(m.r) | static_cast<uint64_t>(m.g) << 16 |
                                                    static_cast<uint64_t>(m.b) << 32 | static_cast<uint64_t>(m.a) << 48));
    modulated = !m.identity();
  }

  // (t + (t >> 8)) >> 8, the rounded t / 255 of t = x + 128, in one multiply: the same for every
  // 16-bit t.
  [[gnu::target("avx2")]] static __m256i div255(__m256i t) {
    // 257 is 256 + 1, and keeping the high 16 bits is the shift by 16. For 200 * 128 + 128 = 25728
    // the product is 6612096, whose high half is 100; 25600 / 255 is 100.4.
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
  }

  // Widening leaves the pixels in two groups that are not in picture order, since unpacking works
  // per 128-bit half. Packing works per half too and puts them back, so no permutation is needed.
  [[gnu::target("avx2")]] __m256i modulated8(__m256i s) const {
    __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
    lo = div255(_mm256_add_epi16(_mm256_mullo_epi16(lo, mod), half));
    hi = div255(_mm256_add_epi16(_mm256_mullo_epi16(hi, mod), half));
    return _mm256_packus_epi16(lo, hi);
  }

  [[gnu::target("avx2")]] __m256i blendHalf(__m256i s16, __m256i d16, __m256i a16) const {
    // The source's opacity lane is replaced by 255 so that one formula serves all four lanes: (255
    // * a + d * (255 - a)) / 255 is a plus the scaled destination opacity, as in overPixel.
    const __m256i x = _mm256_or_si256(_mm256_andnot_si256(lane3, s16), _mm256_and_si256(lane3, k255));
    const __m256i t = _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, a16),
                                                        _mm256_mullo_epi16(d16, _mm256_sub_epi16(k255, a16))),
                                       half);
    return div255(t);
  }

  // The source's colour times its opacity, nothing in the opacity lane.
  [[gnu::target("avx2")]] __m256i addend(__m256i s) const {
    const __m256i lo = div255(_mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), _mm256_shuffle_epi8(s, spreadLo)), half));
    const __m256i hi = div255(_mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), _mm256_shuffle_epi8(s, spreadHi)), half));
    // Clearing lane 3 is what keeps the destination's opacity: the saturating add that follows
    // adds 0 there.
    return _mm256_packus_epi16(_mm256_andnot_si256(lane3, lo), _mm256_andnot_si256(lane3, hi));
  }

  [[gnu::target("avx2")]] void over(uint8_t* d, const uint8_t* s, int count) const {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
      // Scaling has to come before the opacity tests, because m can make an opaque pixel
      // translucent, and tested too early it would be stored without blending.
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
    // The last 0 to 7 pixels are read from the unscaled source, so m goes along and scales them
    // here for the first time.
    scalarRow(d + 4 * i, s + 4 * i, count - i, m, overPixel);
  }

  [[gnu::target("avx2")]] void add(uint8_t* d, const uint8_t* s, int count) const {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
      if (modulated) sv = modulated8(sv);
      if (_mm256_testz_si256(sv, alphaMask)) continue;  // all transparent
      __m256i* out = reinterpret_cast<__m256i*>(d + 4 * i);
      _mm256_storeu_si256(out, _mm256_adds_epu8(_mm256_loadu_si256(out), addend(sv)));
    }
    scalarRow(d + 4 * i, s + 4 * i, count - i, m, addPixel);
  }

  [[gnu::target("avx2")]] void copy(uint8_t* d, const uint8_t* s, int count) const {
    int i = 0;
    for (; i + 8 <= count; i += 8)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i),
                          modulated8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i))));
    copyRow(d + 4 * i, s + 4 * i, count - i, m);
  }
};

#define PELLOMAR_AVX512 [[gnu::target("avx512f,avx512bw,avx512vl")]]

// The same sixteen pixels at a time, a row's last pixels under a mask, so no pixel is left to a
// scalar loop.
struct Avx512Rows {
  // Colour covers the three lower lanes of a widened pixel, so a plain AND drops the opacity lane.
  // The Modulate itself isn't kept as in Avx2Rows, since no scalar tail needs it.
  __m512i alphaMask, lane3, colour, zero, k255, half, spreadLo, spreadHi, mod;
  bool modulated;

  PELLOMAR_AVX512 explicit Avx512Rows(const Modulate& m) {
    alphaMask = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    lane3 = _mm512_set1_epi64(static_cast<long long>(0x00FF000000000000ull));
    colour = _mm512_set1_epi64(static_cast<long long>(0x0000FFFFFFFFFFFFull));
    zero = _mm512_setzero_si512();
    k255 = _mm512_set1_epi16(255);
    half = _mm512_set1_epi16(128);
    spreadLo = lanePattern(0xFF03FF03FF03FF03ull, 0xFF07FF07FF07FF07ull);
    spreadHi = lanePattern(0xFF0BFF0BFF0BFF0Bull, 0xFF0FFF0FFF0FFF0Full);
    mod = _mm512_set1_epi64(static_cast<long long>(static_cast<uint64_t>(m.r) | static_cast<uint64_t>(m.g) << 16 |
                                                   static_cast<uint64_t>(m.b) << 32 | static_cast<uint64_t>(m.a) << 48));
    modulated = !m.identity();
  }

  // A 16-byte pattern of the AVX2 kernel in every 128-bit lane.
  PELLOMAR_AVX512 static __m512i lanePattern(unsigned long long first, unsigned long long second) {
    const auto a = static_cast<long long>(first), b = static_cast<long long>(second);
    return _mm512_set_epi64(b, a, b, a, b, a, b, a);
  }

  // (t + (t >> 8)) >> 8, the rounded t / 255 of t = x + 128, in one multiply: the same for every
  // 16-bit t.
  PELLOMAR_AVX512 static __m512i div255(__m512i t) {
    return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257));
  }

  PELLOMAR_AVX512 __m512i modulated16(__m512i s) const {
    __m512i lo = _mm512_unpacklo_epi8(s, zero), hi = _mm512_unpackhi_epi8(s, zero);
    lo = div255(_mm512_add_epi16(_mm512_mullo_epi16(lo, mod), half));
    hi = div255(_mm512_add_epi16(_mm512_mullo_epi16(hi, mod), half));
    return _mm512_packus_epi16(lo, hi);
  }

  PELLOMAR_AVX512 __m512i blendHalf(__m512i s16, __m512i d16, __m512i a16) const {
    const __m512i x = _mm512_or_si512(_mm512_and_si512(colour, s16), _mm512_and_si512(lane3, k255));
    const __m512i t = _mm512_add_epi16(_mm512_add_epi16(_mm512_mullo_epi16(x, a16),
                                                        _mm512_mullo_epi16(d16, _mm512_sub_epi16(k255, a16))),
                                       half);
    return div255(t);
  }

  PELLOMAR_AVX512 __m512i addend(__m512i s) const {
    const __m512i lo = div255(_mm512_add_epi16(
        _mm512_mullo_epi16(_mm512_unpacklo_epi8(s, zero), _mm512_shuffle_epi8(s, spreadLo)), half));
    const __m512i hi = div255(_mm512_add_epi16(
        _mm512_mullo_epi16(_mm512_unpackhi_epi8(s, zero), _mm512_shuffle_epi8(s, spreadHi)), half));
    return _mm512_packus_epi16(_mm512_and_si512(colour, lo), _mm512_and_si512(colour, hi));
  }

  // One bit for each pixel, the lowest for the first: left = 5 gives (1 << 5) - 1 = 31, binary
  // 11111. left must not be negative, and the shift is reached only below 16.
  PELLOMAR_AVX512 static __mmask16 lanes(int left) {
    return left >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << left) - 1);
  }

  // Sixteen pixels of source over destination; the last few of a row (`Tail`) under the mask
  // `k`. Whole vectors load and store unmasked: masked stores are slow on some processors, and
  // a blended vector holds the destination's own pixels wherever the source is transparent.
  template <bool Tail>
  PELLOMAR_AVX512 void over16(uint8_t* d, const uint8_t* s, __mmask16 k) const {
    // The masked load touches only the pixels under k and fills the other lanes with zero, so a
    // row may end where its memory ends.
    __m512i sv = Tail ? _mm512_maskz_loadu_epi32(k, s) : _mm512_loadu_si512(s);
    if (modulated) sv = modulated16(sv);
    const __mmask16 opaque = _mm512_mask_cmpeq_epi32_mask(k, _mm512_and_si512(sv, alphaMask), alphaMask);
    // Compared with k and not with 0xFFFF, so the zeroed lanes past a tail don't count: five
    // opaque pixels give 31, which equals their k, and they are stored without blending.
    if (opaque == k) {
      store<Tail>(d, k, sv);
      return;
    }
    if (!_mm512_mask_test_epi32_mask(k, sv, alphaMask)) return;
    const __m512i dv = Tail ? _mm512_maskz_loadu_epi32(k, d) : _mm512_loadu_si512(d);
    const __m512i lo = blendHalf(_mm512_unpacklo_epi8(sv, zero), _mm512_unpacklo_epi8(dv, zero),
                                 _mm512_shuffle_epi8(sv, spreadLo));
    const __m512i hi = blendHalf(_mm512_unpackhi_epi8(sv, zero), _mm512_unpackhi_epi8(dv, zero),
                                 _mm512_shuffle_epi8(sv, spreadHi));
    store<Tail>(d, k, _mm512_packus_epi16(lo, hi));
  }

  template <bool Tail>
  PELLOMAR_AVX512 void add16(uint8_t* d, const uint8_t* s, __mmask16 k) const {
    __m512i sv = Tail ? _mm512_maskz_loadu_epi32(k, s) : _mm512_loadu_si512(s);
    if (modulated) sv = modulated16(sv);
    if (!_mm512_mask_test_epi32_mask(k, sv, alphaMask)) return;
    const __m512i dv = Tail ? _mm512_maskz_loadu_epi32(k, d) : _mm512_loadu_si512(d);
    store<Tail>(d, k, _mm512_adds_epu8(dv, addend(sv)));
  }

  template <bool Tail>
  PELLOMAR_AVX512 static void store(uint8_t* d, __mmask16 k, __m512i v) {
    // Under the mask, pixels past the end of the run keep their bytes, which matters when the run
    // stops at a clip edge in the middle of a destination row. With Tail false, k isn't used.
    if (Tail) _mm512_mask_storeu_epi32(d, k, v);
    else _mm512_storeu_si512(d, v);
  }

  PELLOMAR_AVX512 void over(uint8_t* d, const uint8_t* s, int count) const {
    int i = 0;
    for (; i + 16 <= count; i += 16) over16<false>(d + 4 * i, s + 4 * i, 0xFFFF);
    if (i < count) over16<true>(d + 4 * i, s + 4 * i, lanes(count - i));
  }

  PELLOMAR_AVX512 void add(uint8_t* d, const uint8_t* s, int count) const {
    int i = 0;
    for (; i + 16 <= count; i += 16) add16<false>(d + 4 * i, s + 4 * i, 0xFFFF);
    if (i < count) add16<true>(d + 4 * i, s + 4 * i, lanes(count - i));
  }

  PELLOMAR_AVX512 void copy(uint8_t* d, const uint8_t* s, int count) const {
    int i = 0;
    for (; i + 16 <= count; i += 16) store<false>(d + 4 * i, 0xFFFF, modulated16(_mm512_loadu_si512(s + 4 * i)));
    if (i < count) {
      const __mmask16 k = lanes(count - i);
      store<true>(d + 4 * i, k, modulated16(_mm512_maskz_loadu_epi32(k, s + 4 * i)));
    }
  }
};

#undef PELLOMAR_AVX512

// The vectors are ANDed together and tested once, so a zero bit in one opacity byte survives to
// the test. Below eight pixels the accumulator is still the mask, the test passes and the scalar
// loop alone decides; a count of 0 gives true.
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

// The scalar loops in the shape of the vector ones.
struct ScalarRows {
  Modulate m;
  explicit ScalarRows(const Modulate& mod) : m(mod) {}
  void over(uint8_t* d, const uint8_t* s, int count) const { scalarRow(d, s, count, m, overPixel); }
  void add(uint8_t* d, const uint8_t* s, int count) const { scalarRow(d, s, count, m, addPixel); }
  void copy(uint8_t* d, const uint8_t* s, int count) const { copyRow(d, s, count, m); }
};

// The kernel rows are drawn with: the one asked for where this processor runs it, else scalar.
ComposeKernel kernelFor(ComposeKernel k) {
  // Best is resolved here, so the switch in composeRows never meets it. A named kernel that can't
  // run becomes Scalar directly, not the next narrower vector kernel.
  if (k == ComposeKernel::Best) {
    if (cpuHasAvx512()) return ComposeKernel::Avx512;
    if (cpuHasAvx2()) return ComposeKernel::Avx2;
    return ComposeKernel::Scalar;
  }
  return composeKernelAvailable(k) ? k : ComposeKernel::Scalar;
}

// `rows` rows of `count` pixels, the kernel's constants set up once for all of them.
template <class Rows>
void composeRows(const Rows& k, uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, int count,
                 int rows, Blend blend, const Modulate& m) {
  // Each row of a part of a large picture starts a fresh run through memory: the start of a row
  // a little further down is asked for while this one is composed (the processor follows a run
  // once it has begun).
  constexpr int kAhead = 2;
  // Short rows ask for their own length only, longer ones for their first 512 bytes: 100 pixels
  // are 400 bytes, which takes seven steps of 64.
  const size_t bytes = std::min<size_t>(512, 4 * static_cast<size_t>(count));
  for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch) {
    if (y + kAhead < rows) {
      const uint8_t* s = src + kAhead * srcPitch;
      const uint8_t* d = dst + kAhead * dstPitch;
      for (size_t at = 0; at < bytes; at += 64) {
        __builtin_prefetch(s + at);
        __builtin_prefetch(d + at, 1);
      }
    }
    // Rows must offer over, add and copy. Multiply has no vector form and runs through scalarRow
    // with every kernel, which is why m is passed beside k.
    switch (blend) {
      case Blend::Copy:
        if (m.identity()) std::memcpy(dst, src, 4 * static_cast<size_t>(count));
        else k.copy(dst, src, count);
        break;
      case Blend::Over: k.over(dst, src, count); break;
      case Blend::Add: k.add(dst, src, count); break;
      case Blend::Multiply: scalarRow(dst, src, count, m, multiplyPixel); break;
    }
  }
}

void composeRows(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, int count, int rows, Blend blend,
                 const Modulate& m, ComposeKernel kernel) {
  // This has to come before count is cast to size_t for the memcpy lengths, where a negative value
  // would become huge.
  if (count <= 0 || rows <= 0) return;
  switch (kernelFor(kernel)) {
#if PELLOMAR_PIXELS_X86
    case ComposeKernel::Avx512:
      // The kernel object as first argument selects the template above and not this function
      // again. The temporary lives until the call returns, so its constants serve all rows.
      composeRows(Avx512Rows(m), dst, dstPitch, src, srcPitch, count, rows, blend, m);
      return;
    case ComposeKernel::Avx2:
      composeRows(Avx2Rows(m), dst, dstPitch, src, srcPitch, count, rows, blend, m);
      return;
#endif
    default: composeRows(ScalarRows(m), dst, dstPitch, src, srcPitch, count, rows, blend, m); return;
  }
}

}  // namespace

// Best counts as available because kernelFor can settle on Scalar. Both processor checks are false
// in a build without the x86 code, and a value outside the enum gives false.
bool composeKernelAvailable(ComposeKernel kernel) {
  switch (kernel) {
    case ComposeKernel::Best:
    case ComposeKernel::Scalar: return true;
    case ComposeKernel::Avx2: return cpuHasAvx2();
    case ComposeKernel::Avx512: return cpuHasAvx2() && cpuHasAvx512();
  }
  return false;
}

// With a single row the pitch never leads to another one, so 0 does for both pictures.
void composeRow(uint8_t* dst, const uint8_t* src, int count, Blend blend, Modulate m, ComposeKernel kernel) {
  composeRows(dst, 0, src, 0, count, 1, blend, m, kernel);
}

void compose(const View& dst, const ConstView& src, int x, int y, const Rect& clip, Blend blend, Modulate m,
             ComposeKernel kernel) {
  if (dst.empty() || src.empty()) return;
  const Rect area = Rect{x, y, src.width, src.height}.intersected(clip).intersected(dst.bounds());
  if (area.empty()) return;
  // Copy still has to write at opacity 0, since it replaces the destination's pixels, opacity
  // included.
  if (m.a == 0 && blend != Blend::Copy) return;
  // The area is in destination pixels, so the source start is the area's corner minus the drawing
  // position. A source 10 wide at x = -3, cut only by the left edge, has area.x = 0 and area.w =
  // 7, and reading starts at source pixel 3, byte 12 of the row.
  composeRows(dst.row(area.y) + 4 * static_cast<size_t>(area.x), dst.pitch,
              src.row(area.y - y) + 4 * static_cast<size_t>(area.x - x), src.pitch, area.w, area.h, blend, m, kernel);
}

// Stops at the first row that holds a pixel below 255. A view without rows counts as opaque, so a
// caller that cares about emptiness has to ask separately.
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
