/*
 * Runs the colour filters, wipes and gradients on small pictures and compares single pixels or
 * whole results. Most checks rest on a property, such as equal channels, an ordering or an
 * identity at a neutral setting, so they hold without fixing the exact filter weights. Exact
 * values are expected where the arithmetic is simple or an end point must be reached precisely.
 * Filters return a new bitmap, which lets a test compare input and output side by side.
 */
#include "platform/pixels/colour_filters.hpp"

#include <gtest/gtest.h>

#include "platform/pixels/effects.hpp"
#include "platform/pixels/fixture.hpp"

namespace {

using namespace platform::pixels;
using pixels_test::colourRamp;

// A half-transparent pixel in the fixture, to see that opacity survives each filter.
Bitmap fixture() {
  Bitmap b = colourRamp();
  b.setPixel(5, 5, {180, 90, 30, 128});
  return b;
}

TEST(ColourFilters, GrayscaleHasEqualChannelsOrderedByBrightness) {
  const Bitmap in = fixture(), out = grayscale(in);
  for (int y = 0; y < in.height(); ++y) {
    for (int x = 0; x < in.width(); ++x) {
      const Rgba p = out.pixel(x, y);
      ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
      EXPECT_EQ(p.a, in.pixel(x, y).a);
    }
  }
  // White has to stay at 255, so the channel weights must add up to one with no loss in rounding.
  EXPECT_EQ(grayscale(Bitmap(1, 1, {255, 255, 255, 255})).pixel(0, 0), (Rgba{255, 255, 255, 255}));
  // Green counts most, blue least.
  const Rgba g = grayscale(Bitmap(1, 1, {0, 255, 0, 255})).pixel(0, 0);
  const Rgba r = grayscale(Bitmap(1, 1, {255, 0, 0, 255})).pixel(0, 0);
  const Rgba b = grayscale(Bitmap(1, 1, {0, 0, 255, 255})).pixel(0, 0);
  EXPECT_GT(g.r, r.r);
  EXPECT_GT(r.r, b.r);
}

TEST(ColourFilters, InvertIs255MinusAndTwiceIsIdentity) {
  const Bitmap in = fixture(), out = invert(in);
  const Rgba a = in.pixel(5, 5), b = out.pixel(5, 5);
  // The half-transparent pixel {180, 90, 30, 128} becomes {75, 165, 225, 128}: opacity is not
  // inverted.
  EXPECT_EQ(b, (Rgba{static_cast<uint8_t>(255 - a.r), static_cast<uint8_t>(255 - a.g),
                     static_cast<uint8_t>(255 - a.b), a.a}));
  EXPECT_EQ(invert(out), in);
}

TEST(ColourFilters, SepiaIsWarmAndIntensityZeroKeepsThePicture) {
  const Bitmap in = fixture();
  const Bitmap out = sepia(in, 1.0f);
  for (int y = 0; y < in.height(); ++y) {
    for (int x = 0; x < in.width(); ++x) {
      const Rgba p = out.pixel(x, y);
      // Equality has to be allowed, since black stays at three zeros.
      ASSERT_GE(p.r, p.g);
      ASSERT_GE(p.g, p.b);
    }
  }
  const Rgba grey = sepia(Bitmap(1, 1, {128, 128, 128, 255}), 1.0f).pixel(0, 0);
  // A plain grey would pass the ordering checks above, so this one demands a visible gap between
  // red and blue.
  EXPECT_GT(grey.r, grey.b + 30);
  EXPECT_EQ(sepia(in, 0.0f), in);
  // A negative intensity acts like 0.
  EXPECT_EQ(sepia(in, -5.0f), in);
}

TEST(ColourFilters, EmbossIsGreyReliefAndFlatAtIntensityZero) {
  const Bitmap in = pixels_test::edge();
  const Bitmap flat = emboss(in, 0.0f);
  // Unlike sepia, intensity 0 does not return the picture: the relief vanishes and only mid grey
  // is left.
  for (int x = 0; x < in.width(); ++x) EXPECT_EQ(flat.pixel(x, 3), (Rgba{128, 128, 128, 255}));
  const Bitmap relief = emboss(in, 1.0f);
  // Away from the edge the relief is mid grey; at the dark-to-light step it leaves mid grey.
  EXPECT_EQ(relief.pixel(2, 3).r, 128);
  EXPECT_EQ(relief.pixel(13, 3).r, 128);
  EXPECT_NE(relief.pixel(7, 3).r, 128);
  const Rgba p = relief.pixel(7, 3);
  EXPECT_TRUE(p.r == p.g && p.g == p.b);
}

TEST(ColourFilters, TintMultipliesEachChannel) {
  const Bitmap out = tint(Bitmap(2, 2, {200, 100, 255, 255}), 0.5f, 1.0f, 0.0f, 0.5f);
  // 255 * 0.5 is 127.5 and rounds up to 128.
  EXPECT_EQ(out.pixel(1, 1), (Rgba{100, 100, 0, 128}));
  EXPECT_EQ(tint(fixture(), 1, 1, 1, 1), fixture());
}

TEST(ColourFilters, LinearWipeAtProgressZeroAndOne) {
  const Bitmap in = fixture();
  for (float smoothness : {0.0f, 0.3f, 1.0f}) {
    // The soft band has a width of its own, yet it may not show at progress 0 nor linger at
    // progress 1. A band simply centred on the progress point would fail at both ends.
    const Bitmap hidden = linearWipe(in, 1, 0, smoothness, 0.0f);
    const Bitmap shown = linearWipe(in, 1, 0, smoothness, 1.0f);
    for (int y = 0; y < in.height(); ++y) {
      for (int x = 0; x < in.width(); ++x) {
        ASSERT_EQ(hidden.pixel(x, y).a, 0) << smoothness;
        ASSERT_EQ(shown.pixel(x, y), in.pixel(x, y)) << smoothness;
      }
    }
  }
}

TEST(ColourFilters, LinearWipeHalfwayShowsTheStartSide) {
  const Bitmap in(8, 5, {0, 0, 0, 255});
  // Downwards with full smoothness at 0.5: the soft shadow, opaque at the top fading out.
  const Bitmap shadow = linearWipe(in, 0, 1, 1.0f, 0.5f);
  EXPECT_GT(shadow.pixel(3, 0).a, 200);
  EXPECT_LT(shadow.pixel(3, 4).a, 50);
  // Each row must be strictly fainter than the one above, so a band with flat steps fails.
  for (int y = 1; y < 5; ++y) EXPECT_LT(shadow.pixel(3, y).a, shadow.pixel(3, y - 1).a);
  // A hard wipe to the left at 0.5 shows the right half only.
  const Bitmap half = linearWipe(in, -1, 0, 0.0f, 0.5f);
  EXPECT_EQ(half.pixel(1, 2).a, 0);
  EXPECT_EQ(half.pixel(6, 2).a, 255);
}

TEST(ColourFilters, GradientEndsAreTheStopsInEveryDirection) {
  const Rgba a{255, 0, 0, 255}, b{0, 0, 255, 128};
  struct Case {
    GradientDirection direction;
    int ax, ay, bx, by;  // where `a` and `b` must be
  };
  for (const Case& c : {Case{GradientDirection::Down, 2, 0, 2, 5}, Case{GradientDirection::Up, 2, 5, 2, 0},
                        Case{GradientDirection::Right, 0, 3, 4, 3}, Case{GradientDirection::Left, 4, 3, 0, 3}}) {
    const Bitmap g = linearGradient(5, 6, a, b, c.direction);
    // The end pixels must equal the stops exactly, so six rows are five steps apart in all.
    // Dividing by six would leave the last row short of b.
    EXPECT_EQ(g.pixel(c.ax, c.ay), a);
    EXPECT_EQ(g.pixel(c.bx, c.by), b);
  }
  // Fading to transparent keeps the colour instead of greying it.
  const Bitmap fade = linearGradient(1, 3, {255, 255, 255, 255}, {0, 0, 0, 0}, GradientDirection::Down);
  // The middle row is halfway, so opacity 127.5 rounds to 128. The second stop has no opacity and
  // so gives its black no weight.
  EXPECT_EQ(fade.pixel(0, 1), (Rgba{255, 255, 255, 128}));
  EXPECT_EQ(gradientDirectionFromName("up"), GradientDirection::Up);
  EXPECT_FALSE(gradientDirectionFromName("sideways"));
}

TEST(ColourFilters, GradientFillTakesTheShapesCoverage) {
  Bitmap shape(3, 3);
  shape.setPixel(1, 1, {9, 9, 9, 255});
  shape.setPixel(2, 1, {9, 9, 9, 64});
  // Both stops are the same green, so position plays no part and only the shape's coverage can
  // vary the result. The shape's own colour is dropped.
  const Bitmap g = gradientFill(shape, {0, 255, 0, 255}, {0, 255, 0, 255}, GradientDirection::Down);
  EXPECT_EQ(g.pixel(1, 1), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(g.pixel(2, 1).a, 64);
  EXPECT_EQ(g.pixel(0, 0).a, 0);
}

}  // namespace
