#include "platform/pixels/resample.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "platform/pixels/blend.hpp"

using namespace platform::pixels;
using pixels_test::channelDistance;

TEST(ScaleInto, SamplesPixelCentresWithClampedEdgesAndKeepsColourOutOfTransparency) {
  // Doubling black | white gives the bilinear ramp of a stretched copy.
  Bitmap two(2, 1, {0, 0, 0, 255});
  two.setPixel(1, 0, {255, 255, 255, 255});
  Bitmap four(4, 1);
  scaleInto(viewOf(two), two.bounds(), viewOf(four));
  const int want[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(four.pixel(x, 0).r, want[x], 1) << x;
  // Red beside a transparent green: the blend fades red out and never turns it green.
  Bitmap fade(2, 1, {255, 0, 0, 255});
  fade.setPixel(1, 0, {0, 255, 0, 0});
  scaleInto(viewOf(fade), fade.bounds(), viewOf(four));
  EXPECT_NEAR(four.pixel(2, 0).a, 64, 1);
  EXPECT_EQ(four.pixel(2, 0).g, 0);
  EXPECT_EQ(four.pixel(2, 0).r, 255);
  // At its own size a picture comes back as it was; a part of it is taken from its place.
  const Bitmap ramp = pixels_test::colourRamp(16, 12);
  Bitmap same(16, 12);
  scaleInto(viewOf(ramp), ramp.bounds(), viewOf(same));
  EXPECT_EQ(same, ramp);
  Bitmap part(4, 3);
  scaleInto(viewOf(ramp), {5, 6, 4, 3}, viewOf(part));
  EXPECT_EQ(part.pixel(0, 0), ramp.pixel(5, 6));
  EXPECT_EQ(part.pixel(3, 2), ramp.pixel(8, 8));
}

TEST(ScaleInto, ShrinkingFarSkipsNoPixel) {
  // One white pixel in 16 x 16 black, shrunk to 2 x 2: its quarter still lightens.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{5, 2}, std::pair{15, 15}}) {
    Bitmap big(16, 16, {0, 0, 0, 255});
    big.setPixel(x, y, {255, 255, 255, 255});
    Bitmap small(2, 2);
    scaleInto(viewOf(big), big.bounds(), viewOf(small));
    EXPECT_GT(small.pixel(x / 8, y / 8).r, 0) << x << "," << y;
  }
}

// Every colour at every opacity premultiplies as mul255 does, opacity kept, in the vector lanes
// and the tail of a row alike (259 pixels wide); a part starts where it says.
TEST(PaddedPremul, PremultipliesEveryColourAtEveryOpacity) {
  Bitmap picture(259, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 259; ++x)
      picture.setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x), static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y)});
  const PaddedPremul whole(viewOf(picture), picture.bounds());
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 259; ++x) {
      const Rgba s = picture.pixel(x, y), p = whole.padded().pixel(x + 1, y + 1);
      const auto pm = [&](uint8_t c) { return static_cast<uint8_t>(mul255(c, s.a)); };
      ASSERT_EQ(p, (Rgba{pm(s.r), pm(s.g), pm(s.b), s.a})) << x << "," << y;
    }
  const PaddedPremul part(viewOf(picture), {3, 250, 9, 2});
  EXPECT_EQ(part.padded().pixel(1, 1), (Rgba{3, static_cast<uint8_t>(mul255(252, 250)), static_cast<uint8_t>(mul255(21, 250)), 250}));
}

TEST(TransformInto, MapsWholePixelsExactlyAndFadesTheEdgeOverOnePixel) {
  const Bitmap ramp = pixels_test::colourRamp(6, 4);
  const PaddedPremul src(viewOf(ramp), ramp.bounds());
  // The identity, and a quarter turn (90 degrees clockwise, moved back into view).
  Bitmap same(6, 4);
  transformInto(viewOf(same), src, {}, same.bounds(), Store::Straight);
  EXPECT_EQ(same, ramp);
  Bitmap turned(4, 6);
  transformInto(viewOf(turned), src, {0, 1, -1, 0, 4, 0}, turned.bounds(), Store::Straight);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(turned.pixel(x, y), ramp.pixel(y, 3 - x)) << x << "," << y;
  // Moved by half a pixel over grey, the outermost pixels are half picture, half grey, and the
  // pixels beyond are untouched.
  Bitmap over(9, 7, {100, 100, 100, 255});
  transformInto(viewOf(over), src, {1, 0, 0, 1, 1.5, 1.5}, over.bounds(), Store::Over);
  EXPECT_EQ(over.pixel(0, 0), (Rgba{100, 100, 100, 255}));
  EXPECT_EQ(over.pixel(8, 3), (Rgba{100, 100, 100, 255}));
  EXPECT_EQ(over.pixel(3, 6), (Rgba{100, 100, 100, 255}));
  const Rgba corner = ramp.pixel(0, 0), blended = over.pixel(1, 3);
  EXPECT_NEAR(blended.r, (corner.r + 100) / 2, 3);
  EXPECT_NEAR(blended.b, (corner.b + 100) / 2, 3);
  EXPECT_LT(channelDistance(over.pixel(3, 3), ramp.pixel(2, 2)), 80);  // inside: the picture itself
}

TEST(TransformInto, DegenerateAndFarAwayMapsDrawNothing) {
  const Bitmap ramp = pixels_test::colourRamp(6, 4);
  const PaddedPremul src(viewOf(ramp), ramp.bounds());
  Bitmap dst(8, 8, {9, 9, 9, 255});
  const Bitmap before = dst;
  const PixelMap maps[] = {{0, 0, 0, 0, 1, 1},            // squashed flat
                           {1e-12, 0, 0, 1e-12, 2, 2},    // smaller than a pixel by far
                           {1, 0, 0, 1, 1e12, 0},         // far off the target
                           {1, 0, 0, 1, std::nan(""), 0}};
  for (const PixelMap& m : maps) transformInto(viewOf(dst), src, m, dst.bounds(), Store::Over);
  EXPECT_EQ(dst, before);
  EXPECT_TRUE(mappedBounds(6, 4, maps[0]).empty());
}

namespace {

// A picture with every kind of pixel a sampler meets: opaque, clear and half-transparent ones
// next to each other, in colours that differ channel by channel.
Bitmap patchwork(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t a = (x + 2 * y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : static_cast<uint8_t>(40 + 17 * x + 9 * y);
      b.setPixel(x, y, {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(255 - y * 255 / h),
                        static_cast<uint8_t>((x * 37 + y * 91) % 256), a});
    }
  return b;
}

PixelMap turned(double degrees, double scale, double tx, double ty) {
  const double r = degrees * 3.14159265358979 / 180, c = std::cos(r) * scale, s = std::sin(r) * scale;
  return {c, s, -s, c, tx, ty};
}

}  // namespace

TEST(TransformInto, EveryKernelDrawsTheSamePixelsAndHiddenOnesMayBeLeftOut) {
  const Bitmap picture = patchwork(13, 9);
  const PaddedPremul src(viewOf(picture), picture.bounds());
  const Bitmap ground = patchwork(41, 37);
  // Turned, grown, shrunk, reaching over the target's edges, and a row shorter than a vector.
  const PixelMap maps[] = {turned(17, 2.3, 12.4, 3.7),  turned(-71, 1, 30.2, 20.9), turned(133, 0.6, 20, 30),
                           turned(4, 3.1, -9.5, -6.25), turned(200, 2, 44, 41.5),   turned(90, 0.4, 7.5, 2)};
  const Modulate tints[] = {{}, {200, 90, 255, 255}, {255, 255, 255, 128}};
  const TransformKernel kernels[] = {TransformKernel::Avx512, TransformKernel::Avx2, TransformKernel::Sse2};
  // Depths over the target: a band in the middle is hidden from the drawing (self 5).
  std::vector<uint16_t> depth(41 * 37, 5);
  for (int y = 10; y < 25; ++y)
    for (int x = 3; x < 30; ++x) depth[y * 41 + x] = 6;
  const Occlusion hidden{depth.data(), 41, 5};
  const Rect clip{2, 1, 38, 35};
  for (Store store : {Store::Over, Store::Add})
    for (const PixelMap& map : maps)
      for (const Modulate& m : tints) {
        Bitmap want = ground;
        transformInto(viewOf(want), src, map, clip, store, m, TransformKernel::Scalar);
        ASSERT_NE(want, ground);
        for (TransformKernel k : kernels) {
          if (!transformKernelAvailable(k)) continue;
          Bitmap got = ground, partly = ground;
          transformInto(viewOf(got), src, map, clip, store, m, k);
          transformInto(viewOf(partly), src, map, clip, store, m, k, &hidden);
          const std::string what = "kernel " + std::to_string(static_cast<int>(k)) + ", store " +
                                   std::to_string(static_cast<int>(store)) + ", map " + std::to_string(&map - maps) +
                                   ", tint " + std::to_string(&m - tints);
          ASSERT_EQ(got, want) << what;
          for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 41; ++x) {
              const Rgba p = partly.pixel(x, y);
              if (depth[y * 41 + x] == 5) ASSERT_EQ(p, want.pixel(x, y)) << what << " at " << x << "," << y;
              else ASSERT_TRUE(p == want.pixel(x, y) || p == ground.pixel(x, y)) << what << " at " << x << "," << y;
            }
        }
      }
}

TEST(TransformInto, StraightIsTheSameOnEveryKernelAndReplacesOnlyTheBox) {
  const Bitmap picture = patchwork(30, 26);
  const PaddedPremul src(viewOf(picture), picture.bounds());
  const Bitmap ground = patchwork(130, 110);
  const PixelMap maps[] = {turned(17, 0.9, 12.4, 3.7), turned(-71, 1.4, 20.2, 50.9), turned(133, 3.3, 120, 80),
                           turned(4, 2.6, -9.5, -6.25)};
  const Rect clip{3, 2, 120, 100};
  for (const PixelMap& map : maps)
    for (const Modulate& m : {Modulate{}, Modulate{200, 90, 255, 255}, Modulate{255, 255, 255, 128}}) {
      Bitmap want = ground;
      transformInto(viewOf(want), src, map, clip, Store::Straight, m, TransformKernel::Scalar);
      ASSERT_NE(want, ground);
      const Rect box = mappedBounds(30, 26, map).intersected(clip);
      for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 130; ++x)
          if (box.intersected({x, y, 1, 1}).empty()) ASSERT_EQ(want.pixel(x, y), ground.pixel(x, y));
      for (TransformKernel k : {TransformKernel::Best, TransformKernel::Avx512, TransformKernel::Avx2,
                                TransformKernel::Sse2}) {
        if (!transformKernelAvailable(k)) continue;
        Bitmap got = ground;
        transformInto(viewOf(got), src, map, clip, Store::Straight, m, k);
        ASSERT_EQ(got, want) << "kernel " << static_cast<int>(k) << ", map " << (&map - maps);
      }
    }
}

TEST(TransformInto, OverClearWritesWhatOverLeavesOnTransparency) {
  // Small and large drawings (the large ones pass over their clear parts), tinted or not, each
  // kernel against the scalar Over onto a transparent target.
  const Bitmap picture = patchwork(30, 26);
  const PaddedPremul src(viewOf(picture), picture.bounds());
  const PixelMap maps[] = {turned(17, 0.9, 12.4, 3.7), turned(-71, 1.4, 20.2, 50.9), turned(133, 3.3, 120, 80),
                           turned(4, 2.6, -9.5, -6.25)};
  for (const PixelMap& map : maps)
    for (const Modulate& m : {Modulate{}, Modulate{200, 90, 255, 255}, Modulate{255, 255, 255, 128}}) {
      Bitmap want(130, 110);
      transformInto(viewOf(want), src, map, want.bounds(), Store::Over, m, TransformKernel::Scalar);
      ASSERT_NE(want, Bitmap(130, 110));
      for (TransformKernel k : {TransformKernel::Avx512, TransformKernel::Avx2, TransformKernel::Sse2,
                                TransformKernel::Scalar}) {
        if (!transformKernelAvailable(k)) continue;
        Bitmap got(130, 110);
        transformInto(viewOf(got), src, map, got.bounds(), Store::OverClear, m, k);
        ASSERT_EQ(got, want) << "kernel " << static_cast<int>(k) << ", map " << (&map - maps);
      }
    }
}

TEST(TransformInto, LargeDrawingsPassOverClearPartsAndStillDrawEveryPixel) {
  // A figure with wide clear parts (its corners, a hole and a slit) beside wholly opaque ones
  // (on the right) and others with half-clear texels among them, drawn large enough that runs
  // of samples falling on clear texels alone are passed over and those falling on opaque ones
  // alone replace what lies beneath.
  Bitmap picture(48, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x) {
      const double r = std::hypot(x + 0.5 - 24, y + 0.5 - 20);
      const bool clear = r > 19 || r < 6 || (x >= 30 && x < 33);
      picture.setPixel(x, y, {static_cast<uint8_t>(5 * x), static_cast<uint8_t>(6 * y), 120,
                              static_cast<uint8_t>(clear ? 0 : x < 24 && (x + y) % 7 == 0 ? 90 : 255)});
    }
  PaddedPremul src(viewOf(picture), picture.bounds());
  const Bitmap ground = patchwork(220, 200);
  const PixelMap maps[] = {turned(23, 3.4, 60, 5), turned(-47, 2.2, 90, 100), turned(180, 4.1, 210, 190),
                           turned(3, 1.3, 40.5, 30.25)};
  std::vector<uint16_t> depth(220 * 200, 1);
  for (int y = 80; y < 120; ++y)
    for (int x = 0; x < 220; ++x) depth[y * 220 + x] = 2;
  const Occlusion hidden{depth.data(), 220, 1};
  auto check = [&](const std::string& what) {
    for (Store store : {Store::Over, Store::Add})
      for (const PixelMap& map : maps)
        for (const Modulate& m : {Modulate{}, Modulate{90, 255, 200, 255}, Modulate{90, 255, 200, 160}}) {
          Bitmap want = ground;
          transformInto(viewOf(want), src, map, want.bounds(), store, m, TransformKernel::Scalar);
          for (TransformKernel k : {TransformKernel::Avx512, TransformKernel::Avx2}) {
            if (!transformKernelAvailable(k)) continue;
            const std::string at = what + ", kernel " + std::to_string(static_cast<int>(k)) + ", map " +
                                   std::to_string(&map - maps);
            Bitmap got = ground, partly = ground;
            transformInto(viewOf(got), src, map, got.bounds(), store, m, k);
            ASSERT_EQ(got, want) << at;
            transformInto(viewOf(partly), src, map, partly.bounds(), store, m, k, &hidden);
            for (int y = 0; y < 200; ++y)
              for (int x = 0; x < 220; ++x)
                if (depth[y * 220 + x] == 1) ASSERT_EQ(partly.pixel(x, y), want.pixel(x, y)) << at;
          }
        }
  };
  check("as made");
  // Parts that were clear and are drawn on afterwards show up in the next drawing.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 48; ++x)
      if (x < 8 || y < 5) picture.setPixel(x, y, {250, 10, 10, 255});
  src.update(viewOf(picture), picture.bounds(), {0, 0, 48, 40});
  check("after a change");
}
