#pragma once
// Copying a rectangle of pixel rows between pictures of different pitch: the upload of a
// canvas's changed rectangle, which is short rows far apart.
#include <cstddef>
#include <cstdint>

namespace platform::pixels {

// Copies `rows` rows of `rowBytes` bytes each; consecutive rows lie `srcPitch` and `dstPitch`
// bytes apart. Source and destination must not overlap.
void copyRows(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, size_t rowBytes,
              int rows);

}  // namespace platform::pixels
