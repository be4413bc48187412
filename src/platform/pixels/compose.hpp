#pragma once
// Drawing straight-alpha pictures pixel for pixel onto a frame: the software renderer's
// inner loop. The blend modes are those the renderer offers on every back end, with the same
// formulas, so a frame drawn here matches one drawn by the GPU:
//   Copy      dst = src (an opaque picture needs no blending)
//   Over      dstRGB = srcRGB * srcA + dstRGB * (1 - srcA), dstA = srcA + dstA * (1 - srcA)
//   Add       dstRGB = dstRGB + srcRGB * srcA (saturating), dstA kept
//   Multiply  dstRGB = srcRGB * dstRGB + dstRGB * (1 - srcA), dstA kept
#include <cstdint>

#include "platform/pixels/view.hpp"

namespace platform::pixels {

enum class Blend { Copy, Over, Add, Multiply };

// What each source pixel is multiplied by before it is blended (tint and opacity), 0 to 255.
struct Modulate {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool identity() const { return (r & g & b & a) == 255; }
  bool operator==(const Modulate&) const = default;
};

// How the rows are worked through: the widest vectors this processor offers (AVX-512, else AVX2
// on x86), or a named narrower way. Every way gives the same pixels; tests compare them.
enum class ComposeKernel { Best, Avx512, Avx2, Scalar };
// Whether this processor can run `kernel`; one it cannot run falls back to the scalar one.
bool composeKernelAvailable(ComposeKernel kernel);

// Draws `src` with its top-left pixel at (x, y) of `dst`, touching only pixels inside `clip`
// (dst pixels; clipped to dst as well).
void compose(const View& dst, const ConstView& src, int x, int y, const Rect& clip, Blend blend,
             Modulate m = {}, ComposeKernel kernel = ComposeKernel::Best);

// One run of `count` pixels.
void composeRow(uint8_t* dst, const uint8_t* src, int count, Blend blend, Modulate m = {},
                ComposeKernel kernel = ComposeKernel::Best);

// Whether every pixel of the view has opacity 255.
bool isOpaque(const ConstView& v);

}  // namespace platform::pixels
