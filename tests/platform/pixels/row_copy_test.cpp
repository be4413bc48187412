/*
 * Copies rows between buffers with copyRows and compares both the bytes that should arrive and the
 * 0xEE filler around them. Tightly packed rows and empty copies follow.
 */
#include "platform/pixels/row_copy.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::pixels::copyRows;

TEST(CopyRows, CopiesEveryRowWidthExactlyAndNothingBeside) {
  // Widths around the 32-byte pieces and their overlapping tail, up to rows longer than a
  // piecewise copy takes; also rows laid end to end in both pictures.
  constexpr size_t kSrcPitch = 4200, kDstPitch = 4300;
  std::vector<uint8_t> src(kSrcPitch * 5);
  // i * 7 alone repeats every 256 bytes; adding i / 251 makes bytes that far apart differ, so a
  // copy from such a wrong offset is noticed.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + i / 251);
  for (size_t bytes : {4, 28, 32, 36, 60, 64, 68, 96, 100, 192, 196, 384, 2400, 4100}) {
    std::vector<uint8_t> dst(kDstPitch * 5, 0xEE);
    copyRows(dst.data() + 8, kDstPitch, src.data() + 12, kSrcPitch, bytes, 4);
    // Only four rows are copied; the fifth must remain filler, which shows a copy running one row
    // too far.
    for (size_t row = 0; row < 5; ++row) {
      const uint8_t* d = dst.data() + row * kDstPitch;
      if (row < 4) {
        ASSERT_EQ(std::memcmp(d + 8, src.data() + row * kSrcPitch + 12, bytes), 0) << bytes << " row " << row;
      }
      for (size_t i = 0; i < kDstPitch; ++i) {
        if (row < 4 && i >= 8 && i < 8 + bytes) continue;
        ASSERT_EQ(d[i], 0xEE) << bytes << " bytes: row " << row << " byte " << i << " written";
      }
    }
    std::vector<uint8_t> packed(bytes * 3, 0xEE);
    copyRows(packed.data(), bytes, src.data(), bytes, bytes, 3);
    EXPECT_EQ(std::memcmp(packed.data(), src.data(), bytes * 3), 0) << bytes;
  }
  std::vector<uint8_t> untouched(64, 0xEE);
  // Zero rows, then zero bytes per row: neither may write anything.
  copyRows(untouched.data(), 64, src.data(), 64, 32, 0);
  copyRows(untouched.data(), 64, src.data(), 64, 0, 2);
  EXPECT_EQ(untouched, std::vector<uint8_t>(64, 0xEE));
}

}  // namespace
