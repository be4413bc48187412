/*
 * Stamps and draws small bitmaps onto a canvas and checks both the resulting pixels and the
 * rectangle reported as changed. Changes gather in one dirty rectangle until takeDirty() hands it
 * over and empties it, so the tests take it at chosen moments. Blending is checked on straight,
 * not premultiplied, colours: erasing lowers opacity and leaves the colour channels as they were.
 */
#include "platform/pixels/canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/pixels/fixture.hpp"

namespace {

using namespace platform::pixels;

const Rgba kCover{40, 160, 90, 255};

// A cover canvas with its first upload already taken.
Canvas cover(int w = 20, int h = 16) {
  Canvas c(w, h, kCover);
  // A new canvas counts as wholly changed. Without this call that rectangle would swallow whatever
  // a later stamp reports.
  c.takeDirty();
  return c;
}

bool inside(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

TEST(Canvas, StartsWhollyChangedAndTakeDirtyResets) {
  Canvas c(5, 4);
  EXPECT_EQ(c.takeDirty(), (Rect{0, 0, 5, 4}));
  EXPECT_TRUE(c.takeDirty().empty());
  c.clear({1, 1, 1, 1});
  EXPECT_EQ(c.bitmap().pixel(4, 3), (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(c.dirty(), (Rect{0, 0, 5, 4}));
}

TEST(Canvas, OpaqueBrushEraseMakesCoveredPixelsTransparentAndNothingElse) {
  Canvas c = cover();
  const Bitmap brush(6, 4, {255, 255, 255, 255});
  // The position is the brush's centre: 8 - 3 = 5 and 6 - 2 = 4 give the top left corner.
  const Rect changed = c.stamp(brush, 8, 6, 1, 1, 0, 1, BlendFactors::erase());
  EXPECT_EQ(changed, (Rect{5, 4, 6, 4}));
  EXPECT_EQ(c.takeDirty(), changed);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (inside(changed, x, y)) {
        ASSERT_EQ(c.bitmap().pixel(x, y).a, 0) << x << "," << y;
      } else {
        ASSERT_EQ(c.bitmap().pixel(x, y), kCover) << x << "," << y;
      }
    }
  }
}

TEST(Canvas, SoftBrushEdgeErasesPartlyAndKeepsTheColour) {
  Canvas c = cover();
  Bitmap brush(2, 1);
  brush.setPixel(0, 0, {0, 0, 0, 255});
  brush.setPixel(1, 0, {0, 0, 0, 64});
  // Centre (3, 3.5) puts the 2 by 1 brush exactly on pixels 2 and 3 of row 3, so no resampling
  // blurs the expected values. Opacity 64 leaves 255 - 64 = 191.
  c.stamp(brush, 3, 3.5f, 1, 1, 0, 1, BlendFactors::erase());
  EXPECT_EQ(c.bitmap().pixel(2, 3).a, 0);
  EXPECT_EQ(c.bitmap().pixel(3, 3), (Rgba{40, 160, 90, 191}));
}

TEST(Canvas, EraseKeepsOneMinusTheBrushOpacityAcrossARow) {
  // Wide enough to run through the four-at-a-time path and the single-pixel tail.
  const uint8_t opacity[9] = {255, 64, 0, 128, 200, 255, 1, 0, 64};
  Bitmap brush(9, 1);
  for (int x = 0; x < 9; ++x) brush.setPixel(x, 0, {0, 0, 0, opacity[x]});
  for (float alpha : {1.0f, 0.5f}) {
    Canvas c = cover();
    c.stamp(brush, 4.5f, 0.5f, 1, 1, 0, alpha, BlendFactors::erase());
    for (int x = 0; x < 9; ++x) {
      // For example, opacity 200 at alpha 0.5 erases 100 and leaves 155. The check allows one step
      // either way for rounding.
      const int erased = static_cast<int>(std::lround(opacity[x] * alpha));
      EXPECT_NEAR(c.bitmap().pixel(x, 0).a, 255 - erased, 1) << x << " at " << alpha;
      // The row below the brush must stay untouched.
      EXPECT_EQ(c.bitmap().pixel(x, 1), kCover);
    }
  }
}

TEST(Canvas, DirtyRectangleIsTheStampClippedToTheCanvas) {
  const Bitmap brush(8, 8, {0, 0, 0, 255});
  struct Case {
    float cx, cy;
    Rect expected;
  };
  // The brush reaches 4 each way from its centre. At (1, 2) it spans -3 to 5 and -2 to 6, which
  // clips to 5 by 6; at (-10, 5) it ends at x = -6 and leaves nothing.
  for (const Case& k : {Case{1, 2, {0, 0, 5, 6}}, Case{18, 15, {14, 11, 6, 5}}, Case{-10, 5, {}},
                        Case{10, 8, {6, 4, 8, 8}}}) {
    Canvas c = cover();
    const Rect changed = c.stamp(brush, k.cx, k.cy, 1, 1, 0, 1, BlendFactors::erase());
    EXPECT_EQ(changed, k.expected) << k.cx << "," << k.cy;
    EXPECT_EQ(c.takeDirty(), k.expected);
  }
  // Several stamps gather into one rectangle until it is taken.
  Canvas c = cover();
  c.stamp(brush, 4, 4, 1, 1, 0, 1, BlendFactors::erase());
  c.stamp(brush, 14, 10, 1, 1, 0, 1, BlendFactors::erase());
  // The stamps cover 0 to 8 and 10 to 18 across, so the result also takes in the untouched gap
  // between them.
  EXPECT_EQ(c.takeDirty(), (Rect{0, 0, 18, 14}));
}

TEST(Canvas, ScaledAndTurnedStampsCoverTheirTransformedBounds) {
  Canvas c = cover(40, 40);
  const Bitmap brush(10, 4, {0, 0, 0, 255});
  // Scaled by 2 the brush is 20 by 8, so it starts at 20 - 10 = 10 and 20 - 4 = 16.
  EXPECT_EQ(c.stamp(brush, 20, 20, 2, 2, 0, 1, BlendFactors::erase()), (Rect{10, 16, 20, 8}));
  EXPECT_EQ(c.bitmap().pixel(11, 17).a, 0);
  EXPECT_EQ(c.bitmap().pixel(9, 17).a, 255);
  Canvas turned = cover(40, 40);
  // The quarter turn swaps the sides to exactly 4 by 10. A computed cosine of 90 degrees is not
  // quite zero, and that residue must not widen the bounds by a pixel.
  EXPECT_EQ(turned.stamp(brush, 20, 20, 1, 1, 90, 1, BlendFactors::erase()), (Rect{18, 15, 4, 10}));
  EXPECT_EQ(turned.bitmap().pixel(20, 16).a, 0);   // the long side now runs downwards
  EXPECT_EQ(turned.bitmap().pixel(24, 20).a, 255);
  // Nonsense arguments change nothing.
  Canvas same = cover();
  EXPECT_TRUE(same.stamp(brush, NAN, 3).empty());
  EXPECT_TRUE(same.stamp(brush, 3, 3, 0, 1).empty());
  EXPECT_TRUE(same.stamp(Bitmap(), 3, 3).empty());
  // The returned rectangles could be empty while a change was still recorded, so the gathered one
  // is checked too.
  EXPECT_TRUE(same.takeDirty().empty());
}

TEST(Canvas, NormalDrawOverTransparentKeepsTheColour) {
  Canvas c(4, 4);
  // Unlike stamp(), draw() takes the top left corner. Weighting by source opacity alone would
  // darken 200 to about 100 here, because the empty canvas adds black.
  c.draw(Bitmap(2, 2, {200, 100, 50, 128}), 1, 1);
  EXPECT_EQ(c.bitmap().pixel(1, 1), (Rgba{200, 100, 50, 128}));
  EXPECT_EQ(c.bitmap().pixel(0, 0), Rgba{});
  c.draw(Bitmap(1, 1, {0, 0, 0, 255}), 2, 2);
  EXPECT_EQ(c.bitmap().pixel(2, 2), (Rgba{0, 0, 0, 255}));
}

TEST(Canvas, PresetsAndNamedFactors) {
  struct Case {
    BlendFactors factors;
    Rgba dst, src, expected;
  };
  // Add stops at 255 (200 + 100), and multiply gives 200 * 128 / 255, about 100. In the last case
  // the empty destination has opacity 0, so the source gets full weight.
  const Case cases[] = {
      {BlendFactors::add(), {100, 200, 0, 255}, {100, 100, 10, 255}, {200, 255, 10, 255}},
      {BlendFactors::multiply(), {200, 100, 255, 255}, {128, 255, 0, 255}, {100, 100, 0, 255}},
      {BlendFactors::normal(), {0, 0, 255, 255}, {255, 0, 0, 0}, {0, 0, 255, 255}},
      // Copy: source one, destination zero, replaces everything, opacity included.
      {{BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero}, {9, 9, 9, 255}, {50, 60, 70, 100}, {50, 60, 70, 100}},
      // Factors spelled out one by one: the erase.
      {{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha, BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha},
       {40, 160, 90, 255}, {0, 0, 0, 64}, {40, 160, 90, 191}},
      {{BlendFactor::OneMinusDstAlpha, BlendFactor::One, BlendFactor::OneMinusDstAlpha, BlendFactor::One},
       {0, 0, 0, 0}, {10, 20, 30, 255}, {10, 20, 30, 255}},
  };
  for (const Case& k : cases) {
    Canvas c(1, 1, k.dst);
    c.draw(Bitmap(1, 1, k.src), 0, 0, k.factors);
    EXPECT_LE(pixels_test::channelDistance(c.bitmap().pixel(0, 0), k.expected), 1)
        << int(k.expected.r) << " " << int(k.expected.g) << " " << int(k.expected.b);
  }
  EXPECT_EQ(blendFactorFromName("oneMinusSrcAlpha"), BlendFactor::OneMinusSrcAlpha);
  EXPECT_EQ(blendFactorFromName("dstColor"), BlendFactor::DstColor);
  // An unknown name gives an empty result, not some default factor.
  EXPECT_FALSE(blendFactorFromName("half"));
}

}  // namespace
