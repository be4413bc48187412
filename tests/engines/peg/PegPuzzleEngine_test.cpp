/*
 * Drives the peg puzzle engine from frame sorting to teardown, on the cat puzzle with more spots
 * than pieces and the duck puzzle with fewer. create fills pieces, shadows and spawnPositions;
 * start moves pieces into piecesStarted, either all together after the whole picture breaks apart
 * or a few at a time as touches free their spots. Drags then place pieces until completion. Most
 * tests advance 1400 ms after start, because cat pieces cannot be taken until the opening is over.
 */
#include "engines/peg/PegPuzzleEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "peg_fixture.hpp"
#include "platform/display/shapes.hpp"

using namespace engines::peg;
using peg_testing::PegFixture;

namespace {

// Both coordinates must match the same spot; the 0.01 tolerance allows for float positions left by
// a tween.
bool atSpot(const Piece& p, const std::vector<SpawnLocation>& spots) {
  return std::any_of(spots.begin(), spots.end(), [&](const SpawnLocation& s) {
    return std::abs(p.image->x - s.x) < 0.01f && std::abs(p.image->y - s.y) < 0.01f;
  });
}

}  // namespace

TEST(PegFrames, RolesComeFromTheWholeNameInOrder) {
  // The roles are not exclusive: "background_shadow_sky" is both background and shadow. Shadow
  // anywhere in a name overrules the piece prefix, as in "piece_tail shadow", and position
  // overrules it too, as in "piece_position_1".
  struct Case {
    const char* name;
    bool background, shadow, piece, position;
    const char* shortName;
  } cases[] = {
      {"background", true, false, false, false, "background"},
      {"shadow_head-shadow", false, true, false, false, "head-shadow"},
      {"piece_head", false, false, true, false, "head"},
      {"piece_tail shadow", false, true, false, false, "tail shadow"},
      {"position_3", false, false, false, true, "3"},
      {"piece_position_1", false, false, false, true, "1"},
      {"background_shadow_sky", true, true, false, false, "sky"},
      {"sun", false, false, false, false, "sun"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isBackgroundFrame(c.name), c.background);
    EXPECT_EQ(isShadowFrame(c.name), c.shadow);
    EXPECT_EQ(isPieceFrame(c.name), c.piece);
    EXPECT_EQ(isPositionFrame(c.name) && !isShadowFrame(c.name), c.position);
    // The short name is what pairs frames: "piece_head" gives "head" and "shadow_head-shadow"
    // gives "head-shadow", the piece's name plus "-shadow".
    EXPECT_EQ(nameAfterLastUnderscore(c.name), c.shortName);
  }
}

TEST(PegPuzzle, CreateSortsTheFramesAndLayersShadowThenPieceAboveTheBackgrounds) {
  PegFixture p;
  p.make("cat");
  auto& e = *p.engine;
  EXPECT_EQ(e.pieces.size(), 5u);
  EXPECT_EQ(e.piecesRemaining, 5);
  EXPECT_EQ(e.shadows.size(), 5u);
  EXPECT_EQ(e.spawnPositions->size(), 6u);
  EXPECT_EQ(e.backgrounds.size(), 7u);  // the backdrop and the six spots
  EXPECT_EQ(e.layersGroup->parent(), p.host.get());
  // Backgrounds, the shine group, then shadow and resting group piece by piece.
  ASSERT_EQ(e.layersGroup->numChildren(), 7u + 1 + 10);
  // Indices 0 to 6 are the seven backgrounds, so the shine group sits at 7, above them and below
  // every piece.
  EXPECT_EQ(e.layersGroup->childAt(7), e.radialShineGroup);
  // Shadows take the even steps from 8 and each piece's resting group the index after: for k = 2
  // the shadow is at 12 and the group at 13.
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(e.layersGroup->childAt(8 + 2 * k), e.shadows[k]);
  for (auto& piece : e.pieces) {
    EXPECT_EQ(piece->image->alpha, 0);
    EXPECT_EQ(piece->imageGroup->parent(), e.layersGroup.get());
    EXPECT_EQ(piece->image->parent(), e.fullSpriteGroup.get());  // waiting in the layout's group
    // Positions are centres, so half the width plus 5 leaves the waiting piece's right edge 5
    // inside the screen.
    EXPECT_NEAR(piece->image->x, p.g().w - piece->image->width() / 2 - 5, 0.01);
    ASSERT_TRUE(e.getShadowForPiece(*piece));
    EXPECT_EQ(e.getShadowForPiece(*piece)->name, piece->name + "-shadow");
  }
  for (size_t i = 1; i < e.backgrounds.size(); ++i) EXPECT_EQ(e.backgrounds[i]->alpha, 0);  // the spots
}

TEST(PegPuzzle, AsManySpotsAsPiecesShowsThePictureThenBreaksApartWithTheSound) {
  PegFixture p;
  p.make("cat");
  p.engine->start();
  auto console = p.fx.rt().log().of("console");
  EXPECT_TRUE(std::any_of(console.begin(), console.end(), [](const platform::Json& e) {
    return e.value("line", "") == "Spawn locations are empty. Using puzzle positions";
  }));
  auto spots = *p.engine->spawnPositions;  // copied before the spawner takes them
  // Copied because the break empties engine->pieces; the later checks still need every piece.
  std::vector<PiecePtr> all = p.engine->pieces;
  for (auto& s : p.engine->shadows) EXPECT_EQ(s->alpha, 0);
  for (auto& piece : all) {
    EXPECT_EQ(piece->image->alpha, 1);
    EXPECT_EQ(piece->image->x, piece->targetX);
    EXPECT_FALSE(piece->enabled);
  }
  // The break comes about 1000 ms after start: 950 is still silent, 100 more passes it, and
  // another 250 lets the pieces finish sliding.
  p.advance(950);
  EXPECT_TRUE(p.sounds().empty());
  // A piece cannot be taken while the picture is whole.
  p.tapOn(*all[0]);
  EXPECT_FALSE(all[0]->hasBeenTouched);

  p.advance(100);
  EXPECT_EQ(p.sounds(), std::vector<std::string>{PegPuzzleEngine::kBreakSound});
  EXPECT_TRUE(p.engine->pieces.empty());
  EXPECT_EQ(p.engine->piecesStarted.size(), 5u);
  for (auto& s : p.engine->shadows) EXPECT_EQ(s->alpha, 1);
  for (auto& piece : all) EXPECT_FALSE(piece->enabled);  // still sliding

  p.advance(250);
  for (auto& piece : all) {
    SCOPED_TRACE(piece->name);
    EXPECT_TRUE(piece->enabled);
    EXPECT_TRUE(atSpot(*piece, spots));
    ASSERT_TRUE(piece->location);
    float w = piece->image->width(), h = piece->image->height();
    // A piece is scaled in proportion to fit 1.1 times its spot, so one side meets the limit and
    // the other stays within it. For a spot of 100 by 50 the limit is 110 by 55, and a square
    // piece becomes 55 by 55.
    float fw = *piece->location->width * 1.1f, fh = *piece->location->height * 1.1f;
    EXPECT_LE(w, fw + 0.01f);
    EXPECT_LE(h, fh + 0.01f);
    EXPECT_TRUE(std::abs(w - fw) < 0.01f || std::abs(h - fh) < 0.01f);
  }
  // Five pieces took five of the six spots: one stays empty.
  EXPECT_EQ(p.engine->spawner->reservedSpawnLocations.size(), 6u);
}

TEST(PegPuzzle, ADropWithinTheSnapAreaPlacesThePieceAndOneBeyondStays) {
  // Offsets are fractions of the snap area, tested on each axis by itself. At (0.9, 0.9) the
  // straight distance is about 1.27 areas, yet the piece is placed: the area is a square, not a
  // circle.
  struct Case {
    float dx, dy;
    bool placed;
  } cases[] = {{0.9f, 0.9f, true}, {0, -0.98f, true}, {1.05f, 0, false}, {0.5f, -1.05f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    PegFixture p;
    p.make("cat");
    p.engine->start();
    p.advance(1400);
    auto piece = p.engine->piecesStarted[0];
    // Three hundredths of the screen width serve both axes: 9.6 on a screen 320 wide.
    float area = 0.03f * p.g().w;
    p.drag(*piece, piece->targetX + c.dx * area, piece->targetY + c.dy * area);
    // Right after the drop the piece is still in its front group; a placed one returns to its
    // resting group once the move to the target ends, hence the 250 ms before the next checks.
    EXPECT_EQ(piece->image->parent(), piece->frontGroup.get());
    p.advance(250);
    EXPECT_EQ(piece->completed, c.placed);
    // isCompleted() stays false even when completed has been set by a placement, so the two cannot
    // stand in for each other.
    EXPECT_FALSE(piece->isCompleted());
    if (c.placed) {
      EXPECT_EQ(piece->image->x, piece->targetX);
      EXPECT_EQ(piece->image->parent(), piece->imageGroup.get());
      EXPECT_FALSE(p.engine->getShadowForPiece(*piece));
      EXPECT_EQ(p.engine->piecesRemaining, 4);
      EXPECT_EQ(p.sounds().back(), PegPuzzleEngine::kPlacedSound);
      EXPECT_NEAR(piece->image->width(), piece->targetWidth, 0.01);
    } else {
      EXPECT_TRUE(piece->enabled);
      EXPECT_EQ(p.engine->piecesRemaining, 5);
    }
  }
}

TEST(PegPuzzle, HoveringTintsTheShadowFromTheSecondMoveOnTarget) {
  PegFixture p;
  p.make("cat");
  p.engine->start();
  p.advance(1400);
  auto piece = p.engine->piecesStarted[0];
  auto shadow = p.engine->getShadowForPiece(*piece);
  auto at = peg_testing::opaquePoint(*piece->image);
  p.fx.touch(platform::TouchPhase::Began, at.x, at.y);
  // The finger holds the piece off its centre, so it must travel as far as the piece does. Gripped
  // at 103 with the piece at 100 and the target at 200, it goes to 203.
  float ox = at.x + piece->targetX - piece->image->x, oy = at.y + piece->targetY - piece->image->y;
  p.fx.touch(platform::TouchPhase::Moved, ox, oy);
  // The tint runs one move behind: the first move onto the target leaves the shadow white and the
  // second colours it. Leaving works the same way, so the colour outlasts the move of 60 and
  // clears on the next.
  EXPECT_EQ(shadow->tint, (platform::Color{1, 1, 1, 1}));
  p.fx.touch(platform::TouchPhase::Moved, ox + 1, oy);
  EXPECT_EQ(shadow->tint, *platform::parseColor(PegPuzzleEngine::kHoverColor));
  p.fx.touch(platform::TouchPhase::Moved, ox + 60, oy);
  EXPECT_EQ(shadow->tint, *platform::parseColor(PegPuzzleEngine::kHoverColor));
  p.fx.touch(platform::TouchPhase::Moved, ox + 61, oy);
  EXPECT_EQ(shadow->tint, (platform::Color{1, 1, 1, 1}));
}

TEST(PegPuzzle, APieceDroppedWithItsCentreOffTheScreenComesBackToTheVisibleEdge) {
  PegFixture p;
  p.make("cat");
  p.engine->start();
  p.advance(1400);
  auto piece = p.engine->piecesStarted[0];
  p.drag(*piece, p.g().rightSide + 30, p.g().centerY);
  EXPECT_NEAR(piece->image->x, p.g().rightSide - piece->image->width() / 2, 0.01);
  // Partly off the screen with its centre on it: it stays.
  auto other = p.engine->piecesStarted[1];
  // Only 4 inside the left edge, so much of the piece hangs off the screen while its centre is
  // still on it.
  float x = p.g().leftSide + 4;
  p.drag(*other, x, p.g().bottomSide - 40);
  EXPECT_NEAR(other->image->x, x, 0.01);
}

TEST(PegPuzzle, FewerSpotsThanPiecesFadeInOneByOneAndReportAllTouchedOnce) {
  PegFixture p;
  p.make("duck");
  ASSERT_EQ(p.engine->pieces.size(), 6u);
  ASSERT_EQ(p.engine->spawnPositions->size(), 3u);
  auto spots = *p.engine->spawnPositions;
  p.engine->start();
  EXPECT_EQ(p.engine->piecesStarted.size(), 3u);
  EXPECT_EQ(p.engine->pieces.size(), 3u);
  for (auto& piece : p.engine->piecesStarted) {
    EXPECT_TRUE(atSpot(*piece, spots));
    EXPECT_TRUE(piece->enabled);
    EXPECT_LT(piece->image->alpha, 0.01);  // fading in
  }
  p.advance(250);
  for (auto& piece : p.engine->piecesStarted) EXPECT_EQ(piece->image->alpha, 1);
  EXPECT_TRUE(p.sounds().empty());  // no break-apart

  // Each first touch fades the next piece in at the spot the touched piece came from; the
  // touched pieces are put aside below the picture, far from their places.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    auto piece = p.engine->piecesStarted[i];
    // Copied before the drag, because the first touch hands this spot on to the next waiting
    // piece.
    SpawnLocation from = *piece->location;
    p.drag(*piece, p.g().centerX, p.g().bottomSide - 30);
    // Three pieces start and three wait, so only the first three touches bring one in, taking the
    // count to 4, 5 and 6.
    if (i < 3) {
      ASSERT_EQ(p.engine->piecesStarted.size(), size_t(4 + i));
      auto shown = p.engine->piecesStarted.back();
      EXPECT_EQ(shown->image->x, from.x);
      EXPECT_EQ(shown->image->y, from.y);
    }
    EXPECT_EQ(p.allTouched, i == 5 ? 1 : 0);
    p.advance(250);
  }
  // Touching a piece again must not report a second time.
  p.tapOn(*p.engine->piecesStarted[0]);
  EXPECT_EQ(p.allTouched, 1);
}

TEST(PegPuzzle, TheLastPlacementPlaysBothSoundsAndTurnsTheShineWithoutEnd) {
  PegFixture p;
  p.make("cat");
  p.engine->start();
  p.advance(1400);
  auto started = p.engine->piecesStarted;
  for (auto& piece : started) {
    p.drag(*piece, piece->targetX, piece->targetY);
    p.advance(250);
  }
  EXPECT_EQ(p.completed, 1);
  auto sounds = p.sounds();
  // One break, five placements and one completion make seven, so the last two entries are the
  // final placement and the completion.
  ASSERT_EQ(sounds.size(), 7u);
  EXPECT_EQ(sounds[5], PegPuzzleEngine::kPlacedSound);
  EXPECT_EQ(sounds[6], PegPuzzleEngine::kCompletedSound);
  ASSERT_EQ(p.engine->radialShineGroup->numChildren(), 1u);
  auto shine = p.engine->radialShineGroup->childAt(0);
  EXPECT_NEAR(shine->height() * shine->yScale, 1.3f * p.g().h, 0.5);
  EXPECT_EQ(shine->x, p.engine->puzzleCenterX);
  float before = shine->rotation;
  p.advance(2000);
  // 90 degrees in 2000 ms makes a full turn 8000 ms. The rotation value itself comes back each
  // turn instead of growing by 360, so the same difference is expected after 8000 more.
  EXPECT_NEAR(shine->rotation - before, 90, 3);
  p.advance(8000);
  EXPECT_NEAR(shine->rotation - before, 90, 3);  // a whole turn later, at the same angle
  EXPECT_EQ(p.completed, 1);
}

TEST(PegPuzzle, DestroyRemovesEverythingItMadeAndCancelsOnlyItsOwnTweens) {
  PegFixture p;
  p.make("cat");
  auto stageBefore = p.fx.stage().numChildren();
  p.engine->start();
  p.advance(1400);
  auto dragged = p.engine->piecesStarted[0];
  p.drag(*dragged, p.g().centerX, p.g().bottomSide - 30);  // left in its front group
  // Someone else's tween runs on.
  auto other = platform::newRect(&p.fx.stage(), 0, 0, 10, 10);
  // A slide to 100 over one second: still running, it is well past 20 after 500 ms; cancelled by
  // destroy, it would stay near 0.
  platform::TweenParams slide;
  slide.time = 1000;
  slide.set(platform::Prop::X, 100);
  p.fx.rt().tweens().to(other, slide);

  auto sprites = p.engine->fullSpriteGroup;
  p.engine->destroy();
  EXPECT_EQ(p.host->numChildren(), 0u);
  EXPECT_TRUE(sprites->isRemoved());
  EXPECT_EQ(p.fx.stage().numChildren(), stageBefore);  // the layout's group went; the rect came
  p.advance(500);
  EXPECT_GT(other->x, 20);
}

TEST(PegPuzzle, DestroyDuringTheOpeningStopsTheBreak) {
  PegFixture p;
  p.make("cat");
  p.engine->start();
  p.engine->destroy();
  // Runs past the moment of the break, so a timer or tween that outlived destroy would have played
  // the sound.
  p.advance(1500);
  EXPECT_TRUE(p.sounds().empty());
}
