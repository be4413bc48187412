/*
 * Checks by pixel value that a stamp erases only its own spot of a snapshot's canvas, that drawing
 * a frame uses up the canvas's changed area, and that fill effects alter the colours drawn. The
 * first test reads the canvas directly, the others capture whole frames.
 */
#include <gtest/gtest.h>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/snapshot.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

TEST(Snapshot, AnOpaqueBrushErasesTheCoverWhereItLandsAndNowhereElse) {
  RunFixture f;
  auto& rt = f.rt();
  rt.display().configure(320, 570);
  Snapshot snap(rt.files(), 100, 100, 2.0f);
  Rect cover(100, 100);
  cover.fill = Paint::solid({0.2f, 0.4f, 0.9f, 1});
  snap.drawIntoCanvas(cover);
  EXPECT_EQ(snap.alphaAt(0, 0), 255);
  Texture brush(10, 10);
  for (auto& b : brush.rgba) b = 255;
  // Positions count from the centre of the 200 x 200 pixel canvas: 20 * 2 + 100 = 140 and -20 * 2
  // + 100 = 60, less half of the 20 pixel stamp, give 130 and 50.
  auto changed = snap.stamp(brush, 10, 10, 20, -20, pixels::BlendFactors::erase());
  EXPECT_EQ(changed, (pixels::Rect{130, 50, 20, 20}));  // 10 units = 20 pixels, centred at (70, 30) + 100
  EXPECT_EQ(snap.alphaAt(20, -20), 0);
  EXPECT_EQ(snap.alphaAt(-20, 20), 255);
  EXPECT_EQ(snap.alphaAt(26, -20), 255);  // just outside the stamp
}

TEST(Snapshot, OnlyTheChangedRectangleIsUploadedAndTheFrameShowsTheHole) {
  RunFixture f;
  auto& rt = f.rt();
  rt.display().configure(320, 570);
  auto snap = std::make_shared<Snapshot>(rt.files(), 320, 570, rt.display().scale());
  snap->x = 160;
  snap->y = 285;
  Rect cover(320, 570);
  cover.fill = Paint::solid({1, 1, 1, 1});
  snap->drawIntoCanvas(cover);
  rt.display().stage().insert(snap);
  auto first = rt.capture();
  Texture brush(8, 8);
  for (auto& b : brush.rgba) b = 255;
  snap->stamp(brush, 40, 40, 0, 0, pixels::BlendFactors::erase());
  // The stamp leaves the canvas dirty; the capture that follows must take up the change and leave
  // nothing dirty.
  EXPECT_FALSE(snap->canvas().dirty().empty());
  auto px = rt.capture();
  EXPECT_TRUE(snap->canvas().dirty().empty());
  auto centre = rt.display().toPixels(160, 285), corner = rt.display().toPixels(20, 20);
  EXPECT_LT(px->pixel(static_cast<int>(centre.x), static_cast<int>(centre.y))[0], 10);  // black behind the hole
  EXPECT_GT(px->pixel(static_cast<int>(corner.x), static_cast<int>(corner.y))[0], 245);
}

TEST(FillEffects, AnImageWithAnEffectIsDrawnThroughTheCpuFilter) {
  RunFixture f;
  auto& rt = f.rt();
  rt.display().configure(320, 570);
  auto tex = std::make_shared<Texture>(4, 4);
  for (int i = 0; i < 16; ++i) {
    auto* p = &tex->rgba[i * 4];
    p[0] = 200, p[1] = 40, p[2] = 10, p[3] = 255;
  }
  auto img = std::make_shared<Image>(tex, 100, 100);
  img->x = 160;
  img->y = 285;
  rt.display().stage().insert(img);
  struct Case {
    const char* effect;
    bool equalChannels;
  } cases[] = {{"filter.grayscale", true}, {"filter.invert", false}};
  for (auto& c : cases) {
    // The same image gets another effect between captures, so a picture kept from the effect
    // before would fail here.
    img->fillEffect = FillEffect{c.effect, Json::object()};
    auto px = rt.capture();
    auto at = rt.display().toPixels(160, 285);
    auto* p = px->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    if (c.equalChannels) {
      EXPECT_NEAR(p[0], p[1], 2);
      EXPECT_NEAR(p[1], p[2], 2);
    } else {
      // Inverting gives 255 - 200 = 55 for red and 255 - 10 = 245 for blue.
      EXPECT_NEAR(p[0], 55, 2);
      EXPECT_NEAR(p[2], 245, 2);
    }
  }
}
