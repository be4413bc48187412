#include "platform/pixels/erase.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/canvas.hpp"

namespace {

using namespace platform::pixels;

// Odd sizes, so that every row ends in a tail shorter than a vector. Every pixel differs; some
// rows start wholly clear, others partly, so the clear-row skip meets all its cases.
Bitmap cover(int w = 45, int h = 31) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int a = y % 7 == 3 ? 0 : y % 7 == 5 && x < w / 2 ? 0 : (x * 37 + y * 11) % 256;
      b.setPixel(x, y, {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8), static_cast<uint8_t>(200 - x), static_cast<uint8_t>(a)});
    }
  }
  return b;
}

// A soft round brush with an opaque middle, edge opacities of every size and a clear rim.
Bitmap softBrush(int w = 19, int h = 13) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float d = std::hypot((x + 0.5f - w / 2.0f) / (w / 2.0f), (y + 0.5f - h / 2.0f) / (h / 2.0f));
      const float a = d < 0.5f ? 1.0f : std::max(0.0f, (1.0f - d) / 0.5f);
      b.setPixel(x, y, {9, 9, 9, static_cast<uint8_t>(std::lround(a * 255.0f))});
    }
  }
  return b;
}

// The general path: Blender's erase one premultiplied pixel at a time, brush corner at (x, y).
void eraseByBlender(Bitmap& canvas, const Bitmap& brush, int x, int y, uint32_t alpha) {
  const Blender blender(BlendFactors::erase());
  for (int by = 0; by < brush.height(); ++by) {
    for (int bx = 0; bx < brush.width(); ++bx) {
      const int cx = x + bx, cy = y + by;
      if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height()) continue;
      const Rgba s = brush.pixel(bx, by);
      const uint32_t a = mul255(s.a, alpha);
      blender.pixel(canvas.row(cy) + 4 * cx, mul255(s.r, a), mul255(s.g, a), mul255(s.b, a), a);
    }
  }
}

// The first pixel where two pictures differ, or "" when they are the same.
std::string firstDifference(const Bitmap& got, const Bitmap& want) {
  for (int y = 0; y < want.height(); ++y) {
    for (int x = 0; x < want.width(); ++x) {
      const Rgba g = got.pixel(x, y), w = want.pixel(x, y);
      if (g != w) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": alpha " + std::to_string(g.a) +
               " instead of " + std::to_string(w.a);
      }
    }
  }
  return "";
}

const EraseKernel kKernels[] = {EraseKernel::Best, EraseKernel::Avx2, EraseKernel::Sse2, EraseKernel::Scalar};
const char* const kKernelNames[] = {"best", "avx2", "sse2", "scalar"};

struct Place {
  int x, y;  // the brush's top-left corner on the canvas
};
// Inside, across each side and corner, just touching, wholly outside, and a brush wider and
// taller than the canvas.
const Place kPlaces[] = {{13, 9},  {0, 0},    {-7, 4},  {35, -5}, {30, 24}, {-18, -12},
                         {44, 30}, {-19, 10}, {20, 31}, {3, 17},  {-9, -9}};

TEST(EraseStamp, EveryKernelGivesExactlyTheGeneralPathsPixelsWherePlaced) {
  for (const Bitmap& brush : {softBrush(), softBrush(64, 40), Bitmap(8, 5, {0, 0, 0, 255})}) {
    for (uint32_t alpha : {255u, 128u, 1u}) {
      for (const Place& p : kPlaces) {
        Bitmap want = cover();
        eraseByBlender(want, brush, p.x, p.y, alpha);
        for (int k = 0; k < 4; ++k) {
          if (!eraseKernelAvailable(kKernels[k])) continue;
          Bitmap got = cover();
          const Rect target = Rect{p.x, p.y, brush.width(), brush.height()}.intersected(got.bounds());
          eraseStamp(got, brush, target, target.x - p.x, target.y - p.y, alpha, kKernels[k]);
          ASSERT_EQ(firstDifference(got, want), "")
              << kKernelNames[k] << ", brush " << brush.width() << "x" << brush.height() << " at " << p.x << ","
              << p.y << ", alpha " << alpha;
        }
      }
    }
  }
}

TEST(EraseStamp, CanvasStampsAlongAStrokeMatchTheGeneralPath) {
  // Stamp after stamp over the same pixels, as a finger rubs: rows go clear and are then
  // passed over, which must change nothing.
  const Bitmap brush = softBrush(24, 24);
  Canvas canvas(cover(90, 50));
  Bitmap want = cover(90, 50);
  int n = 0;
  for (float y = -6; y < 60; y += 5) {
    for (float x = -8; x < 100; x += 7, ++n) {
      const float alpha = n % 3 == 0 ? 0.6f : 1.0f;
      const Rect changed = canvas.stamp(brush, x, y, 1, 1, 0, alpha, BlendFactors::erase());
      const int left = static_cast<int>(std::floor(x - 12 + 0.5f)), top = static_cast<int>(std::floor(y - 12 + 0.5f));
      EXPECT_EQ(changed, (Rect{left, top, 24, 24}.intersected(want.bounds())));
      eraseByBlender(want, brush, left, top, static_cast<uint32_t>(alpha * 255.0f + 0.5f));
      ASSERT_EQ(firstDifference(canvas.bitmap(), want), "") << "after stamp " << n << " at " << x << "," << y;
    }
  }
}

}  // namespace
