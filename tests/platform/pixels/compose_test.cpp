#include "platform/pixels/compose.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fixture.hpp"

using namespace platform::pixels;

namespace {

// The blend formulas worked out in real numbers, the source first multiplied by `m`.
Rgba expected(Blend blend, Rgba d, Rgba s, Modulate m) {
  const double r = s.r * m.r / 255.0, g = s.g * m.g / 255.0, b = s.b * m.b / 255.0, a = s.a * m.a / 255.0 / 255.0;
  auto q = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  switch (blend) {
    case Blend::Copy: return {q(r), q(g), q(b), q(a * 255)};
    case Blend::Over:
      return {q(r * a + d.r * (1 - a)), q(g * a + d.g * (1 - a)), q(b * a + d.b * (1 - a)), q(a * 255 + d.a * (1 - a))};
    case Blend::Add: return {q(d.r + r * a), q(d.g + g * a), q(d.b + b * a), d.a};
    case Blend::Multiply:
      return {q(r * d.r / 255 + d.r * (1 - a)), q(g * d.g / 255 + d.g * (1 - a)), q(b * d.b / 255 + d.b * (1 - a)), d.a};
  }
  return d;
}

// 37 pixels: a run of eight opaque ones, eight transparent, then a mix, and a tail shorter than
// a vector, so that every branch of the row loops is taken.
std::vector<Rgba> sourceRow() {
  std::mt19937 rng(5);
  std::vector<Rgba> row(37);
  for (size_t i = 0; i < row.size(); ++i) {
    auto c = [&] { return static_cast<uint8_t>(rng() % 256); };
    uint8_t a = i < 8 ? 255 : i < 16 ? 0 : i % 5 == 0 ? 255 : i % 7 == 0 ? 0 : c();
    row[i] = {c(), c(), c(), a};
  }
  return row;
}

}  // namespace

TEST(Compose, EveryBlendFollowsItsFormulaInVectorAndScalarPixels) {
  struct Case {
    Blend blend;
    Modulate m;
  };
  const Case cases[] = {
      {Blend::Copy, {}},          {Blend::Copy, {200, 100, 50, 255}}, {Blend::Over, {}},
      {Blend::Over, {255, 128, 0, 200}}, {Blend::Over, {255, 255, 255, 77}}, {Blend::Add, {}},
      {Blend::Add, {10, 200, 90, 128}}, {Blend::Multiply, {}},    {Blend::Multiply, {255, 255, 255, 100}},
  };
  const std::vector<Rgba> src = sourceRow();
  std::mt19937 rng(9);
  for (const Case& c : cases) {
    std::vector<Rgba> dst(src.size());
    for (auto& d : dst) d = {static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 256),
                             static_cast<uint8_t>(rng() % 256), static_cast<uint8_t>(rng() % 2 ? 255 : rng() % 256)};
    std::vector<Rgba> out = dst;
    composeRow(reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(src.data()),
               static_cast<int>(src.size()), c.blend, c.m);
    // The modulated source is rounded to bytes before it is blended: one level either way.
    const int tolerance = c.m.identity() ? 1 : 2;
    for (size_t i = 0; i < src.size(); ++i) {
      EXPECT_LE(pixels_test::channelDistance(out[i], expected(c.blend, dst[i], src[i], c.m)), tolerance)
          << "blend " << static_cast<int>(c.blend) << " modulate " << int(c.m.a) << " pixel " << i;
    }
  }
}

TEST(Compose, DrawsOnlyInsideTheClipAndTheTarget) {
  Bitmap dst(6, 6, {1, 2, 3, 255});
  const Bitmap src = pixels_test::colourRamp(5, 5);
  compose(viewOf(dst), viewOf(src), -2, 1, {1, 0, 2, 4}, Blend::Copy);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 4;
      EXPECT_EQ(dst.pixel(x, y), inside ? src.pixel(x + 2, y - 1) : (Rgba{1, 2, 3, 255})) << x << "," << y;
    }
  // Wholly outside, or an empty picture: nothing happens.
  const Bitmap before = dst;
  compose(viewOf(dst), viewOf(src), 10, 10, dst.bounds(), Blend::Over);
  compose(viewOf(dst), viewOf(Bitmap()), 0, 0, dst.bounds(), Blend::Over);
  EXPECT_EQ(dst, before);
}

TEST(Compose, OpacityOfAPictureSeesEveryPixel) {
  Bitmap b = pixels_test::colourRamp(19, 3);
  EXPECT_TRUE(isOpaque(viewOf(b)));
  // One pixel short of opaque, in the vector part and in the tail of a row.
  for (int x : {3, 17, 18}) {
    Bitmap c = b;
    Rgba p = c.pixel(x, 2);
    p.a = 254;
    c.setPixel(x, 2, p);
    EXPECT_FALSE(isOpaque(viewOf(c))) << x;
  }
}

TEST(Compose, EveryKernelDrawsThePixelsOfTheScalarOneAtAnyWidthAndAlignment) {
  // Random pixels with runs of opaque and transparent ones, so the vectors' shortcuts are taken
  // and left.
  std::mt19937 rng(21);
  auto randomRow = [&](size_t n) {
    std::vector<Rgba> row(n);
    for (size_t i = 0; i < n; ++i) {
      auto c = [&] { return static_cast<uint8_t>(rng() % 256); };
      const size_t run = i / 16 % 4;
      row[i] = {c(), c(), c(), run == 0 ? uint8_t{255} : run == 1 ? uint8_t{0} : c()};
    }
    return row;
  };
  const std::vector<Rgba> src = randomRow(150), ground = randomRow(150);
  const Modulate tints[] = {{}, {200, 90, 255, 255}, {255, 255, 255, 128}, {0, 0, 0, 0}};
  for (ComposeKernel k : {ComposeKernel::Avx512, ComposeKernel::Avx2}) {
    if (!composeKernelAvailable(k)) continue;
    for (Blend blend : {Blend::Copy, Blend::Over, Blend::Add, Blend::Multiply})
      for (const Modulate& m : tints)
        for (int offset : {0, 1, 3, 7})
          for (int width : {1, 5, 8, 15, 16, 17, 31, 33, 64, 101, 140}) {
            std::vector<Rgba> want = ground, got = ground;
            const auto* s = reinterpret_cast<const uint8_t*>(src.data() + offset);
            composeRow(reinterpret_cast<uint8_t*>(want.data() + offset + 2), s, width, blend, m, ComposeKernel::Scalar);
            composeRow(reinterpret_cast<uint8_t*>(got.data() + offset + 2), s, width, blend, m, k);
            ASSERT_EQ(got, want) << "kernel " << static_cast<int>(k) << " blend " << static_cast<int>(blend)
                                 << " tint " << (&m - tints) << " offset " << offset << " width " << width;
          }
  }
}
