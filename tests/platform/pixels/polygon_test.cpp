/*
 * Fills polygons into small bitmaps with fillConvex and reads the pixels back. The first test
 * compares the number of filled pixels with the polygon's area, then probes the edges of one
 * rectangle. The second blends a half-opaque colour through a clip and keeps a copy of the result,
 * which the later calls must leave unchanged.
 */
#include "platform/pixels/polygon.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::pixels;

namespace {

int count(const Bitmap& b, Rgba c) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) n += b.pixel(x, y) == c;
  return n;
}

}  // namespace

TEST(FillConvex, FillsThePixelsWhoseCentresLieInside) {
  const Rgba red{255, 0, 0, 255}, grey{50, 50, 50, 255};
  struct Case {
    const char* what;
    std::vector<double> xs, ys;
    double area;
  };
  // The turned square is 20 x 20, its corners (±10, ±10) rotated by 20 degrees about (25, 20), so
  // its area stays 400.
  const double r = 20 * M_PI / 180, c = std::cos(r), s = std::sin(r);
  const Case cases[] = {
      {"a rectangle on whole pixels", {10, 30, 30, 10}, {5, 5, 15, 15}, 200},
      {"the same, corners the other way round", {10, 10, 30, 30}, {5, 15, 15, 5}, 200},
      {"a rectangle on half pixels", {10.5, 30.5, 30.5, 10.5}, {5.5, 5.5, 15.5, 15.5}, 200},
      {"a triangle", {5, 45, 5}, {2, 2, 38}, 720},
      {"a turned square", {25 + c * -10 - s * -10, 25 + c * 10 - s * -10, 25 + c * 10 - s * 10, 25 + c * -10 - s * 10},
       {20 + s * -10 + c * -10, 20 + s * 10 + c * -10, 20 + s * 10 + c * 10, 20 + s * -10 + c * 10}, 400},
  };
  for (const Case& k : cases) {
    Bitmap b(50, 40, grey);
    fillConvex(viewOf(b), k.xs.data(), k.ys.data(), static_cast<int>(k.xs.size()), red, b.bounds(), Blend::Over);
    // Slanted edges make the count differ a little from the area: the triangle's 720 may be off by
    // 30.8, a 200 pixel rectangle by 10.
    EXPECT_NEAR(count(b, red), k.area, k.area * 0.04 + 2) << k.what;
    // Each pixel is either fully red or still grey, so an edge pixel of a mixed colour would break
    // this sum.
    EXPECT_EQ(count(b, red) + count(b, grey), 50 * 40) << k.what;
  }
  // Exactly the pixels of the rectangle: its corner pixels in, their outer neighbours out.
  Bitmap b(50, 40, grey);
  const double xs[4] = {10, 30, 30, 10}, ys[4] = {5, 5, 15, 15};
  fillConvex(viewOf(b), xs, ys, 4, red, b.bounds(), Blend::Over);
  EXPECT_EQ(b.pixel(10, 5), red);
  EXPECT_EQ(b.pixel(29, 14), red);
  EXPECT_EQ(b.pixel(9, 5), grey);
  EXPECT_EQ(b.pixel(30, 14), grey);
  EXPECT_EQ(b.pixel(29, 15), grey);
}

TEST(FillConvex, BlendsClipsAndRefusesWhatIsNoPolygon) {
  const double xs[4] = {0, 40, 40, 0}, ys[4] = {0, 0, 30, 30};
  Bitmap b(20, 20, {200, 100, 0, 255});
  fillConvex(viewOf(b), xs, ys, 4, {0, 0, 255, 128}, {5, 5, 10, 10}, Blend::Over);
  EXPECT_EQ(b.pixel(4, 4), (Rgba{200, 100, 0, 255}));  // outside the clip
  const Rgba half = b.pixel(7, 7);
  // At opacity 128 red keeps 127/255 of its 200, about 100, and blue gains 128.
  EXPECT_NEAR(half.r, 100, 1);
  EXPECT_NEAR(half.b, 128, 1);
  EXPECT_EQ(half.a, 255);
  const Bitmap before = b;
  const double nan[3] = {0, std::nan(""), 5};
  // Three calls that must draw nothing: a corner that is not a number, only two corners, and a
  // fully transparent colour.
  fillConvex(viewOf(b), nan, nan, 3, {0, 0, 0, 255}, b.bounds(), Blend::Over);
  fillConvex(viewOf(b), xs, ys, 2, {0, 0, 0, 255}, b.bounds(), Blend::Over);
  fillConvex(viewOf(b), xs, ys, 4, {0, 0, 0, 0}, b.bounds(), Blend::Over);
  EXPECT_EQ(b, before);
}
