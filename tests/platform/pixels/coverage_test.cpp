/*
 * Checks three pieces of rectangle geometry: finding the largest opaque rectangle in a picture,
 * fitting an upright rectangle inside a turned quad, and cutting a hole out of a list of
 * rectangles. The answers come from cases worked by hand or from slow, plain checks done here,
 * such as trying every rectangle or counting how often each pixel is covered. The tests share no
 * state.
 */
#include "platform/pixels/coverage.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::pixels;

TEST(Coverage, LargestOpaqueRectangle) {
  struct Case {
    const char* what;
    std::vector<Rect> holes;  // transparent pixels punched into a 12 x 8 opaque picture
    Rect want;
  };
  // The hole at (3, 2) leaves 8 x 8 = 64 pixels to its right, which beats the 12 x 5 = 60 below
  // it. In the L, the left 6 x 8 = 48 beats the bottom 12 x 3 = 36.
  const Case cases[] = {
      {"wholly opaque", {}, {0, 0, 12, 8}},
      {"one pixel out", {{3, 2, 1, 1}}, {4, 0, 8, 8}},
      {"the left third out", {{0, 0, 4, 8}}, {4, 0, 8, 8}},
      {"an L of opacity", {{6, 0, 6, 5}}, {0, 0, 6, 8}},
      {"nothing opaque", {{0, 0, 12, 8}}, {}},
  };
  for (const Case& c : cases) {
    Bitmap b(12, 8, {9, 9, 9, 255});
    for (const Rect& h : c.holes)
      for (int y = h.y; y < h.y + h.h; ++y)
        for (int x = h.x; x < h.x + h.w; ++x) b.setPixel(x, y, {9, 9, 9, 254});
    EXPECT_EQ(largestOpaqueRect(viewOf(b)), c.want) << c.what;
  }
}

// Random blobs of opacity: the rectangle found is wholly opaque and as large as the largest a
// search of every rectangle finds.
TEST(Coverage, LargestOpaqueRectangleMatchesAnExhaustiveSearch) {
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 40; ++round) {
    // The shift by 28 keeps the top four bits, 0 to 15, so each side runs from 3 to 18 pixels:
    // small enough to try every rectangle.
    const int w = 3 + static_cast<int>(next() >> 28), h = 3 + static_cast<int>(next() >> 28);
    Bitmap b(w, h, {1, 2, 3, 255});
    const int holes = static_cast<int>(next() >> 29);
    for (int i = 0; i < holes; ++i) b.setPixel(static_cast<int>(next() % w), static_cast<int>(next() % h), {1, 2, 3, 200});
    if (round % 5 == 0)  // a band of transparency across, as between an outline's lines
      for (int x = 0; x < w; ++x) b.setPixel(x, h / 2, {0, 0, 0, 0});
    auto opaque = [&](const Rect& r) {
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
          if (b.pixel(x, y).a != 255) return false;
      return true;
    };
    long best = 0;
    for (int y0 = 0; y0 < h; ++y0)
      for (int x0 = 0; x0 < w; ++x0)
        for (int y1 = y0 + 1; y1 <= h; ++y1)
          for (int x1 = x0 + 1; x1 <= w; ++x1)
            if (static_cast<long>(x1 - x0) * (y1 - y0) > best && opaque({x0, y0, x1 - x0, y1 - y0}))
              best = static_cast<long>(x1 - x0) * (y1 - y0);
    const Rect found = largestOpaqueRect(viewOf(b));
    // Areas are compared rather than positions, because several rectangles can tie for the
    // largest.
    EXPECT_EQ(static_cast<long>(found.w) * found.h, best) << round;
    EXPECT_TRUE(opaque(found)) << round;
  }
}

TEST(Coverage, TheRectangleInsideATurnedQuadLiesInsideIt) {
  // A 300 x 200 rectangle turned about its centre by angles up to a right angle.
  for (double deg = -90; deg <= 90; deg += 7.5) {
    const double r = deg * M_PI / 180, c = std::cos(r), s = std::sin(r);
    const double hx[4] = {-150, 150, 150, -150}, hy[4] = {-100, -100, 100, 100};
    double xs[4], ys[4];
    // Turns each corner, given relative to the centre, and then moves the centre to (400, 300).
    // The corners stay in order around the outline.
    for (int i = 0; i < 4; ++i) xs[i] = 400 + c * hx[i] - s * hy[i], ys[i] = 300 + s * hx[i] + c * hy[i];
    const Rect in = rectInsideQuad(xs, ys);
    ASSERT_FALSE(in.empty()) << deg;
    // Every corner of it, turned back, lies within the rectangle.
    for (auto [px, py] : {std::pair{in.x, in.y}, std::pair{in.x + in.w, in.y}, std::pair{in.x, in.y + in.h},
                          std::pair{in.x + in.w, in.y + in.h}}) {
      const double dx = px - 400, dy = py - 300;
      // Turning by the opposite angle brings the point back to the upright rectangle, whose half
      // sides are 150 and 100. The 1e-6 absorbs rounding in the sine and cosine.
      EXPECT_LE(std::fabs(c * dx + s * dy), 150 + 1e-6) << deg;
      EXPECT_LE(std::fabs(-s * dx + c * dy), 100 + 1e-6) << deg;
    }
    if (std::fabs(deg) <= 5) {
      EXPECT_GT(in.w * in.h, 0.75 * 300 * 200) << deg;  // a won picture's tilt
    }
  }
  // Four corners on one line enclose no area, so the answer must be empty.
  const double flat[4] = {0, 10, 20, 30}, line[4] = {0, 0, 0, 0};
  EXPECT_TRUE(rectInsideQuad(flat, line).empty());
  const double bad[4] = {0, std::nan(""), 1, 1};
  EXPECT_TRUE(rectInsideQuad(bad, bad).empty());
}

TEST(Coverage, CuttingAHoleLeavesEveryOtherPixelOnce) {
  const Rect whole{0, 0, 20, 10};
  const Rect holes[] = {{5, 2, 4, 4}, {-3, -3, 6, 6}, {15, 0, 10, 10}, {30, 30, 2, 2}, {-5, -5, 40, 40}};
  for (const Rect& hole : holes) {
    std::vector<Rect> pieces{whole};
    cutOut(pieces, hole);
    // Counts how many pieces cover each pixel: a 0 outside the hole shows a gap, a 2 shows an
    // overlap.
    int count[10][20] = {};
    for (const Rect& p : pieces)
      for (int y = p.y; y < p.y + p.h; ++y)
        for (int x = p.x; x < p.x + p.w; ++x) ++count[y][x];
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool inHole = x >= hole.x && x < hole.x + hole.w && y >= hole.y && y < hole.y + hole.h;
        EXPECT_EQ(count[y][x], inHole ? 0 : 1) << x << "," << y;
      }
  }
  // Past the cap the hole is left uncut: the pieces still cover everything.
  std::vector<Rect> many{whole};
  // A hole clear of all four edges needs at least four pieces around it, more than the cap of 2.
  cutOut(many, {5, 2, 4, 4}, 2);
  ASSERT_EQ(many.size(), 1u);
  EXPECT_EQ(many[0], whole);
}
