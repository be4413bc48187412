#include "platform/pixels/blur_filters.hpp"

#include <gtest/gtest.h>

#include "platform/pixels/fixture.hpp"

namespace {

using namespace platform::pixels;

TEST(BlurFilters, BlurSmoothsAnEdgeAndKeepsFlatAreas) {
  const Bitmap in = pixels_test::edge(40, 6);
  for (const Bitmap& out : {blur(in), gaussianBlur(in, 9, 0, 9, 0)}) {
    EXPECT_EQ(out.pixel(0, 3), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(out.pixel(39, 3), (Rgba{255, 255, 255, 255}));
    // Across the edge the values climb steadily, with grey in between.
    EXPECT_GT(out.pixel(19, 3).r, 40);
    EXPECT_LT(out.pixel(20, 3).r, 215);
    for (int x = 1; x < 40; ++x) ASSERT_GE(out.pixel(x, 3).r, out.pixel(x - 1, 3).r);
    EXPECT_EQ(out.pixel(20, 0), out.pixel(20, 5));  // a vertical edge stays vertical
  }
}

TEST(BlurFilters, GaussianWidensWithSigmaAndOneTapIsIdentity) {
  const Bitmap in = pixels_test::edge(40, 1);
  EXPECT_GT(gaussianBlur(in, 21, 6, 1, 0).pixel(16, 0).r, gaussianBlur(in, 21, 1, 1, 0).pixel(16, 0).r);
  const Bitmap ramp = pixels_test::colourRamp();
  EXPECT_EQ(gaussianBlur(ramp, 1, 0, 1, 0), ramp);
  // One axis only: rows mix, columns do not.
  const Bitmap across = gaussianBlur(pixels_test::edge(16, 4), 7, 0, 1, 0);
  EXPECT_EQ(across.pixel(7, 0), across.pixel(7, 3));
}

TEST(BlurFilters, TransparentNeighboursLeaveNoDarkFringe) {
  Bitmap in(20, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 10; ++x) in.setPixel(x, y, {255, 0, 0, 255});
  }
  const Bitmap out = gaussianBlur(in, 9, 0, 9, 0);
  const Rgba soft = out.pixel(11, 2);
  EXPECT_GT(soft.a, 0);
  EXPECT_LT(soft.a, 255);
  EXPECT_GE(soft.r, 250);  // still red, not red mixed with black
  EXPECT_EQ(soft.g, 0);
}

}  // namespace
