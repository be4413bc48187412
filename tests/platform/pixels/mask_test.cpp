#include "platform/pixels/mask.hpp"

#include <gtest/gtest.h>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/fixture.hpp"
#include "platform/pixels/view.hpp"

namespace {

using namespace platform::pixels;
using pixels_test::TempDir;

// A 4 x 4 mask: white left half, black right half.
Bitmap halfWhite() {
  Bitmap m(4, 4, {0, 0, 0, 255});
  for (int y = 0; y < 4; ++y) {
    m.setPixel(0, y, {255, 255, 255, 255});
    m.setPixel(1, y, {255, 255, 255, 255});
  }
  return m;
}

TEST(Mask, BrightnessBecomesOpacityOnAMatchingPicture) {
  const Bitmap target(4, 4, {10, 20, 30, 200});
  const Bitmap out = applyMask(target, Mask::fromBitmap(halfWhite()));
  EXPECT_EQ(out.pixel(0, 0), (Rgba{10, 20, 30, 200}));
  EXPECT_EQ(out.pixel(1, 3).a, 200);
  EXPECT_EQ(out.pixel(2, 0).a, 0);
  EXPECT_EQ(out.pixel(3, 3), (Rgba{10, 20, 30, 0}));
  // Grey gives partial opacity, and a transparent mask pixel hides like black.
  Bitmap grey(1, 1, {128, 128, 128, 255});
  EXPECT_EQ(applyMask(Bitmap(1, 1, {1, 1, 1, 255}), Mask::fromBitmap(grey)).pixel(0, 0).a, 128);
  EXPECT_EQ(Mask::fromBitmap(Bitmap(1, 1, {255, 255, 255, 0})).level(0, 0), 0);
}

TEST(Mask, OutsideTheMaskIsHidden) {
  const Bitmap target(12, 12, {255, 0, 0, 255});
  const Bitmap out = applyMask(target, Mask::fromBitmap(Bitmap(4, 4, {255, 255, 255, 255})));
  EXPECT_EQ(out.pixel(6, 6).a, 255);   // under the centred 4 x 4 mask
  EXPECT_EQ(out.pixel(0, 0).a, 0);
  EXPECT_EQ(out.pixel(11, 6).a, 0);
  EXPECT_EQ(out.pixel(6, 1).a, 0);
}

TEST(Mask, OffsetAndScaleMoveAndStretchTheMask) {
  const Bitmap target(16, 8, {0, 0, 255, 255});
  const Mask mask = Mask::fromBitmap(halfWhite());
  // Twice as large and moved 2 left of the centre (8): white over x 2..5, black over 6..9.
  const Bitmap out = applyMask(target, mask, {-2, 0, 2, 2});
  EXPECT_EQ(out.pixel(0, 4).a, 0);
  EXPECT_EQ(out.pixel(3, 4).a, 255);
  EXPECT_EQ(out.pixel(8, 4).a, 0);
  EXPECT_EQ(out.pixel(12, 4).a, 0);
  // Mirrored by a negative scale: the white half lands on the right.
  const Bitmap mirrored = applyMask(Bitmap(4, 4, {0, 0, 255, 255}), mask, {0, 0, -1, 1});
  EXPECT_EQ(mirrored.pixel(0, 0).a, 0);
  EXPECT_EQ(mirrored.pixel(3, 0).a, 255);
  // A picture of 8 x 8 pixels shown as a 4 x 4 object: the mask spans all of it.
  const Bitmap fine = applyMask(Bitmap(8, 8, {0, 0, 255, 255}), mask, {}, 4, 4);
  EXPECT_EQ(fine.pixel(1, 1).a, 255);
  EXPECT_EQ(fine.pixel(6, 6).a, 0);
}

// Every opacity against every level: the result is the rounded product, colour untouched, in
// the vector lanes and in the tail of a row alike (257 pixels wide).
TEST(Mask, EveryOpacityTimesEveryLevelRoundsAsOneProduct) {
  Bitmap target(257, 256), maskPicture(257, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 257; ++x) {
      const auto a = static_cast<uint8_t>(x % 256), l = static_cast<uint8_t>(y);
      target.setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, a});
      maskPicture.setPixel(x, y, {l, l, l, 255});
    }
  const Bitmap out = applyMask(target, Mask::fromBitmap(maskPicture));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 257; ++x) {
      const Rgba in = target.pixel(x, y), o = out.pixel(x, y);
      ASSERT_EQ(o, (Rgba{in.r, in.g, in.b, static_cast<uint8_t>(mul255(in.a, static_cast<uint32_t>(y)))}))
          << x << "," << y;
    }
}

TEST(Mask, LevelIsLuminanceTimesOpacityForAnyColour) {
  Bitmap picture(37, 23);
  uint32_t seed = 12345;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      picture.setPixel(x, y, {static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                              static_cast<uint8_t>(seed >> 8), static_cast<uint8_t>(seed >> 3)});
    }
  picture.setPixel(0, 0, {255, 255, 255, 255});
  const Mask mask = Mask::fromBitmap(picture);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const Rgba p = picture.pixel(x, y);
      const uint32_t luminance = (77u * p.r + 150u * p.g + 29u * p.b + 128u) >> 8;
      ASSERT_EQ(mask.level(x, y), mul255(luminance, p.a)) << x << "," << y;
    }
  EXPECT_EQ(mask.level(0, 0), 255);
}

// A mask laid texel for pixel, moved by whole pixels (partly off the picture) or by half a
// pixel down (each pixel between two mask rows), and the picture masked in place.
TEST(Mask, ShiftedMasksReadTheTexelsUnderEachPixel) {
  Bitmap target(9, 7), maskPicture(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      target.setPixel(x, y, {1, 2, 3, static_cast<uint8_t>(200 + x)});
      const auto l = static_cast<uint8_t>(x * 28 + y * 5);
      maskPicture.setPixel(x, y, {l, l, l, 255});
    }
  const Mask mask = Mask::fromBitmap(maskPicture);
  auto level = [&](int x, int y) { return static_cast<uint32_t>(mask.level(x, y)); };
  const Bitmap moved = applyMask(target, mask, {3, -2, 1, 1});
  const Bitmap half = applyMask(target, mask, {0, 0.5f, 1, 1});
  Bitmap inPlace = target;
  applyMaskInto(viewOf(inPlace), mask, {3, -2, 1, 1}, 0, 0, viewOf(inPlace));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) {
      const uint32_t a = target.pixel(x, y).a;
      EXPECT_EQ(moved.pixel(x, y).a, mul255(a, level(x - 3, y + 2))) << x << "," << y;
      EXPECT_EQ(inPlace.pixel(x, y), moved.pixel(x, y)) << x << "," << y;
      const uint32_t between = (level(x, y - 1) * 128 + level(x, y) * 128 + 128) >> 8;
      EXPECT_EQ(half.pixel(x, y).a, mul255(a, between)) << x << "," << y;
    }
}

TEST(Mask, DegeneratePlacementHidesEverything) {
  const Bitmap target(4, 4, {9, 9, 9, 255});
  const Mask mask = Mask::fromBitmap(halfWhite());
  for (const MaskPlacement& p : {MaskPlacement{0, 0, 0, 1}, MaskPlacement{NAN, 0, 1, 1}}) {
    EXPECT_EQ(applyMask(target, mask, p).pixel(0, 0).a, 0);
  }
  EXPECT_EQ(applyMask(target, Mask()).pixel(1, 1).a, 0);
}

TEST(Mask, LoadsFromAFileAndReportsAMissingOne) {
  TempDir dir;
  ASSERT_TRUE(savePng(halfWhite(), dir.file("mask.png")));
  std::optional<Mask> mask = Mask::load(dir.file("mask.png"));
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->level(0, 0), 255);
  EXPECT_EQ(mask->level(3, 0), 0);
  EXPECT_EQ(mask->level(9, 9), 0);
  std::string reason;
  EXPECT_FALSE(Mask::load(dir.file("nope.png"), &reason));
  EXPECT_NE(reason.find("nope.png"), std::string::npos);
}

}  // namespace
