/*
 * Copies a rectangle of bytes between buffers whose rows may lie at different distances, picking
 * one of three ways by its shape. copyRows drops empty requests, moves tightly packed rows as one
 * block, and gives rows of moderate length to an AVX2 loop if the processor has it. Whatever is
 * left goes through one memcpy per row, and the bytes written are the same whichever way is taken.
 */
#include "platform/pixels/row_copy.hpp"

#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && !defined(PELLOMAR_NO_SIMD)
#define PELLOMAR_ROWS_X86 1
#include <immintrin.h>
#endif

namespace platform::pixels {

namespace {

void copyPlain(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, size_t rowBytes,
               int rows) {
  for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch) std::memcpy(dst, src, rowBytes);
}

#if PELLOMAR_ROWS_X86
// A stamp's rows are a few hundred bytes: moving them inline in 32-byte pieces, the last piece
// overlapping the one before, saves memcpy's call and size dispatch on every row.
__attribute__((target("avx2"))) void copyAvx2(uint8_t* dst, size_t dstPitch, const uint8_t* src,
                                              size_t srcPitch, size_t rowBytes, int rows) {
  // Needs rowBytes >= 32, or this wraps around; copyRows checks it. For 100 bytes the pieces start
  // at 0, 32, 64 and 68.
  const size_t last = rowBytes - 32;
  for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch) {
    size_t i = 0;
    for (; i + 64 <= rowBytes; i += 64) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 32));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), a);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 32), b);
    }
    // Strictly less: with exactly 32 bytes left, the final piece alone covers them.
    if (i + 32 < rowBytes) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    }
    if (i < rowBytes) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + last),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + last)));
    }
  }
}

bool hasAvx2() {
  // Detected on the first call and kept, so later calls only read the result.
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return yes;
}
#endif

}  // namespace

void copyRows(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, size_t rowBytes,
              int rows) {
  // A negative count must stop here, since the cast below would make it huge.
  if (rows <= 0 || rowBytes == 0) return;
  // Both pitches must match, or bytes between the rows would be overwritten.
  if (rowBytes == dstPitch && rowBytes == srcPitch) {
    std::memcpy(dst, src, rowBytes * static_cast<size_t>(rows));  // whole rows lie end to end
    return;
  }
#if PELLOMAR_ROWS_X86
  if (rowBytes >= 32 && rowBytes <= 4096 && hasAvx2()) {
    copyAvx2(dst, dstPitch, src, srcPitch, rowBytes, rows);
    return;
  }
#endif
  copyPlain(dst, dstPitch, src, srcPitch, rowBytes, rows);
}

}  // namespace platform::pixels
