/*
 * Rubs a picture free in two bands and compares captured frames pixel by pixel. The covered and
 * the bare picture are captured before the first touch and serve as references for the half-rubbed
 * and the won frame. That order matters: once the cover is rubbed, the covered reference can no
 * longer be taken.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "manager_fixture.hpp"

using scratch_testing::Surface;

namespace {

// Rubs a band of the picture in lines 12 units apart, points 6 units apart, from left to right.
void rub(Surface& s, float left, float right, float top, float bottom) {
  bool first = true;
  for (float y = top; y <= bottom; y += 12) {
    for (float x = left; x <= right; x += 6) {
      s.r.touch(first ? platform::TouchPhase::Began : platform::TouchPhase::Moved, x, y);
      first = false;
    }
  }
  s.r.touch(platform::TouchPhase::Ended, right, bottom);
}

// Sums the distances of the first three channels and leaves alpha out: (10, 20, 30) against (13,
// 20, 25) gives 3 + 0 + 5 = 8.
int difference(const platform::Texture& a, const platform::Texture& b, int x, int y) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d += std::abs(a.pixel(x, y)[c] - b.pixel(x, y)[c]);
  return d;
}

void keep(const platform::Texture& shot, const std::string& name) {
  const char* dir = std::getenv("PELLOMAR_SHOTS_DIR");
  // Without the variable no picture is written, and the checks run all the same.
  if (!dir) return;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::saveTexturePng(shot, std::string(dir) + "/" + name));
}

}  // namespace

TEST(ScratchScreens, ACoveredAHalfRubbedAndAWonPictureLookAsTheyShould) {
  Surface s;
  auto size = s.show(1);
  auto& rt = s.r.rt();
  auto cover = s.manager.cover();
  auto covered = rt.capture();
  cover->isVisible = false;
  auto bare = rt.capture();
  cover->isVisible = true;

  float left = cover->x - size.width / 2, top = cover->y - size.height / 2;
  // The band stops 12 units short of the middle, so about half of the 100 cells are marked: enough
  // for the 40 below, too few to win.
  rub(s, left + 4, cover->x - 12, top + 4, top + size.height - 4);
  EXPECT_FALSE(s.manager.isWon());
  EXPECT_GE(s.manager.markedCount(), 40);
  auto half = rt.capture();
  keep(*covered, "covered.png");
  keep(*half, "half-rubbed.png");

  auto& d = rt.display();
  int coveredDiffers = 0, rubbedShowsPicture = 0, restStillCovered = 0, samples = 0;
  for (int row = 1; row <= 10; ++row) {
    // Samples lie in the middle of ten equal strips: row 1 at 5% of the height, row 10 at 95%.
    auto inRubbed = d.toPixels(left + 0.25f * size.width, top + (row - 0.5f) * size.height / 10);
    auto inCovered = d.toPixels(left + 0.8f * size.width, top + (row - 0.5f) * size.height / 10);
    int rx = static_cast<int>(inRubbed.x), ry = static_cast<int>(inRubbed.y);
    int cx = static_cast<int>(inCovered.x), cy = static_cast<int>(inCovered.y);
    ++samples;
    coveredDiffers += difference(*covered, *bare, rx, ry) > 30;
    rubbedShowsPicture += difference(*half, *bare, rx, ry) < 12;
    restStillCovered += difference(*half, *covered, cx, cy) < 12;
  }
  EXPECT_GE(coveredDiffers, samples - 1);  // the tinted pattern hides the picture
  EXPECT_EQ(rubbedShowsPicture, samples);
  EXPECT_EQ(restStillCovered, samples);

  // Rub the rest: the picture is won, grows under its title and the show flies.
  rub(s, cover->x - 12, left + size.width - 4, top + 4, top + size.height - 4);
  ASSERT_TRUE(s.manager.isWon());
  rt.advance(3500);
  auto won = rt.capture();
  keep(*won, "won.png");
  EXPECT_FLOAT_EQ(s.manager.titleGroup()->alpha, 1);
  EXPECT_GT(s.particles().liveCount(), 0u);
  // The uncovered picture is shown where the cover's pattern was.
  auto middle = d.toPixels(cover->x, cover->y);
  // The limit is looser than the 12 used above, because the win also scales and turns the picture.
  EXPECT_LT(difference(*won, *bare, static_cast<int>(middle.x), static_cast<int>(middle.y)), 40);
}
