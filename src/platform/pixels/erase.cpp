/*
 * Lowers the canvas's opacity under a brush, row by row. eraseStamp turns the target rectangle
 * into two starting pointers with their pitches and hands them to one of three loops that give
 * equal results. Each loop first looks for opacity in the canvas row and skips the row when it
 * finds none. The vector loops leave the pixels after their last full group to erasePixels. The
 * caller must clip the target to both pictures beforehand, as the loops go by w and h alone.
 */
#include "platform/pixels/erase.hpp"

#include "platform/pixels/blend.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && !defined(PELLOMAR_NO_SIMD)
#define PELLOMAR_ERASE_X86 1
#include <immintrin.h>
#endif

namespace platform::pixels {

namespace {

// One stamp's rows: canvas and brush rows `pitch` bytes apart, `w` pixels each.
struct Rows {
  // Both pointers start at the stamp's own first pixel, while each pitch still spans a whole row
  // of its picture.
  uint8_t* dst;
  size_t dstPitch;
  const uint8_t* src;
  size_t srcPitch;
  int w, h;
};

// A count of 0 gives true, so a row without leftover pixels is judged by the vector test alone.
bool clearPixels(const uint8_t* p, int count) {
  uint32_t any = 0;
  for (int i = 0; i < count; ++i) any |= p[4 * i + 3];
  return any == 0;
}

// With canvas opacity 200, brush opacity 128 and alpha 255, the factor is 255 - 128 = 127 and the
// result is 200 * 127 / 255, rounded to 100.
void erasePixels(uint8_t* dst, const uint8_t* src, int count, uint32_t alpha) {
  for (int i = 0; i < count; ++i) {
    dst[4 * i + 3] = static_cast<uint8_t>(mul255(dst[4 * i + 3], 255 - mul255(src[4 * i + 3], alpha)));
  }
}

void eraseScalar(const Rows& r, uint32_t alpha) {
  for (int y = 0; y < r.h; ++y) {
    uint8_t* d = r.dst + r.dstPitch * y;
    if (!clearPixels(d, r.w)) erasePixels(d, r.src + r.srcPitch * y, r.w, alpha);
  }
}

#if PELLOMAR_ERASE_X86
// Pixels sit in 32-bit lanes with the opacity in the top byte (x86 is little-endian). Every
// product fits 16 bits, so 16-bit multiplies serve, and mul255(a, b) becomes
// mulhi(a * b + 128, 257), which rounds exactly as the scalar form does. Each row is first
// checked for any opacity at all: strokes pass over the same pixels again and again, and a row
// already clear stays clear.

template <bool kScaled>
[[gnu::target("avx2")]] void eraseAvx2(const Rows& r, uint32_t alpha) {
  const __m256i opacity = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i full = _mm256_set1_epi32(255), half = _mm256_set1_epi32(128);
  const __m256i m257 = _mm256_set1_epi32(257), scale = _mm256_set1_epi32(static_cast<int>(alpha));
  // A width of 21 gives 16 pixels in vectors and 5 for erasePixels.
  const int whole = r.w - r.w % 8;
  for (int y = 0; y < r.h; ++y) {
    uint8_t* d = r.dst + r.dstPitch * y;
    const uint8_t* s = r.src + r.srcPitch * y;
    __m256i any = _mm256_setzero_si256();
    for (int i = 0; i < whole; i += 8) {
      any = _mm256_or_si256(any, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * i)));
    }
    // The OR also gathered colour bytes, so only the opacity bits are tested. The leftover pixels
    // must be clear too before the row may be skipped.
    if (_mm256_testz_si256(any, opacity) && clearPixels(d + 4 * whole, r.w - whole)) continue;
    for (int i = 0; i < whole; i += 8) {
      const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * i));
      __m256i sa = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i)), 24);
      // Left out at alpha 255, where the scaling would return the brush opacity unchanged.
      if constexpr (kScaled) sa = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(sa, scale), half), m257);
      // For values 0 to 255, XOR with 255 equals 255 minus the value. The sum peaks at 255 * 255 +
      // 128 = 65153, which needs the unsigned high multiply that follows.
      const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi32(dv, 24), _mm256_xor_si256(sa, full)), half);
      const __m256i na = _mm256_slli_epi32(_mm256_mulhi_epu16(t, m257), 24);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), _mm256_blendv_epi8(dv, na, opacity));
    }
    erasePixels(d + 4 * whole, s + 4 * whole, r.w - whole, alpha);
  }
}

template <bool kScaled>
void eraseSse2(const Rows& r, uint32_t alpha) {
  const __m128i opacity = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i full = _mm_set1_epi32(255), half = _mm_set1_epi32(128);
  const __m128i m257 = _mm_set1_epi32(257), scale = _mm_set1_epi32(static_cast<int>(alpha));
  const int whole = r.w - r.w % 4;
  for (int y = 0; y < r.h; ++y) {
    uint8_t* d = r.dst + r.dstPitch * y;
    const uint8_t* s = r.src + r.srcPitch * y;
    __m128i any = _mm_setzero_si128();
    for (int i = 0; i < whole; i += 4) {
      any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i)));
    }
    // SSE2 has no testz, so each lane is compared with zero; all 16 mask bits set means no opacity
    // in any lane.
    const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(any, opacity), _mm_setzero_si128());
    if (_mm_movemask_epi8(none) == 0xFFFF && clearPixels(d + 4 * whole, r.w - whole)) continue;
    for (int i = 0; i < whole; i += 4) {
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
      __m128i sa = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i)), 24);
      if constexpr (kScaled) sa = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(sa, scale), half), m257);
      const __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi32(dv, 24), _mm_xor_si128(sa, full)), half);
      const __m128i na = _mm_slli_epi32(_mm_mulhi_epu16(t, m257), 24);
      // The shift left the low 24 bits of na zero, so OR joins it to the stored colour without a
      // byte blend.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_or_si128(_mm_andnot_si128(opacity, dv), na));
    }
    erasePixels(d + 4 * whole, s + 4 * whole, r.w - whole, alpha);
  }
}

bool hasAvx2() {
  // The processor is asked once and the answer kept. eraseAvx2 may only be called after this gave
  // true.
  static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return yes;
}
#endif

}  // namespace

bool eraseKernelAvailable(EraseKernel kernel) {
#if PELLOMAR_ERASE_X86
  return kernel != EraseKernel::Avx2 || hasAvx2();
#else
  return kernel == EraseKernel::Best || kernel == EraseKernel::Scalar;
#endif
}

void eraseStamp(Bitmap& canvas, const Bitmap& brush, const Rect& target, int bx, int by,
                uint32_t alpha, EraseKernel kernel) {
  if (target.empty() || alpha == 0) return;  // an invisible brush keeps every opacity as it is
  const Rows rows{canvas.row(target.y) + 4 * static_cast<size_t>(target.x), canvas.pitch(),
                  brush.row(by) + 4 * static_cast<size_t>(bx), brush.pitch(), target.w, target.h};
#if PELLOMAR_ERASE_X86
  const bool scaled = alpha != 255;
  if ((kernel == EraseKernel::Best || kernel == EraseKernel::Avx2) && hasAvx2()) {
    scaled ? eraseAvx2<true>(rows, alpha) : eraseAvx2<false>(rows, alpha);
    return;
  }
  // Avx2 requested on a processor without it also arrives here and runs the SSE2 loop.
  if (kernel != EraseKernel::Scalar) {
    scaled ? eraseSse2<true>(rows, alpha) : eraseSse2<false>(rows, alpha);
    return;
  }
#else
  (void)kernel;
#endif
  eraseScalar(rows, alpha);
}

}  // namespace platform::pixels
