/*
 * Checks captures of single objects and of the whole screen, reading back pixels at known places.
 * Positions are given in content units and turned into pixels through the display, so the
 * expectations hold at whatever scale the device has. The object tests look at bounds, alpha and
 * placement; the screen tests change the window or the device size and look at the far corner,
 * which is lost first when the sizes are mixed up.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display/capture.hpp"
#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

namespace {

struct CaptureTest : ::testing::Test {
  RunFixture f;
  Display& d() { return f.rt().display(); }
  // The result points at the pixel's red, green, blue and alpha bytes inside the frame, so the
  // frame must be kept while it is read.
  const std::uint8_t* screenAt(const TexturePtr& px, float x, float y) {
    auto p = d().toPixels(x, y);
    return px->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

}  // namespace

TEST_F(CaptureTest, PixelsCoverTheObjectsBoundsAtDisplayScaleWithAlphaOutsideItsDrawing) {
  auto g = newGroup(&d().stage());
  g->x = 100;
  g->y = 200;
  auto red = newRect(g.get(), 0, 0, 40, 20);
  red->fill = Paint::solid({1, 0, 0, 1});
  auto dot = newCircle(g.get(), 30, 0, 10);  // reaches out to x = 140, y = 190..210
  dot->fill = Paint::solid({0, 0, 1, 0.5f});
  Bounds b;
  auto px = captureObjectPixels(d(), *g, &b);
  ASSERT_TRUE(px);
  // Shapes are placed by their centre: the rect spans 80 to 120 and the circle, centred on x =
  // 130, spans 120 to 140. Together they cover 60 by 20 units.
  EXPECT_FLOAT_EQ(b.xMin, 80);
  EXPECT_FLOAT_EQ(b.xMax, 140);
  float s = d().scale();
  // Part pixels round up. The small subtraction keeps a product such as 120.0001, a float error,
  // from adding a column.
  EXPECT_EQ(px->width, static_cast<int>(std::ceil(60 * s - 1e-3)));
  EXPECT_EQ(px->height, static_cast<int>(std::ceil(20 * s - 1e-3)));
  auto at = [&](float x, float y) { return px->pixel(static_cast<int>((x - b.xMin) * s), static_cast<int>((y - b.yMin) * s)); };
  const std::uint8_t* inRed = at(90, 200);
  EXPECT_GT(inRed[0], 250);
  EXPECT_EQ(inRed[3], 255);
  const std::uint8_t* halfBlue = at(135, 200);  // outside the rect: the circle alone, half covering
  EXPECT_NEAR(halfBlue[3], 128, 3);
  EXPECT_GT(halfBlue[2], 245);  // straight alpha: the colour is full blue
  // This point is 8 across and 9 up from the circle's centre, about 12 away, which is beyond the
  // radius of 10 although inside the bounds.
  EXPECT_EQ(at(138, 191)[3], 0);  // the circle's corner box, not its drawing
}

TEST_F(CaptureTest, AnImageOfTheCaptureDrawsWhereTheObjectDid) {
  auto r = newRoundedRect(&d().stage(), 150, 260, 80, 60, 12);
  r->rotation = 20;
  r->fill = Paint::linear({{1, 1, 0, 1}, {0, 0.5f, 1, 1}, "down"});
  auto before = f.rt().capture();
  auto img = captureObject(d(), *r, &d().stage());
  ASSERT_TRUE(img);
  // With the original hidden, only the copy can account for what the second frame shows here.
  r->isVisible = false;
  auto after = f.rt().capture();
  int compared = 0, differing = 0;
  // Turned by 20 degrees, the shape reaches about 48 units sideways and 42 up and down from its
  // centre, so these 31 rows of 34 points cover it with a little background around. Of the 1054
  // points, at most 20 may differ.
  for (float y = 215; y <= 305; y += 3)
    for (float x = 100; x <= 200; x += 3) {
      auto* p = screenAt(before, x, y);
      auto* q = screenAt(after, x, y);
      ++compared;
      for (int k = 0; k < 3; ++k)
        if (std::abs(p[k] - q[k]) > 40) {
          // One channel is enough to count the point, and leaving the loop keeps it from being
          // counted again.
          ++differing;
          break;
        }
    }
  EXPECT_LT(differing, compared / 50) << differing << " of " << compared;  // edges may differ by resampling
  EXPECT_GT(screenAt(after, 150, 260)[0], 100);  // the copy is really drawn
}

TEST_F(CaptureTest, EmptyObjectsGiveNothingAndTheScreenCaptureCoversTheVisibleArea) {
  auto g = newGroup(&d().stage());
  // A group without children has no area to capture, and both calls answer null for it.
  EXPECT_EQ(captureObjectPixels(d(), *g), nullptr);
  EXPECT_EQ(captureObject(d(), *g), nullptr);
  d().configure(320, 570);
  auto bg = newRect(&d().stage(), 160, 285, 320, 570);
  bg->fill = Paint::solid({0, 1, 0, 1});
  auto shot = captureScreen(f.rt());
  ASSERT_TRUE(shot);
  EXPECT_NEAR(shot->width(), d().actualContentWidth(), 1e-3);
  // An image's x is its centre, so the capture sits half the visible width in from the screen's
  // left edge.
  EXPECT_NEAR(shot->x, d().screenOriginX() + d().actualContentWidth() / 2, 1e-3);
  EXPECT_EQ(shot->texture()->width, d().pixelWidth());
  EXPECT_GT(shot->texture()->pixel(d().pixelWidth() / 2, 10)[1], 250);
}

TEST_F(CaptureTest, AWindowOfAnotherSizeCapturesTheWholeStageAtTheDevicesSize) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  d().configure(320, 570);
  auto bg = newRect(&d().stage(), 160, 285, 320, 570);
  bg->fill = Paint::solid({1, 0, 0, 1});
  auto corner = newRect(&d().stage(), 310, 560, 20, 20);  // bottom-right corner of the content
  corner->fill = Paint::solid({0, 0, 1, 1});
  // A window smaller than the device (as the simulator fits it to the desktop) and a larger one.
  for (float share : {0.45f, 1.6f}) {
    SDL_Window* window = SDL_CreateWindow("capture", 0, 0, static_cast<int>(d().pixelWidth() * share),
                                          static_cast<int>(d().pixelHeight() * share), SDL_WINDOW_HIDDEN);
    if (!window) GTEST_SKIP() << SDL_GetError();
    f.rt().attachWindow(window);
    TexturePtr px = f.rt().capture();
    // The runtime lets go of the window before it is destroyed, so it is not left holding a dead
    // one.
    f.rt().attachWindow(nullptr);
    SDL_DestroyWindow(window);
    ASSERT_TRUE(px) << share;
    EXPECT_EQ(px->width, d().pixelWidth()) << share;
    EXPECT_EQ(px->height, d().pixelHeight()) << share;
    EXPECT_GT(screenAt(px, 10, 10)[0], 250) << share;
    // This lies inside the blue corner, which spans 300 to 320 by 550 to 570. A capture cut to the
    // window's size or scaled wrongly would not have blue here.
    const std::uint8_t* far = screenAt(px, 315, 565);
    EXPECT_GT(far[2], 250) << share;
    EXPECT_LT(far[0], 5) << share;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(CaptureTest, AfterAResizeTheScreenIsDrawnAtItsNewPixelSize) {
  d().configure(320, 570);
  auto bg = newRect(&d().stage(), 160, 285, 320, 570);
  bg->fill = Paint::solid({0, 1, 0, 1});
  ASSERT_TRUE(f.rt().capture());  // a first frame at the old size
  for (auto [w, h] : {std::pair{640, 1136}, {750, 1334}}) {
    f.rt().resize(w, h);
    auto px = f.rt().capture();
    ASSERT_TRUE(px);
    EXPECT_EQ(px->width, w);
    EXPECT_EQ(px->height, h);
    EXPECT_GT(screenAt(px, 315, 565)[1], 250) << w << " x " << h;  // the content's far corner
  }
}
