#pragma once
// Which vector instructions the pixel loops may use on this processor.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(PELLOMAR_NO_SIMD)
#define PELLOMAR_PIXELS_X86 1
#include <immintrin.h>
#endif

namespace platform::pixels {

// True where the processor runs AVX2 (checked once).
inline bool cpuHasAvx2() {
#if PELLOMAR_PIXELS_X86
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return yes;
#else
  return false;
#endif
}

// True where the processor runs the AVX-512 foundation with its byte, word and 256-bit forms.
inline bool cpuHasAvx512() {
#if PELLOMAR_PIXELS_X86
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
  }();
  return yes;
#else
  return false;
#endif
}

// True where the processor fetches a cache line ready to be written (PREFETCHW).
inline bool cpuHasPrefetchW() {
#if PELLOMAR_PIXELS_X86
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("prfchw") != 0;
  }();
  return yes;
#else
  return false;
#endif
}

// Asks for the cache line holding `p` to be brought into this processor's cache ready to be
// written. What helper threads read or wrote in the frame before sits in their caches, and a
// store that reaches such a line waits while the line is taken over from them; asked for ahead,
// the lines come while the work goes on.
inline void prefetchForWriting(const void* p) {
#if PELLOMAR_PIXELS_X86
  if (cpuHasPrefetchW()) asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p, 1);
#endif
}

}  // namespace platform::pixels
