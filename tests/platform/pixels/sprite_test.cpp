#include "platform/pixels/sprite.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <tuple>

#include "platform/pixels/blend.hpp"
#include "platform/render/band_workers.hpp"

using namespace platform::pixels;

namespace {

// A spark-like picture: a disc with an opaque core and a soft halo, coloured unevenly and with a
// notch on its right, so that every quarter turn of it looks different.
Bitmap notchedSpark(int n = 40) {
  Bitmap b(n, n);
  const double c = n / 2.0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      double a = r < 0.45 ? 1.0 : r < 1.0 ? (1.0 - r) / 0.55 : 0.0;
      if (x > n * 3 / 4 && std::abs(y - n / 2) < n / 8) a = 0;
      b.setPixel(x, y, {static_cast<uint8_t>(255 * x / n), 200, static_cast<uint8_t>(255 * y / n),
                        static_cast<uint8_t>(std::lround(255 * a))});
    }
  return b;
}

// A background with every pixel different, half transparent in places.
Bitmap background(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x + y),
                        static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 255 : 180)});
  return b;
}

// The map transformInto needs to draw the picture of sw x sh pixels where `p` places it.
PixelMap mapOfPlacement(const SpritePlacement& p, int sw, int sh) {
  double xs[4], ys[4];
  p.corners(xs, ys);
  return {(xs[1] - xs[0]) / sw, (ys[1] - ys[0]) / sw, (xs[3] - xs[0]) / sh, (ys[3] - ys[0]) / sh, xs[0], ys[0]};
}

int worstDifference(const Bitmap& a, const Bitmap& b, long* off = nullptr) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width() * 4; ++x) {
      const int d = std::abs(a.row(y)[x] - b.row(y)[x]);
      worst = std::max(worst, d);
      if (off && d > 0) ++*off;
    }
  return worst;
}

int channelDistanceOf(const Bitmap& a, int x, int y, const Bitmap& b) {
  int worst = 0;
  for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a.row(y)[4 * x + c] - b.row(y)[4 * x + c]));
  return worst;
}

}  // namespace

TEST(SpritePlacement, PlacesTurnedRectanglesWithinTheBoundAndRefusesOthers) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> size(1.0, 300.0), angle(-720.0, 720.0), pos(-50.0, 900.0);
  for (int i = 0; i < 2000; ++i) {
    const double w = size(rng), h = i % 3 ? w : size(rng), a = angle(rng) * std::numbers::pi / 180;
    const double cx = pos(rng), cy = pos(rng), c = std::cos(a), s = std::sin(a);
    const double us[4] = {-w / 2, w / 2, w / 2, -w / 2}, vs[4] = {-h / 2, -h / 2, h / 2, h / 2};
    double xs[4], ys[4];
    for (int k = 0; k < 4; ++k) xs[k] = cx + c * us[k] - s * vs[k], ys[k] = cy + s * us[k] + c * vs[k];
    SpritePlacement p;
    ASSERT_TRUE(placeSprite(xs, ys, p)) << w << " x " << h << " at " << a;
    EXPECT_EQ(p.steps % 4, 0);
    EXPECT_GE(p.steps, std::numbers::pi * std::hypot(p.w, p.h) / 2);
    ASSERT_TRUE(p.step >= 0 && p.step < p.steps);
    double qx[4], qy[4];
    p.corners(qx, qy);
    for (int k = 0; k < 4; ++k)
      ASSERT_LE(std::hypot(qx[k] - xs[k], qy[k] - ys[k]), kSpriteCornerError) << w << " x " << h << " corner " << k;
    // A picture that looks round up to 150 pixels is placed upright that far, and turned beyond.
    SpritePlacement round;
    ASSERT_TRUE(placeSprite(xs, ys, round, 150));
    EXPECT_EQ(round.step, round.w == round.h && round.w <= 150 ? 0 : p.step) << w << " x " << h;
    EXPECT_EQ(round.w, p.w);
    EXPECT_EQ(round.cx, p.cx);
  }
  struct Refused {
    const char* what;
    double xs[4], ys[4];
  };
  const Refused refused[] = {
      {"mirrored", {10, 0, 0, 10}, {0, 0, 10, 10}},
      {"skewed", {0, 10, 15, 5}, {0, 0, 10, 10}},
      {"not closed", {0, 10, 12, 0}, {0, 0, 10, 10}},
      {"flat", {0, 10, 10, 0}, {0, 0, 0, 0}},
      {"not finite", {0, NAN, 10, 0}, {0, 0, 10, 10}},
      {"too large", {0, 5000, 5000, 0}, {0, 0, 5000, 5000}},
  };
  for (const Refused& r : refused) {
    SpritePlacement p;
    EXPECT_FALSE(placeSprite(r.xs, r.ys, p)) << r.what;
  }
}

TEST(TurnedSprite, DrawsWhatTheExactResamplerDrawsAtItsPlacement) {
  const Bitmap pic = notchedSpark();
  const PaddedPremul src(viewOf(pic), pic.bounds());
  struct Case {
    int w, h, step;
    Store store;
    Modulate m;
  };
  const Case cases[] = {
      {40, 40, 0, Store::Over, {}},
      {23, 31, 5, Store::Over, {}},
      {57, 57, 37, Store::Over, {230, 150, 50, 255}},
      {17, 12, 9, Store::Over, {255, 255, 255, 128}},
      {64, 64, 61, Store::Add, {230, 150, 50, 200}},
      {3, 3, 2, Store::Add, {}},
      // Large enough to be made in parts of rows, here on three helper threads as well.
      {260, 210, 123, Store::Over, {}},
  };
  platform::BandWorkers workers(3);
  for (const Case& c : cases) {
    const int n = c.w > 100 ? 400 : 100;
    SpritePlacement p;
    p.w = c.w, p.h = c.h, p.cx = n / 2, p.cy = n / 2 - 3, p.steps = spriteSteps(c.w, c.h), p.step = c.step % p.steps;
    const TurnedSprite sprite(src, p.w, p.h, p.step, p.steps);
    Bitmap got = background(n, n), want = background(n, n);
    sprite.draw(viewOf(got), p.cx, p.cy, got.bounds(), c.store, c.m);
    transformInto(viewOf(want), src, mapOfPlacement(p, pic.width(), pic.height()), want.bounds(), c.store, c.m);
    long off = 0;
    // The same samples, blended the same way; only the rounding of the sample positions'
    // fixed-point steps may differ by a level now and then.
    EXPECT_LE(worstDifference(got, want, &off), 2) << c.w << " x " << c.h;
    EXPECT_LT(off, 100) << c.w << " x " << c.h;
    // Made side by side, it is the same sprite.
    const TurnedSprite shared(src, p.w, p.h, p.step, p.steps, &workers);
    Bitmap again = background(n, n);
    shared.draw(viewOf(again), p.cx, p.cy, again.bounds(), c.store, c.m);
    EXPECT_EQ(again, got) << c.w << " x " << c.h;
    EXPECT_EQ(shared.corePixels(), sprite.corePixels());
    // A clip leaves everything outside it as it was.
    const Bitmap bg = background(n, n);
    Bitmap clipped = bg;
    sprite.draw(viewOf(clipped), p.cx, p.cy, {0, 0, n / 2, n}, c.store, c.m);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) ASSERT_EQ(channelDistanceOf(clipped, x, y, x < n / 2 ? got : bg), 0);
  }
}

TEST(TurnedSprite, MarksItsOpaquePixelsAndLeavesHiddenOnesUndrawn) {
  const Bitmap pic = notchedSpark();
  const PaddedPremul src(viewOf(pic), pic.bounds());
  const TurnedSprite sprite(src, 48, 48, 7, spriteSteps(48, 48));
  ASSERT_TRUE(sprite.hasCore());
  Bitmap drawn(100, 100);
  sprite.draw(viewOf(drawn), 50, 50, drawn.bounds(), Store::Over);
  std::vector<uint16_t> depth(100 * 100, 0);
  sprite.markCore(depth.data(), 100, 50, 50, {0, 0, 100, 60}, 3);
  long marked = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      if (depth[y * 100 + x] == 0) continue;
      ++marked;
      ASSERT_LT(y, 60);
      ASSERT_EQ(drawn.row(y)[4 * x + 3], 255) << x << ", " << y;  // only opaque pixels are marked
    }
  EXPECT_GT(marked, 100);
  std::vector<uint16_t> all(100 * 100, 0);
  sprite.markCore(all.data(), 100, 50, 50, drawn.bounds(), 1);
  EXPECT_EQ(std::count(all.begin(), all.end(), 1), sprite.corePixels());
  // Drawn beneath the marked pixels, another sprite leaves them alone and draws the rest.
  Bitmap under = background(100, 100), plain = background(100, 100);
  const Occlusion hidden{depth.data(), 100, 1};
  sprite.draw(viewOf(under), 52, 49, under.bounds(), Store::Over, {}, &hidden);
  sprite.draw(viewOf(plain), 52, 49, plain.bounds(), Store::Over);
  const Bitmap bg = background(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(channelDistanceOf(under, x, y, depth[y * 100 + x] ? bg : plain), 0) << x << ", " << y;
}

TEST(TurnedSprite, MirroredItIsTheSpriteOfTheOppositeAngleOfAPictureThatEqualsItsMirrorImage) {
  // Coloured from top to bottom only, with a notch at the bottom: it equals its mirror image.
  Bitmap pic(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const double r = std::hypot(x + 0.5 - 20, y + 0.5 - 20) / 20;
      double a = r < 0.45 ? 1.0 : r < 1.0 ? (1.0 - r) / 0.55 : 0.0;
      if (y > 30 && std::fabs(x + 0.5 - 20) < 4) a = 0;
      pic.setPixel(x, y, {static_cast<uint8_t>(5 * y), 200, 90, static_cast<uint8_t>(std::lround(255 * a))});
    }
  const PaddedPremul src(viewOf(pic), pic.bounds());
  const int steps = spriteSteps(45, 33);
  for (int step : {7, 41, steps / 2 + 3}) {
    const TurnedSprite sprite(src, 45, 33, step, steps);
    const TurnedSprite opposite(src, 45, 33, (steps - step) % steps, steps);
    Bitmap got = background(100, 100), want = background(100, 100);
    TurnedSprite::mirrored(sprite).draw(viewOf(got), 50, 50, got.bounds(), Store::Over);
    opposite.draw(viewOf(want), 50, 50, want.bounds(), Store::Over);
    EXPECT_LE(worstDifference(got, want), 2) << step;
    std::vector<uint16_t> marks(100 * 100, 0), wanted(100 * 100, 0);
    TurnedSprite::mirrored(sprite).markCore(marks.data(), 100, 50, 50, got.bounds(), 1);
    opposite.markCore(wanted.data(), 100, 50, 50, got.bounds(), 1);
    long differ = 0;
    for (size_t i = 0; i < marks.size(); ++i) differ += marks[i] != wanted[i];
    EXPECT_LT(differ, 20) << step;
  }
}

TEST(TurnedSprite, KeepsEachRowsVisibleRunAndItsFirstLongestOpaqueRun) {
  // Stripes of opaque, half-clear and clear columns of uneven widths, so that a turned row meets
  // several opaque runs of different lengths, some of them equal and some crossing the middle
  // of a vector of pixels; the rightmost band is white, the rest coloured.
  Bitmap pic(90, 60);
  const int widths[] = {3, 17, 5, 9, 1, 16, 16, 2, 21};
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 90; ++x) {
      int band = 0, at = 0;
      while (band < 8 && x >= at + widths[band]) at += widths[band++];
      const uint8_t a = band % 3 == 2 ? 0 : band % 3 == 1 ? 140 : 255;
      pic.setPixel(x, y, band == 8 ? Rgba{255, 255, 255, 255} : Rgba{static_cast<uint8_t>(3 * x), 90, 200, a});
    }
  const PaddedPremul src(viewOf(pic), pic.bounds());
  for (auto [w, h, step] : {std::tuple{90, 60, 0}, {180, 120, 3}, {131, 77, 29}, {200, 150, 101}, {61, 40, 7}}) {
    const TurnedSprite sprite(src, w, h, step, spriteSteps(w, h));
    const SpriteView v = sprite.view();
    ASSERT_FALSE(v.white);
    // Over transparency the sprite leaves its own premultiplied pixels.
    Bitmap drawn(600, 600);
    sprite.draw(viewOf(drawn), 300, 300, drawn.bounds(), Store::Over);
    for (int y = 0; y < v.height; ++y) {
      const int py = 300 + v.oy + y;
      int from = v.width, to = 0, best = 0, bestFrom = 0, run = 0;
      for (int x = 0; x < v.width; ++x) {
        const uint8_t a = drawn.row(py)[4 * (300 + v.ox + x) + 3];
        if (a == 0) {
          run = 0;
          continue;
        }
        from = std::min(from, x), to = x + 1;
        run = a == 255 ? run + 1 : 0;
        if (run > best) best = run, bestFrom = x + 1 - run;
      }
      const SpriteRow& r = v.rows[y];
      const std::string where = std::to_string(w) + " x " + std::to_string(h) + " row " + std::to_string(y);
      if (to > from) {
        ASSERT_EQ(r.from, from) << where;
        ASSERT_EQ(r.to, to) << where;
      } else {
        ASSERT_LE(r.to, r.from) << where;
      }
      ASSERT_EQ(std::max(0, r.coreTo - r.coreFrom), best) << where;
      if (best > 0) ASSERT_EQ(r.coreFrom, bestFrom) << where;
    }
  }
  // A picture in shades of white alone keeps one byte a pixel.
  Bitmap white(70, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 70; ++x) white.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(x < 20 ? 255 : 3 * x)});
  const PaddedPremul whiteSrc(viewOf(white), white.bounds());
  EXPECT_TRUE(TurnedSprite(whiteSrc, 140, 100, 9, spriteSteps(140, 100)).view().white);
}

TEST(TurnedSprite, EveryKernelDrawsTheSamePixels) {
  // A white spark (kept as opacity alone) and a coloured one, at sizes whose rows end at every
  // place in a vector, tinted or not, over or added, with some pixels hidden or none.
  Bitmap white(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const double r = std::hypot(x + 0.5 - 20, y + 0.5 - 20) / 20;
      const auto a = static_cast<uint8_t>(std::lround(255 * std::clamp(r < 0.3 ? 1.0 : (1.0 - r) / 0.7, 0.0, 1.0)));
      white.setPixel(x, y, {255, 255, 255, a});
    }
  const Bitmap coloured = notchedSpark();
  const Modulate tints[] = {{}, {230, 150, 50, 255}, {200, 90, 255, 77}, {255, 255, 255, 3}};
  std::vector<uint16_t> depth(100 * 100);
  for (size_t i = 0; i < depth.size(); ++i) depth[i] = static_cast<uint16_t>(i % 7 == 0 ? 5 : 0);
  const Occlusion hidden{depth.data(), 100, 2};
  for (const Bitmap* pic : {static_cast<const Bitmap*>(&white), &coloured}) {
    const PaddedPremul src(viewOf(*pic), pic->bounds());
    for (int size : {5, 17, 33, 47, 64})
      for (const Modulate& m : tints)
        for (Store store : {Store::Over, Store::Add})
          for (const Occlusion* h : {static_cast<const Occlusion*>(nullptr), &hidden}) {
            const TurnedSprite sprite(src, size, size, 3, spriteSteps(size, size));
            ASSERT_EQ(sprite.view().white, pic == &white);
            Bitmap want = background(100, 100);
            sprite.draw(viewOf(want), 50, 49, want.bounds(), store, m, h, ComposeKernel::Scalar);
            for (ComposeKernel k : {ComposeKernel::Best, ComposeKernel::Avx512, ComposeKernel::Avx2}) {
              Bitmap got = background(100, 100);
              sprite.draw(viewOf(got), 50, 49, got.bounds(), store, m, h, k);
              ASSERT_EQ(worstDifference(got, want), 0) << (pic == &white ? "white" : "coloured") << " size " << size
                                                       << " tint alpha " << int(m.a) << " kernel " << int(k);
            }
          }
  }
}
