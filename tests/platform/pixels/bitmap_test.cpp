/*
 * Checks pixel access, colour conversion, rectangle arithmetic, region copies and picture files.
 * The file tests write real pictures into a temporary directory and load them back, so saving and
 * loading are checked against each other. Failures are expected as a false or empty result with a
 * reason text, not as exceptions.
 */
#include "platform/pixels/bitmap.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/pixels/fixture.hpp"

namespace {

using namespace platform::pixels;
using pixels_test::TempDir;

TEST(Bitmap, PixelsOutsideReadTransparentAndIgnoreWrites) {
  Bitmap b(3, 2, {1, 2, 3, 4});
  EXPECT_EQ(b.pixel(2, 1), (Rgba{1, 2, 3, 4}));
  b.setPixel(-1, 0, {9, 9, 9, 9});
  // In a packed buffer, column 3 of row 0 is column 0 of row 1. Comparing the whole bitmap
  // afterwards catches a write that spills over.
  b.setPixel(3, 0, {9, 9, 9, 9});
  b.setPixel(0, 2, {9, 9, 9, 9});
  EXPECT_EQ(b, Bitmap(3, 2, {1, 2, 3, 4}));
  EXPECT_EQ(b.pixel(3, 0), Rgba{});
  EXPECT_EQ(b.pixel(0, -1), Rgba{});
  EXPECT_TRUE(Bitmap(-4, 5).empty());
}

TEST(Bitmap, UnitColoursClampAndRound) {
  // 0.5 times 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(rgbaFromUnit(0.0f, 0.5f, 1.0f, 1.0f), (Rgba{0, 128, 255, 255}));
  // NaN compares false with any bound, so it needs its own way to 0.
  EXPECT_EQ(rgbaFromUnit(-3.0f, 7.0f, NAN, 0.2f), (Rgba{0, 255, 0, 51}));
}

TEST(Rect, UnionAndIntersection) {
  const Rect a{0, 0, 4, 4}, b{2, 3, 5, 1}, none{};
  EXPECT_EQ(a.united(b), (Rect{0, 0, 7, 4}));
  EXPECT_EQ(a.united(none), a);
  // An empty rectangle must not count as a point at the origin, or this union would grow to {0, 0,
  // 7, 4}.
  EXPECT_EQ(none.united(b), b);
  EXPECT_EQ(a.intersected(b), (Rect{2, 3, 2, 1}));
  // Right edges are exclusive: a ends at x = 4 where the other begins, so they share no pixel.
  EXPECT_TRUE(a.intersected(Rect{4, 0, 2, 2}).empty());
  DirtyRect d;
  d.add(a);
  d.add(b);
  EXPECT_EQ(d.take(), (Rect{0, 0, 7, 4}));
  EXPECT_TRUE(d.empty());
}

TEST(Bitmap, PngRoundTripKeepsEveryPixelAndAlpha) {
  TempDir dir;
  Bitmap b = pixels_test::colourRamp(7, 5);
  b.setPixel(3, 2, {10, 20, 30, 0});
  b.setPixel(4, 2, {200, 100, 50, 77});
  std::string reason;
  ASSERT_TRUE(savePng(b, dir.file("ramp.png"), &reason)) << reason;
  std::optional<Bitmap> back = loadBitmap(dir.file("ramp.png"), &reason);
  ASSERT_TRUE(back) << reason;
  EXPECT_EQ(back->pixel(4, 2), (Rgba{200, 100, 50, 77}));
  EXPECT_EQ(back->pixel(3, 2).a, 0);
  b.setPixel(3, 2, back->pixel(3, 2));  // a fully transparent pixel's colour may be dropped
  EXPECT_EQ(*back, b);
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(dir.file("ramp.png")).parent_path()))
    EXPECT_EQ(e.path().filename(), "ramp.png") << "no temporary file is left";
}

TEST(Bitmap, JpegWithoutAlphaLoadsOpaque) {
  TempDir dir;
  Bitmap b(8, 8, {200, 40, 40, 255});
  // The surface uses the bitmap's memory without copying it, so b must outlive it. The pitch is 8
  // pixels of 4 bytes, 32.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.data(), 8, 8, 32, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SaveJPG(s, dir.file("red.jpg").c_str(), 95), 0) << SDL_GetError();
  SDL_FreeSurface(s);
  std::optional<Bitmap> back = loadBitmap(dir.file("red.jpg"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 8);
  // JPEG is lossy, so the colour is compared within a tolerance.
  EXPECT_LE(pixels_test::channelDistance(back->pixel(4, 4), {200, 40, 40, 255}), 6);
}

TEST(Bitmap, LoadFailuresSayWhy) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir.file("junk.png")) << "not a picture at all";
  for (const std::string name : {"missing.png", "junk.png"}) {
    std::string reason;
    EXPECT_FALSE(loadBitmap(dir.file(name), &reason)) << name;
    EXPECT_NE(reason.find(name), std::string::npos) << reason;
  }
  std::string reason;
  EXPECT_FALSE(savePng(Bitmap(), dir.file("empty.png"), &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(savePng(Bitmap(2, 2), dir.file("no/such/folder/x.png"), &reason));
}

TEST(Bitmap, CopyRegionClipsAndHonoursPitch) {
  Bitmap b = pixels_test::colourRamp(6, 4);
  std::vector<uint8_t> out(10 * 4 * 4, 0xEE);
  // Only columns 4 to 5 and rows 2 to 3 exist, so 5 by 5 shrinks to 2 by 2. The second row lands
  // 40 bytes on, at the target's pitch.
  const Rect copied = copyRegion(b, {4, 2, 5, 5}, out.data(), 40);
  EXPECT_EQ(copied, (Rect{4, 2, 2, 2}));
  EXPECT_EQ(std::memcmp(out.data(), b.row(2) + 16, 8), 0);
  EXPECT_EQ(std::memcmp(out.data() + 40, b.row(3) + 16, 8), 0);
  EXPECT_EQ(out[8], 0xEE);  // nothing past the copied width
}

}  // namespace
