#include "platform/pixels/warp_filters.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/pixels/fixture.hpp"

namespace {

using namespace platform::pixels;
using pixels_test::channelDistance;
using pixels_test::colourRamp;

int changedPixels(const Bitmap& a, const Bitmap& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  }
  return n;
}

TEST(WarpFilters, SwirlTurnsTheMiddleAndLeavesTheCornersAlone) {
  const Bitmap in = colourRamp(32, 32), out = swirl(in, 0.4f);
  EXPECT_EQ(out.pixel(0, 0), in.pixel(0, 0));
  EXPECT_EQ(out.pixel(31, 31), in.pixel(31, 31));
  EXPECT_EQ(out.pixel(31, 0), in.pixel(31, 0));
  // Half way out the turn moves the ramp's colours by more than rounding would.
  EXPECT_GT(channelDistance(out.pixel(16, 8), in.pixel(16, 8)), 20);
  EXPECT_GT(changedPixels(in, out), 300);
  EXPECT_EQ(swirl(in, 0.0f), in);
  EXPECT_EQ(swirl(in, 0.4f), out);  // same picture on every run
}

TEST(WarpFilters, BulgeEnlargesTheCentre) {
  // Rings of two colours: a bulge widens the inner disc.
  Bitmap in(41, 41, {0, 0, 0, 255});
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      const float dx = x - 20.0f, dy = y - 20.0f;
      if (dx * dx + dy * dy <= 25.0f) in.setPixel(x, y, {255, 255, 255, 255});
    }
  }
  const Bitmap out = bulge(in, 1.7f);
  EXPECT_EQ(in.pixel(27, 20).r, 0);
  EXPECT_EQ(out.pixel(27, 20).r, 255);  // 7 from the centre is now inside the disc
  EXPECT_EQ(out.pixel(20, 20), in.pixel(20, 20));
  EXPECT_EQ(out.pixel(0, 0), in.pixel(0, 0));
  EXPECT_EQ(bulge(in, 1.0f), in);
}

TEST(WarpFilters, OpTileShowsAShrunkCopyInEachTile) {
  const Bitmap in = colourRamp(40, 40);
  EXPECT_EQ(opTile(in, 20, 0, 1), in);
  const Bitmap out = opTile(in, 20, 0, 5);
  EXPECT_GT(changedPixels(in, out), 1000);
  // Within a tile the ramp climbs five times as fast as in the picture.
  const int step = in.pixel(11, 10).r - in.pixel(10, 10).r;
  const int tiled = out.pixel(11, 10).r - out.pixel(10, 10).r;
  EXPECT_GE(tiled, 4 * step);
  EXPECT_LE(tiled, 6 * step + 2);
  // Near its tile's centre a pixel keeps about its own colour.
  EXPECT_LE(channelDistance(out.pixel(10, 10), in.pixel(10, 10)), 20);
  // Scale 0 fills each tile with one colour.
  const Bitmap flat = opTile(in, 20, 0, 0);
  EXPECT_EQ(flat.pixel(1, 1), flat.pixel(18, 18));
  EXPECT_NE(flat.pixel(1, 1), flat.pixel(21, 1));
  // A turned grid changes the picture, and does so the same way every time.
  EXPECT_NE(opTile(in, 20, 45, 5), out);
  EXPECT_EQ(opTile(in, 20, 45, 5), opTile(in, 20, 45, 5));
}

TEST(WarpFilters, CrystallizeMakesFlatCellsFromThePicture) {
  const Bitmap in = colourRamp(64, 64);
  const Bitmap out = crystallize(in, 8);
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgba p = out.pixel(x, y);
      colours.insert({p.r, p.g, p.b});
    }
  }
  // About one colour per cell of an 8 x 8 grid, each one found in the picture near its place.
  EXPECT_GE(colours.size(), 40u);
  EXPECT_LE(colours.size(), 64u);
  EXPECT_LE(channelDistance(out.pixel(33, 33), in.pixel(33, 33)), 48);
  EXPECT_EQ(crystallize(Bitmap(20, 10, {7, 8, 9, 255}), 32), Bitmap(20, 10, {7, 8, 9, 255}));
  EXPECT_EQ(crystallize(in, 8), out);
}

TEST(WarpFilters, FrostedGlassTakesPixelsFromNearby) {
  const Bitmap in = colourRamp(30, 30);
  const Bitmap out = frostedGlass(in, 3);
  EXPECT_GT(changedPixels(in, out), 400);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      bool found = false;
      for (int dy = -3; dy <= 3 && !found; ++dy) {
        for (int dx = -3; dx <= 3 && !found; ++dx) found = in.pixel(std::clamp(x + dx, 0, 29), std::clamp(y + dy, 0, 29)) == out.pixel(x, y);
      }
      ASSERT_TRUE(found) << x << "," << y;
    }
  }
  EXPECT_EQ(frostedGlass(in, 0), in);
}

TEST(WarpFilters, TinyAndEmptyPicturesAreSafe) {
  for (const Bitmap& in : {Bitmap(), Bitmap(1, 1, {1, 2, 3, 255}), Bitmap(1, 7, {1, 2, 3, 255})}) {
    EXPECT_EQ(swirl(in, 3.0f).width(), in.width());
    EXPECT_EQ(bulge(in, 5.0f).height(), in.height());
    EXPECT_EQ(opTile(in, 1e30f, 1e30f, 1e30f).width(), in.width());
    EXPECT_EQ(crystallize(in, -3).width(), in.width());
    EXPECT_EQ(frostedGlass(in, 1e9f).width(), in.width());
  }
}

}  // namespace
