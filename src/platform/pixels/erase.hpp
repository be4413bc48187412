#pragma once
// The erase preset for stamps that land unscaled on whole pixels, the scratch game's inner loop.
// On straight-alpha pixels that erase only scales the canvas's opacity, so the colour bytes stay
// as stored; and since a stroke passes over the same pixels again and again, rows already clear
// are passed over.
#include <cstdint>

#include "platform/pixels/bitmap.hpp"

namespace platform::pixels {

// How eraseStamp works through the pixels: the widest vectors this processor offers (AVX2,
// else SSE2 on x86), or a named narrower way. Results are the same; tests compare them.
enum class EraseKernel { Best, Avx2, Sse2, Scalar };

// Whether this processor can run `kernel`: Best and Scalar always; Sse2 on x86; Avx2 where the
// processor has it.
bool eraseKernelAvailable(EraseKernel kernel);

// Sets each canvas pixel's opacity in `target` (inside the canvas) to
// mul255(opacity, 255 - mul255(brush opacity, alpha)), the brush pixel (bx, by) meeting target's
// top-left corner and the brush covering all of target; `alpha` is 0 to 255. Colour bytes are
// not touched. The result is exactly that of Blender's erase, pixel for pixel; a kernel this
// processor cannot run falls back to the scalar one.
void eraseStamp(Bitmap& canvas, const Bitmap& brush, const Rect& target, int bx, int by,
                uint32_t alpha, EraseKernel kernel = EraseKernel::Best);

}  // namespace platform::pixels
