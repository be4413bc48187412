// The puzzle prototypes: the sliding tiles, the piece factory and the skeleton's piece.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "engines/piece_puzzle_engine/Piece.hpp"
#include "engines/puzzle_engine/PuzzlePieceGenerator.hpp"
#include "engines/sliding_puzzle_engine/sliding_puzzle_engine.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using engines::sliding_puzzle_engine::SlideEngine;
using platform::TouchPhase;

namespace {

struct SlideTest : ::testing::Test {
  ui_testing::UiFixture fx;
  SlideEngine& slide() { return fx.f.run().use<SlideEngine>(); }
  // Finds a tile by the number it bears and taps its centre wherever it now lies. It returns at
  // once after the touch, which may have moved the tiles.
  void tapTile(int count) {
    for (auto& t : slide().tiles())
      if (t.count == count) {
        auto at = t.image->localToContent(0, 0);
        fx.touch(TouchPhase::Began, at.x, at.y);
        fx.touch(TouchPhase::Ended, at.x, at.y);
        return;
      }
    FAIL() << "no tile " << count;
  }
};

// The tiles to tap, one next to the gap each time, that turn `from` into `to` (9 characters,
// row by row, " " the gap).
std::vector<int> singleSteps(const std::string& from, const std::string& to) {
  // A breadth-first search over boards. Each board seen is stored with the board before it and the
  // tile whose tap led there, so the first way found to a board is a shortest one.
  std::map<std::string, std::pair<std::string, int>> seen{{from, {"", 0}}};
  std::deque<std::string> queue{from};
  while (!queue.empty()) {
    std::string s = queue.front();
    queue.pop_front();
    if (s == to) break;
    int gap = static_cast<int>(s.find(' '));
    for (int d : {-3, 3, -1, 1}) {
      int n = gap + d;
      // A sideways step must stay in its row: from gap 2, a step of +1 gives 3, which is the start
      // of the next row.
      if (n < 0 || n > 8 || ((d == 1 || d == -1) && n / 3 != gap / 3)) continue;
      std::string next = s;
      std::swap(next[static_cast<size_t>(gap)], next[static_cast<size_t>(n)]);
      // The tile that moves is the character at n before the swap. From " 12345678" a step of +1
      // gives "1 2345678" with tile 1. emplace refuses boards already seen.
      if (seen.emplace(next, std::pair{s, s[static_cast<size_t>(n)] - '0'}).second) queue.push_back(next);
    }
  }
  std::vector<int> taps;
  // Walks back from `to`, putting each tap in front so that the list reads forwards. at() throws
  // if the search never reached `to`.
  for (std::string s = to; s != from; s = seen.at(s).first) taps.insert(taps.begin(), seen.at(s).second);
  return taps;
}

}  // namespace

TEST_F(SlideTest, StartsWithTheGapTopLeftOnARaisedCentredBoard) {
  slide().init();
  auto& g = fx.globals();
  // The text reads the board row by row with a space for the gap. This is also one of the two
  // solutions, but it counts as one only when a move leads to it.
  EXPECT_EQ(slide().boardText(), " 12345678");
  EXPECT_TRUE(slide().running()) << "the starting board is not read as solved";
  EXPECT_EQ(slide().group()->parent(), &fx.stage());
  auto& first = slide().tiles().front();
  EXPECT_EQ(first.image->file, "assets/game/tiles/a.png");
  // Tile 1 lies just right of the gap, in the middle column, so its x is that of the screen's
  // centre.
  EXPECT_NEAR(first.image->x, g.centerX, 1e-3);
  EXPECT_NEAR(first.image->y, g.centerY - 85, 1e-3);
  EXPECT_EQ(slide().tiles().back().image->file, "assets/game/tiles/h.png");
  EXPECT_EQ(slide().getName(), "SlideEngine");
}

TEST_F(SlideTest, ATapSlidesTheTilesBetweenItAndTheGap) {
  slide().init();
  // Tile 2 is two cells from the gap in the same row, so 1 and 2 both slide left.
  tapTile(2);
  EXPECT_EQ(slide().boardText(), "12 345678");
  EXPECT_TRUE(slide().running());
  tapTile(7);  // shares neither row nor column with the gap
  EXPECT_EQ(slide().boardText(), "12 345678");
  tapTile(8);  // the gap's column, two cells below it: 5 and 8 slide up
  EXPECT_EQ(slide().boardText(), "12534867 ");
  tapTile(6);  // the gap's row, two cells left: 6 and 7 slide right
  EXPECT_EQ(slide().boardText(), "125348 67");
  // tiles() stays in number order whatever the board looks like, so index 5 is still tile 6, now
  // in column 2 of row 3.
  auto& six = slide().tiles()[5];
  EXPECT_EQ(six.col, 2);
  EXPECT_NEAR(six.image->x, slide().cellCentre(2, 3).x, 1e-3);
}

TEST_F(SlideTest, EitherSolutionStopsTheGameAndLaterTouchesChangeNothing) {
  slide().init();
  tapTile(1);
  EXPECT_EQ(slide().boardText(), "1 2345678");
  // Tapping the same tile again moves it back, so the starting board is reached by a move and ends
  // the game.
  tapTile(1);
  EXPECT_EQ(slide().boardText(), " 12345678");
  EXPECT_FALSE(slide().running());
  // Tile 3 lies directly below the gap and would slide up if the game were still running.
  tapTile(3);
  EXPECT_EQ(slide().boardText(), " 12345678");

  slide().init();
  // A shortest path never passes a board twice, so it cannot come back to the start, which would
  // stop the game too early.
  for (int tile : singleSteps(" 12345678", "12345678 ")) tapTile(tile);
  EXPECT_EQ(slide().boardText(), "12345678 ");
  EXPECT_FALSE(slide().running());
  tapTile(8);
  EXPECT_EQ(slide().boardText(), "12345678 ");
}

TEST(PieceFactory, MasksThePictureUnderItsBorderAndAHighlightThatStartsHidden) {
  ui_testing::UiFixture fx;
  auto sprite = fx.rt().display().newImageRect(nullptr, "assets/game/tiles/a.png", 80, 60);
  ASSERT_TRUE(sprite);
  auto piece = fx.f.run().use<engines::piece_puzzle_engine::Piece>().newPiece(4, sprite, 2, 1);
  EXPECT_EQ(piece->col, 2);
  EXPECT_EQ(piece->row, 1);
  ASSERT_TRUE(sprite->mask);
  EXPECT_EQ(sprite->mask->source, engines::piece_puzzle_engine::Piece::kMask);
  ASSERT_TRUE(piece->border && piece->hili);
  EXPECT_EQ(piece->indexOf(piece->hili.get()), 2);
  // Added to what lies below, the highlight can only brighten the picture; setHili shows and hides
  // it through alpha alone.
  EXPECT_EQ(piece->hili->blendMode, platform::BlendMode::Add);
  EXPECT_EQ(piece->hili->alpha, 0);
  piece->setHili(true);
  EXPECT_EQ(piece->hili->alpha, 1);
  piece->setHili(false);
  EXPECT_EQ(piece->hili->alpha, 0);
}

TEST(SkeletonPiece, AQuickTapTurnsItAndALongOrWideTouchDoesNot) {
  ui_testing::UiFixture fx;
  auto group = platform::newGroup(&fx.stage());
  group->x = fx.globals().centerX;
  group->y = fx.globals().centerY;
  auto& generator = fx.f.run().use<engines::puzzle_engine::PuzzlePieceGenerator>();
  generator.generatePieces(group, {"assets/game/tiles/a.png", 1, 1, 2.0f, std::nullopt});
  ASSERT_EQ(generator.pieces().size(), 1u);
  auto& piece = *generator.pieces()[0];
  EXPECT_NEAR(piece.image->width(), 140, 1e-3);
  EXPECT_EQ(piece.board["index"], 1);
  float r = piece.image->rotation;
  // A piece starts turned by one to three quarter turns and never upright.
  EXPECT_TRUE(r == 90 || r == 180 || r == 270);
  auto c = piece.image->localToContent(0, 0);
  struct Case {
    double holdMs;
    float move;
    bool turns;
  } cases[] = {{100, 19, true}, {600, 0, false}, {100, 20, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.holdMs << " ms, " << k.move);
    float before = piece.image->rotation;
    fx.touch(TouchPhase::Began, c.x, c.y);
    fx.rt().advance(k.holdMs);
    fx.touch(TouchPhase::Moved, c.x + k.move, c.y + k.move);
    fx.touch(TouchPhase::Ended, c.x + k.move, c.y + k.move);
    // The angle is not wrapped, so a turn from 270 gives 360.
    EXPECT_EQ(piece.image->rotation, before + (k.turns ? 90 : 0));
    EXPECT_FALSE(piece.touchStart);
    // The centre is read again because a touch that does not turn the piece may have moved it.
    c = piece.image->localToContent(0, 0);
  }
}
