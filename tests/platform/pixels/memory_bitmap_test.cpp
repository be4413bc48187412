#include "platform/pixels/memory_bitmap.hpp"

#include <gtest/gtest.h>

namespace {

using namespace platform::pixels;

TEST(MemoryBitmap, PixelsShowAfterInvalidateWithTheirRectangle) {
  MemoryBitmap m(5, 4);
  EXPECT_EQ(m.takeDirty(), (Rect{0, 0, 5, 4}));  // the first upload covers everything
  EXPECT_TRUE(m.setPixel(1, 1, 1.0f, 0.0f, 0.5f, 1.0f));
  EXPECT_TRUE(m.setPixel(3, 2, Rgba{1, 2, 3, 4}));
  EXPECT_EQ(m.getPixel(1, 1), (Rgba{255, 0, 128, 255}));
  EXPECT_EQ(m.version(), 0u);
  EXPECT_TRUE(m.takeDirty().empty());  // nothing shows before invalidate
  m.invalidate();
  EXPECT_EQ(m.version(), 1u);
  EXPECT_EQ(m.takeDirty(), (Rect{1, 1, 3, 2}));
  EXPECT_EQ(m.bitmap().pixel(3, 2), (Rgba{1, 2, 3, 4}));
  m.invalidate();  // nothing new: the renderer has nothing to do
  EXPECT_EQ(m.version(), 1u);
  m.setPixel(1, 1, 1.0f, 0.0f, 0.5f, 1.0f);  // the same colour again changes nothing
  m.invalidate();
  EXPECT_EQ(m.version(), 1u);
}

TEST(MemoryBitmap, OutsideAndAfterReleaseNothingHappens) {
  MemoryBitmap m(2, 2);
  EXPECT_FALSE(m.setPixel(2, 0, 1, 1, 1));
  EXPECT_FALSE(m.setPixel(0, -1, 1, 1, 1));
  EXPECT_EQ(m.getPixel(5, 5), Rgba{});
  m.setPixel(0, 0, 1, 1, 1);
  m.releaseSelf();
  EXPECT_TRUE(m.released());
  EXPECT_TRUE(m.bitmap().empty());
  EXPECT_FALSE(m.setPixel(0, 0, 1, 1, 1));
  m.invalidate();
  EXPECT_EQ(m.version(), 0u);
  EXPECT_TRUE(m.takeDirty().empty());
  m.releaseSelf();  // twice is harmless
  EXPECT_TRUE(MemoryBitmap(-3, 2).bitmap().empty());
}

}  // namespace
