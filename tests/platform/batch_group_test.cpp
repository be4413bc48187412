/*
 * Checks that a batch group draws the same picture as a plain group while redrawing little, and
 * that equal texts share one raster picture. The same grid is built first in a plain group and
 * then in a batch group, and the two frames are compared pixel by pixel. Changes are then made to
 * the batch one after another, each followed by a count of redrawn pixels and a comparison with a
 * fresh frame. The changes add up, so their order matters.
 */
#include "platform/display/batch_group.hpp"

#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/render/renderer.hpp"
#include "support/redraws.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::freshFrame;
using testing_support::redrawnPixels;
using testing_support::RunFixture;
using testing_support::RunOptions;

namespace {

// The answer is the largest difference in a single colour channel, 0 to 255. Buffers of different
// length give 256, which is over any limit a caller could sensibly set. The bytes widen to int
// before the subtraction, so it can go below zero without wrapping.
int worstDifference(const Texture& a, const Texture& b) {
  if (a.rgba.size() != b.rgba.size()) return 256;
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  return worst;
}

// Squares and numbers are stored row by row, so index 22 is row 2, column 2 in both lists. The
// shared pointers let a test change a cell after the grid is built.
struct Cells {
  GroupPtr grid;
  std::vector<std::shared_ptr<Rect>> squares;
  std::vector<std::shared_ptr<Text>> numbers;
};

// A grid of numbered cells as pixel painting builds it (a group per cell holding its square and
// its number), scaled and moved; some squares translucent, one hidden, one invisible; a circle
// above the cells.
Cells grid(GroupPtr g, Group& stage) {
  Cells c{g, {}, {}};
  stage.insert(g);
  const std::string font = systemFontPath();
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 10; ++col) {
      auto cell = newGroup(g.get());
      // Cells stand 100.5 apart and squares are 100 wide, which leaves a gap of half a unit
      // between neighbours before scaling.
      cell->x = 50 + col * 100.5f;
      cell->y = 50 + row * 100.5f;
      auto square = newRect(cell.get(), 0, 0, 100, 100);
      const int k = row * 10 + col;
      square->setFillColor((k % 5) / 4.0f, (k % 3) / 2.0f, (k % 7) / 6.0f, k % 11 == 0 ? 0.5f : 1.0f);
      if (k == 13) square->alpha = 0;
      if (k == 14) square->isVisible = false;
      auto number = newText(cell.get(), std::to_string(1 + k % 4), 0, 0, font, 60);
      number->color = k % 2 ? Color{0.42f, 0.42f, 0.42f, 1} : Color{0.84f, 0.84f, 0.84f, 1};
      c.squares.push_back(square);
      c.numbers.push_back(number);
    }
  // Added last, so it lies above the cells. It spans x 380 to 620 and y 280 to 520, clear of cells
  // 13 and 22, which the test changes later.
  auto dot = newCircle(g.get(), 500, 400, 120);
  dot->setFillColor(1, 1, 0, 0.6f);
  g->xScale = g->yScale = 0.3f;
  g->x = 20;
  g->y = 60;
  return c;
}

struct Batch : ::testing::Test {
  RunFixture f{RunOptions{.device = "tablet"}};
  Display& d() { return f.rt().display(); }
};

}  // namespace

TEST_F(Batch, ABatchGroupShowsWhatAPlainGroupShowsAndRedrawsOnlyTheCellThatChanged) {
  d().configure(360, 480);
  Cells plain = grid(newGroup(), d().stage());
  auto want = freshFrame(d());
  // The plain grid leaves the stage so that the batch is drawn alone; its handle stays alive for
  // the width comparison below.
  plain.grid->removeSelf();
  Cells batch = grid(newBatchGroup(), d().stage());
  auto& r = f.rt().renderer();
  r.renderFrame();
  auto got = r.readPixels();
  ASSERT_TRUE(got && want);
  EXPECT_LE(worstDifference(*got, *want), 1) << "the same squares, numbers and circle";
  EXPECT_FLOAT_EQ(batch.grid->width(), plain.grid->width());

  // A cell's square in one frame-pixel box: the tablet shows 360 units on 1536 pixels.
  const long cellPixels = static_cast<long>((100 * 0.3f * d().scale() + 3) * (100 * 0.3f * d().scale() + 3));
  // The limit for one cell is (100 * 0.3 * 1536 / 360 + 3) squared, so 131 * 131 = 17161 pixels.
  // The zoom moves everything and may redraw the whole screen.
  struct Change {
    const char* what;
    std::function<void()> apply;
    long most;
  };
  const std::vector<Change> changes = {
      {"a square takes its colour", [&] { batch.squares[22]->setFillColor(0.9f, 0.2f, 0.3f); }, 2 * cellPixels},
      {"a number goes", [&] { batch.numbers[22]->removeSelf(); }, cellPixels},
      {"a hidden square shows", [&] { batch.squares[13]->alpha = 1; }, 2 * cellPixels},
      {"the grid zooms", [&] { batch.grid->xScale = batch.grid->yScale = 0.33f; }, 1536L * 2048},
  };
  for (const Change& c : changes) {
    c.apply();
    r.renderFrame();
    EXPECT_LE(redrawnPixels(r), c.most) << c.what;
    // A change that was missed altogether would satisfy the upper limit, so something must have
    // been redrawn.
    EXPECT_GT(redrawnPixels(r), 0) << c.what;
    got = r.readPixels();
    EXPECT_LE(worstDifference(*got, *freshFrame(d())), 1) << c.what;
    r.renderFrame();
    EXPECT_EQ(redrawnPixels(r), 0) << c.what << ": a still grid draws nothing";
  }
}

TEST(TextPictures, TextsAlikeShareOnePictureAndAChangedTextGetsItsOwn) {
  const std::string font = systemFontPath();
  Text a("7", font, 40), b("7", font, 40), c("8", font, 40);
  // Pictures are compared by pointer, so equality means one shared texture and not merely equal
  // pixels.
  auto picture = [](Text& t, float scale = 2) {
    TexturePtr p;
    TextureQuad q;
    EXPECT_TRUE(t.rasterQuad(scale, Affine{}, 1, p, q));
    return p;
  };
  EXPECT_EQ(picture(a), picture(b));
  EXPECT_NE(picture(a), picture(c));
  EXPECT_NE(picture(a, 2), picture(b, 3)) << "another pixel size";
  c.setText("7");
  EXPECT_EQ(picture(c), picture(a));
  b.setFontSize(50);
  EXPECT_NE(picture(b), picture(a));
  EXPECT_GT(picture(b)->height, picture(a)->height);
}
