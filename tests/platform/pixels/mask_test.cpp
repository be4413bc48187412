#include "platform/pixels/mask.hpp"

#include <gtest/gtest.h>

#include "platform/pixels/fixture.hpp"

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
