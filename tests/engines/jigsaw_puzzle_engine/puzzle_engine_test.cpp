/*
 * Plays jigsaws on a simulated screen by dragging pieces with raw touches. Board sets up what the
 * engine expects from its host, and its helpers turn a wished position in the piece group into
 * finger movements. A piece goes from the bar to the board, where it either lands on its place
 * after a short tween or stays where it was dropped; both end in the saved record. Tests therefore
 * advance the clock after a drop before they look for a landing, and call cleanup() before they
 * build the next board in the same run.
 */
#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engines/jigsaw_puzzle_engine/piece_scroller.hpp"
#include "engines/jigsaw_puzzle_engine/puzzle_piece_persist.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/PackageHandler.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/levels/LevelsForPackages.hpp"
#include "tamsel/levels/levels.hpp"
#include "tamsel/particles/particles.hpp"
#include "tamsel/ui/ui_fixture.hpp"

namespace {

using engines::jigsaw_puzzle_engine::Piece;
using engines::jigsaw_puzzle_engine::PieceScroller;
using engines::jigsaw_puzzle_engine::PuzzleEngine;
using engines::jigsaw_puzzle_engine::PuzzlePiecePersist;
using platform::Folder;
using platform::Json;
using platform::TouchPhase;

constexpr const char* kPkg = "pellomar_base";

// The host contract kept: the bundled package current, its level lists set up with level 1
// current, the particle registry's "pieceCompleted" entry; a board under the title bar.
struct Board {
  ui_testing::UiFixture fx;
  platform::GroupPtr scene;
  int pieceCompletes = 0, puzzleCompletes = 0;
  float top = 60;

  Board() { setUp(); }
  // Levels needs its lists before level 1 can be made current, and the engine its callbacks before
  // a piece can land.
  void setUp() {
    auto& run = fx.f.run();
    Json config = {{"levels", *run.use<tamsel::levels::LevelsForPackages>().getLevels(kPkg)}};
    run.use<tamsel::levels::Levels>().init(config, *run.use<tamsel::PackageHandler>().getCurrentPackage());
    run.use<tamsel::levels::Levels>().setCurrentLevel(1, kPkg);
    run.use<tamsel::particles::Particles>().init(
        *run.runtime().files().loadTable("tamsel/particles/registry.json", Folder::Resource));
    scene = platform::newGroup(&fx.stage());
    // The callbacks point at this Board, so it must not be copied or moved while the engine may
    // still call them.
    engine().setCallbacks({[this] { ++pieceCompletes; }, [this] { ++puzzleCompletes; }});
  }
  PuzzleEngine& engine() { return fx.f.run().use<PuzzleEngine>(); }
  PuzzlePiecePersist& persist() { return fx.f.run().use<PuzzlePiecePersist>(); }
  tamsel::Globals& g() { return fx.globals(); }
  // The bottom seventh of the screen belongs to the bar. With a height of 480 the board gets 480 *
  // 6 / 7 - 60, about 351.
  float boardHeight() { return g().h * 6 / 7 - top; }

  platform::GroupPtr init(int pieces, bool reset = false, int level = 1) {
    auto& levels = fx.f.run().use<tamsel::levels::Levels>();
    // The level must exist in the package, as the record is dereferenced without a check.
    const Json* record = levels.getLevel(level, kPkg);
    return engine().init(*scene, (*record)["imagePath"].get<std::string>(), Folder::Resource, pieces, g().w,
                         boardHeight(), 0, top, level, reset);
  }
  // The reference points into the engine's own list and is invalid once cleanup() has emptied it.
  const Piece& piece(int id) {
    for (auto& p : engine().getAllPieces())
      if (p.image->fields["id"] == id) return p;
    throw std::runtime_error("no piece " + std::to_string(id));
  }
  // A field that is absent reads as 0.
  float field(const Piece& p, const char* key) { return p.image->fields.value(key, 0.0f); }

  // Drags a piece out of the bar (a move up of 15) and then to where its centre lands at
  // (x, y) in the piece group, and lifts the finger there.
  void dragOutTo(const Piece& p, float x, float y, bool lift = true) {
    platform::Point at = p.image->localToContent(0, 0);
    fx.touch(TouchPhase::Began, at.x, at.y);
    fx.touch(TouchPhase::Moved, at.x, at.y - 15);
    // ASSERT leaves only this helper, not the test that called it; the later moves are skipped,
    // but the caller goes on.
    ASSERT_FALSE(p.image->fields.value("_isInBar", true)) << "a move of 15 up pulls the piece out";
    // The piece keeps its distance to the finger, so the finger has to travel as far as the centre
    // should: with markX at 50 and x at 120 it goes 70 to the right of where it touched down.
    float fx0 = at.x + x - field(p, "markX"), fy0 = at.y + y - field(p, "markY");
    fx.touch(TouchPhase::Moved, fx0, fy0);
    if (lift) fx.touch(TouchPhase::Ended, fx0, fy0);
  }
  // A drag of a piece already on the board, its centre ending at (x, y).
  void dragTo(const Piece& p, float x, float y) {
    platform::Point at = p.image->localToContent(0, 0);
    fx.touch(TouchPhase::Began, at.x, at.y);
    // The difference in group coordinates is used directly as a distance on the screen, which
    // holds as long as the piece group is not scaled.
    fx.touch(TouchPhase::Moved, at.x + (x - p.image->x), at.y + (y - p.image->y));
    fx.touch(TouchPhase::Ended, at.x + (x - p.image->x), at.y + (y - p.image->y));
  }
  // The names come in drawing order, the rearmost layer first.
  std::vector<std::string> layers() {
    std::vector<std::string> out;
    for (auto& c : scene->children()) out.push_back(c->name);
    return out;
  }
};

TEST(PuzzleEngine, BuildsTheBoardWithEveryNewPieceInTheBar) {
  Board b;
  auto group = b.init(6);
  EXPECT_EQ(group->fields["numberPieces"], 6);
  EXPECT_EQ(b.layers(), (std::vector<std::string>{"jigsaw_board", "jigsaw_grayscale", "jigsaw_outline",
                                                   "jigsaw_silhouettes", "jigsaw_pieces"}));
  auto& bar = b.fx.f.run().use<PieceScroller>().bar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->trayObjects().size(), 6u);
  EXPECT_EQ(bar->parent(), group.get());
  for (auto& p : b.engine().getAllPieces()) {
    EXPECT_EQ(p.image->alpha, 1);
    // Scales are multiplied in because width() and height() give a piece's size before scaling.
    EXPECT_NEAR(p.image->height() * p.image->yScale, 0.9f * b.g().h / 7 + 0.9f, 1.0f) << "0.9 of the bar";
    EXPECT_FLOAT_EQ(b.field(p, "targetXScale"), p.image->fields["targetScale"].get<float>());
  }
  // Under the default "only_overlay" both guides show; the cycle starts at none.
  EXPECT_EQ(b.engine().grayscale()->alpha, 1);
  EXPECT_EQ(b.engine().outline()->alpha, 1);
  struct Step {
    const char* setting;
    float outline, grey;
  };
  // Five steps close the circle: the last one returns to "none", not to the default
  // "only_overlay", which the cycle does not contain. "grayscale" shows the outline as well;
  // "only_grayscale" hides it.
  for (Step s : {Step{"none", 0, 0}, Step{"outline", 1, 0}, Step{"grayscale", 1, 1}, Step{"only_grayscale", 0, 1},
                 Step{"none", 0, 0}}) {
    b.engine().toggleSettings();
    EXPECT_EQ(b.fx.f.run().use<tamsel::levels::Levels>().getSettings(kPkg), s.setting);
    EXPECT_EQ(b.engine().outline()->alpha, s.outline) << s.setting;
    EXPECT_EQ(b.engine().grayscale()->alpha, s.grey) << s.setting;
  }
  // 7 is not among the piece counts on offer.
  EXPECT_THROW(b.init(7), tamsel::AssertionError);
}

TEST(PuzzleEngine, APieceDroppedOnItsPlaceLandsAndOneDroppedElsewhereStays) {
  Board b;
  b.init(6);
  const auto& first = b.engine().getAllPieces()[0];
  const float tx = b.field(first, "targetX"), ty = b.field(first, "targetY");
  // An offset of 3 is inside the snap distance of 0.04 of the width on any screen wider than 75
  // units. The finger stays down, so the hovering can be seen before the drop.
  b.dragOutTo(first, tx + 3, ty - 3, false);
  EXPECT_FLOAT_EQ(first.shadow->alpha, 0.7f) << "hovering over its place shows the silhouette";
  b.fx.touch(TouchPhase::Moved, 5, 5);
  EXPECT_FLOAT_EQ(first.shadow->alpha, 0) << "and leaving it hides it again";
  b.fx.touch(TouchPhase::Moved, first.image->localToContent(0, 0).x, first.image->localToContent(0, 0).y);
  b.dragTo(first, tx + 3, ty - 3);
  EXPECT_EQ(b.pieceCompletes, 0) << "landing takes 250 ms";
  b.fx.rt().advance(300);
  // Compared exactly: the piece ends on its target itself, not 3 units beside it where it was let
  // go.
  EXPECT_EQ(first.image->x, tx);
  EXPECT_EQ(first.image->y, ty);
  EXPECT_EQ(first.image->fields["isCompleted"], true);
  EXPECT_TRUE(first.shadow->isRemoved());
  EXPECT_EQ(b.pieceCompletes, 1);
  EXPECT_EQ(first.image->parent()->childAt(0), first.image) << "a landed piece goes to the back";
  EXPECT_FALSE(first.image->hasEventListener(platform::EventType::Touch));

  const auto& second = b.engine().getAllPieces()[1];
  b.dragOutTo(second, 100, 150);
  b.fx.rt().advance(300);
  EXPECT_EQ(second.image->fields["isCompleted"], false);
  EXPECT_NEAR(second.image->x, 100, 0.01);
  const Json* record = b.persist().getDataForLevel(1, kPkg);
  ASSERT_TRUE(record);
  EXPECT_EQ((*record)["size"], 6);
  // Only the two pieces that have been moved are recorded; the four still in the bar are not.
  ASSERT_EQ((*record)["pieces"].size(), 2u);
  EXPECT_EQ((*record)["pieces"][0]["isCompleted"], true);
  EXPECT_NEAR((*record)["pieces"][1]["x"].get<float>(), 100, 0.01);
  // One of six is 16.67 percent, cut down to 16; the second number is the piece count.
  EXPECT_EQ(b.engine().getProgress(1, kPkg), std::optional(std::pair{16, 6}));
}

TEST(PuzzleEngine, SnapDistanceIsAFractionOfTheWidthAndShrinksWithoutTargetHelp) {
  for (bool help : {true, false}) {
    Board b;
    // Switched off before init(), so the board is built with the setting already in place.
    if (!help) b.fx.f.run().use<tamsel::configuration::State>().set("puzzleTargetHelp", false);
    b.init(6);
    // On a screen 480 wide this is 19.2 with help and 3.84 without.
    const float snap = (help ? 0.04f : 0.008f) * b.g().w;
    EXPECT_NEAR(b.engine().snapDistance(), snap, 1e-4);
    const auto& near = b.engine().getAllPieces()[0];
    const auto& far = b.engine().getAllPieces()[1];
    // Off by the full snap distance on both axes at once, which is about 1.41 times as far in a
    // straight line. That it still lands shows that each axis is measured by itself and that the
    // limit counts as inside.
    b.dragOutTo(near, b.field(near, "targetX") + snap, b.field(near, "targetY") - snap, false);
    EXPECT_FLOAT_EQ(near.shadow->alpha, help ? 0.7f : 0.0f);
    // Lifted at a far corner: the drop is judged by where the last move left the piece, not by the
    // position of the lift.
    b.fx.touch(TouchPhase::Ended, 0, 0);
    // Half a unit too far on one axis is enough to miss, even with the other axis exact.
    b.dragOutTo(far, b.field(far, "targetX") + snap + 0.5f, b.field(far, "targetY"));
    b.fx.rt().advance(300);
    EXPECT_EQ(near.image->fields["isCompleted"], true) << help;
    EXPECT_EQ(far.image->fields["isCompleted"], false) << help;
  }
}

TEST(PuzzleEngine, ACentreDroppedOffTheScreenComesBackByItsDisplayedSize) {
  Board b;
  b.init(6);
  auto& g = b.g();
  const auto& p = b.engine().getAllPieces()[0];
  b.dragOutTo(p, g.rightSide + 40, 200);
  const float halfShown = p.image->width() * p.image->xScale / 2;
  // The piece is moved in until its right edge meets the side of the screen, so its centre lies
  // half its displayed width inside.
  EXPECT_NEAR(p.image->x, g.rightSide - halfShown, 0.01) << "the whole piece back on the visible screen";
  EXPECT_LT(halfShown, p.image->width() / 2) << "a sheet piece's own size would send it much further in";
  const auto& q = b.engine().getAllPieces()[1];
  // Here most of the right half hangs over the edge, yet nothing is corrected, since only the
  // position of the centre decides.
  b.dragOutTo(q, g.rightSide - 2, 200);
  EXPECT_NEAR(q.image->x, g.rightSide - 2, 0.01) << "a centre on the screen stays";
}

TEST(PuzzleEngine, ProgressComesBackAndTheSavedCountWins) {
  Board b;
  b.init(6);
  const auto& landed = b.engine().getAllPieces()[0];
  // The ids are copied out because cleanup() empties the list the references point into; they find
  // the same pieces on the next board.
  const int landedId = landed.image->fields["id"];
  b.dragOutTo(landed, b.field(landed, "targetX"), b.field(landed, "targetY"));
  b.fx.rt().advance(300);
  const auto& moved = b.engine().getAllPieces()[1];
  const int movedId = moved.image->fields["id"];
  b.dragOutTo(moved, 120, 140);
  // No time passes between the drop and the cleanup, so the position of the moved piece has to be
  // saved without waiting for a tween.
  b.engine().cleanup();
  EXPECT_TRUE(b.engine().getAllPieces().empty());

  // Asked for 20, the saved 6-piece jigsaw comes back as it was left.
  b.scene->removeSelf();
  b.scene = platform::newGroup(&b.fx.stage());
  auto group = b.init(20);
  EXPECT_EQ(group->fields["numberPieces"], 6);
  EXPECT_EQ(b.piece(landedId).image->fields["isCompleted"], true);
  EXPECT_FALSE(b.piece(landedId).image->hasEventListener(platform::EventType::Touch));
  EXPECT_NEAR(b.piece(movedId).image->x, 120, 0.01);
  EXPECT_EQ(b.piece(movedId).image->fields["isTouched"], true);
  // Six pieces less the landed one and the moved one.
  EXPECT_EQ(b.fx.f.run().use<PieceScroller>().bar()->trayObjects().size(), 4u);
  b.engine().cleanup();

  // With reset the asked count is played.
  b.scene = platform::newGroup(&b.fx.stage());
  // The saved jigsaw of 6 would otherwise win over the 20, as it did above.
  EXPECT_EQ(b.init(20, true)->fields["numberPieces"], 20);
  b.engine().cleanup();
}

TEST(PuzzleEngine, ARecordOfACountNoLongerOfferedIsDroppedNotBlocking) {
  Board b;
  // A record for 7 pieces, a count that init() refuses. The new board must start as if nothing
  // were saved, so all six pieces are in the bar, piece 1 among them.
  b.persist().savePieceData(kPkg, 1, 7, {1, 10, 10, 1, 1, 1, false});
  EXPECT_EQ(b.init(6)->fields["numberPieces"], 6);
  EXPECT_EQ(b.fx.f.run().use<PieceScroller>().bar()->trayObjects().size(), 6u);
}

TEST(PuzzleEngine, ABoardWhosePiecesAllComeBackHasNoBar) {
  Board b;
  b.init(6);
  b.engine().cleanup();
  // Written after the cleanup so that the next init() finds it. Each piece lies at 30 times its
  // id, none completed, which puts piece 4 at 120.
  for (int id = 1; id <= 6; ++id) b.persist().savePieceData(kPkg, 1, 6, {id, 30.0 * id, 200, 0.2, 0.2, 1, false});
  b.init(6);
  EXPECT_FALSE(b.fx.f.run().use<PieceScroller>().bar());
  EXPECT_NEAR(b.piece(4).image->x, 120, 0.01);
}

TEST(PuzzleEngine, TheLastLandingClearsTheRecordAndZoomsThePicture) {
  Board b;
  b.init(6);
  // A copy of the list, so the loop does not depend on what the engine does with its own while
  // pieces land and the puzzle ends.
  std::vector<Piece> pieces = b.engine().getAllPieces();
  for (auto& p : pieces) {
    b.dragOutTo(p, b.field(p, "targetX"), b.field(p, "targetY"));
    // Each piece gets the time to land before the next is picked up, so the last landing is the
    // one that completes the puzzle.
    b.fx.rt().advance(300);
  }
  EXPECT_EQ(b.pieceCompletes, 6);
  EXPECT_EQ(b.puzzleCompletes, 1);
  EXPECT_FALSE(b.engine().getProgress(1, kPkg)) << "a finished level has no progress, not 100";
  auto& grey = *b.engine().grayscale();
  EXPECT_FALSE(grey.fillEffect) << "the picture shows in colour";
  // The last child is drawn in front, so the finished picture covers the pieces.
  EXPECT_EQ(b.scene->children().back().get(), &grey);
  b.fx.rt().advance(2100);
  auto& g = b.g();
  // Dividing by the smaller ratio makes the picture cover the screen: 240 by 240 on 480 by 320 has
  // the ratios 0.5 and 0.75, so it grows by 2 to 480 by 480 and overhangs in height.
  const float s = 1 / std::min(grey.width() / g.w, grey.height() / g.h);
  EXPECT_NEAR(grey.xScale, s, 1e-4);
  // Half the enlarged size is taken off because the picture is placed by its top left corner.
  EXPECT_NEAR(grey.x, g.centerX - grey.width() * s / 2, 0.01);
  EXPECT_NEAR(grey.y, g.centerY - grey.height() * s / 2, 0.01);
}

TEST(PuzzleEngine, CleanupDuringALandingStopsOnlyTheJigsawsTweens) {
  Board b;
  b.init(6);
  auto other = platform::newRect(&b.fx.stage(), 0, 0, 10, 10);
  platform::TweenParams t;
  t.time = 1000;
  t.tag = "toast";
  t.set(platform::Prop::X, 100);
  b.fx.rt().tweens().to(other, t);
  const Piece p = b.engine().getAllPieces()[0];  // a copy: cleanup empties the list
  b.dragOutTo(p, b.field(p, "targetX"), b.field(p, "targetY"));
  // Well within the 250 ms of the landing, so its tween is still running when cleanup() comes.
  b.fx.rt().advance(100);
  b.engine().cleanup();
  // Long enough for both: the other tween reaches its end at 1000 ms, and a landing that had
  // survived would have completed.
  b.fx.rt().advance(1000);
  EXPECT_EQ(p.image->fields["isCompleted"], false) << "the landing was cut short";
  EXPECT_EQ(b.pieceCompletes, 0);
  EXPECT_FLOAT_EQ(other->x, 100) << "another owner's tween runs on";
  // The progress is on disk even though the piece never finished landing.
  EXPECT_TRUE(std::filesystem::exists(
      *b.fx.rt().files().pathForFile(PuzzlePiecePersist::FILE, Folder::ApplicationSupport)));
}

}  // namespace
