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

TEST(Coverage, TheRectangleInsideATurnedQuadLiesInsideIt) {
  // A 300 x 200 rectangle turned about its centre by angles up to a right angle.
  for (double deg = -90; deg <= 90; deg += 7.5) {
    const double r = deg * M_PI / 180, c = std::cos(r), s = std::sin(r);
    const double hx[4] = {-150, 150, 150, -150}, hy[4] = {-100, -100, 100, 100};
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = 400 + c * hx[i] - s * hy[i], ys[i] = 300 + s * hx[i] + c * hy[i];
    const Rect in = rectInsideQuad(xs, ys);
    ASSERT_FALSE(in.empty()) << deg;
    // Every corner of it, turned back, lies within the rectangle.
    for (auto [px, py] : {std::pair{in.x, in.y}, std::pair{in.x + in.w, in.y}, std::pair{in.x, in.y + in.h},
                          std::pair{in.x + in.w, in.y + in.h}}) {
      const double dx = px - 400, dy = py - 300;
      EXPECT_LE(std::fabs(c * dx + s * dy), 150 + 1e-6) << deg;
      EXPECT_LE(std::fabs(-s * dx + c * dy), 100 + 1e-6) << deg;
    }
    if (std::fabs(deg) <= 5) EXPECT_GT(in.w * in.h, 0.75 * 300 * 200) << deg;  // a won picture's tilt
  }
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
  cutOut(many, {5, 2, 4, 4}, 2);
  ASSERT_EQ(many.size(), 1u);
  EXPECT_EQ(many[0], whole);
}
