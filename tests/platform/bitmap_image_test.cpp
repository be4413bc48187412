#include "platform/display/bitmap_image.hpp"

#include <gtest/gtest.h>

#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

namespace {

struct BitmapImageTest : ::testing::Test {
  RunFixture f;
  Display& d() { return f.rt().display(); }
  const std::uint8_t* at(const TexturePtr& frame, float x, float y) {
    auto p = d().toPixels(x, y);
    return frame->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

}  // namespace

TEST_F(BitmapImageTest, CellsWrittenOneByOneShowAsSharpSquares) {
  // A 4 x 4 checker of red and blue cells shown 200 units wide: 50 units a cell.
  auto bitmap = std::make_shared<pixels::MemoryBitmap>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) bitmap->setPixel(x, y, (x + y) % 2 ? 0.0f : 1.0f, 0, (x + y) % 2 ? 1.0f : 0.0f);
  bitmap->invalidate();
  auto img = newBitmapImage(&d().stage(), bitmap, 200, 200);
  img->x = 160;
  img->y = 240;
  auto frame = f.rt().capture();
  // Walking across the border of two cells, every pixel is wholly one cell's colour: linear
  // sampling would blend a purple band there.
  int mixed = 0;
  for (float x = 100; x < 160; x += 0.5f) {
    auto* p = at(frame, x, 165);
    if (!((p[0] > 250 && p[2] < 5) || (p[2] > 250 && p[0] < 5))) ++mixed;
  }
  EXPECT_EQ(mixed, 0);
  EXPECT_GT(at(frame, 85, 165)[0], 250);   // cell (0, 0) red
  EXPECT_GT(at(frame, 135, 165)[2], 250);  // cell (1, 0) blue

  // One cell painted green: the next frame shows it, and only that pixel travels.
  bitmap->setPixel(1, 0, 0, 1, 0);
  bitmap->invalidate();
  auto before = img->texture()->version;
  img->sync();
  EXPECT_GT(img->texture()->version, before);
  EXPECT_EQ(img->texture()->dirty.w, 1);
  EXPECT_EQ(img->texture()->dirty.h, 1);
  frame = f.rt().capture();
  auto* green = at(frame, 135, 165);
  EXPECT_GT(green[1], 250);
  EXPECT_LT(green[2], 5);
  // Pixels set but not yet invalidated do not show.
  bitmap->setPixel(0, 0, 0, 0, 0);
  frame = f.rt().capture();
  EXPECT_GT(at(frame, 85, 165)[0], 250);
  // A released bitmap shows nothing.
  bitmap->releaseSelf();
  frame = f.rt().capture();
  EXPECT_LT(at(frame, 85, 165)[0], 5);
}
