// The tile puzzle: the engine's sizes and pictures, the board's cut, and the three variants
// played with real touches and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engines/tile_puzzle/Engine.hpp"
#include "engines/tile_puzzle/Levels.hpp"
#include "engines/tile_puzzle/PuzzleGame.hpp"
#include "engines/tile_puzzle/RotateGame.hpp"
#include "engines/tile_puzzle/SwapGame.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/DataManager.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using engines::tile_puzzle::Board;
using engines::tile_puzzle::Engine;
using engines::tile_puzzle::Levels;
using engines::tile_puzzle::PiecePtr;
using platform::TouchPhase;

namespace {

// Gives each test a UI run, a host group on its stage and an engine that start builds into that
// group. The counters are written by the callbacks passed in start and are not reset there, so
// after a second start the expected numbers go on from the earlier ones. Members are built in the
// order written, so fx has to stand before host, which needs its stage.
struct TileTest : ::testing::Test {
  ui_testing::UiFixture fx;
  platform::GroupPtr host = platform::newGroup(&fx.stage());
  int wins = 0, restarts = 0;
  // Starts as true, so a later check for false passes only if a restart has written it.
  bool helpAtRestart = true;

  Engine& engine() { return fx.f.run().use<Engine>(); }
  tamsel::DataManager& data() { return fx.f.run().use<tamsel::DataManager>(); }
  // The reference leads into the current board, so it must not be kept across a rebuild, which
  // replaces that board.
  const std::vector<PiecePtr>& slots() { return engine().board()->_slots; }
  // The game type and the size have to be stored before create, which builds from both. The stored
  // size is the position in SIZES counted from 1 and not the number of rows: 2 rows are stored as
  // 1, and 7 rows as 6. Rows that SIZES lacks would give a position past its end.
  void start(int type, int rows = 2, const std::string& category = "animals", int level = 1) {
    fx.globals().currentGameType = type;
    int position = static_cast<int>(std::find(Engine::SIZES.begin(), Engine::SIZES.end(), rows) - Engine::SIZES.begin()) + 1;
    data().set(Engine::kEntity, Engine::kSizeKey, position);
    // The first callback counts wins, the second rebuilds. The second reads the help state while
    // it is being called, which shows whether help was already off by then.
    engine().create({level, category}, host,
                    {[this] { ++wins; }, [this] {
                       ++restarts;
                       helpAtRestart = engine().isHelpOn();
                     }});
  }
  platform::Point screenOf(const platform::DisplayObject& o) { return o.localToContent(0, 0); }
  // A piece's target is given in the coordinates of the foreground group, while touches are posted
  // in those of the screen, so it is converted through that group.
  platform::Point slotOnScreen(const engines::tile_puzzle::TilePiece& p) {
    return engine().board()->foreground->localToContent(p.targetX, p.targetY);
  }
  // Each point in via is a Moved of its own before the last one, which lets a caller choose the
  // direction in which the drag sets out. Ended repeats the last position, so the release adds no
  // movement.
  void drag(platform::Point from, platform::Point to, std::vector<platform::Point> via = {}) {
    fx.touch(TouchPhase::Began, from.x, from.y);
    for (auto& v : via) fx.touch(TouchPhase::Moved, v.x, v.y);
    fx.touch(TouchPhase::Moved, to.x, to.y);
    fx.touch(TouchPhase::Ended, to.x, to.y);
  }
  // Pulls a piece out of the drag variant's tray sideways and drops it at `to` (screen).
  void dropFromTray(const PiecePtr& p, platform::Point to) {
    // The first step goes 15 to the left at the same height, because a sideways move takes the
    // piece out of the tray, while a vertical one scrolls it.
    auto at = screenOf(*p);
    drag(at, to, {{at.x - 15, at.y}});
  }
  void tap(const platform::DisplayObject& o) {
    auto at = screenOf(o);
    fx.touch(TouchPhase::Began, at.x, at.y);
    fx.touch(TouchPhase::Ended, at.x, at.y);
  }
  // The event goes straight to the listeners, so its effect can be checked on the next line
  // without stepping a frame.
  void key(const std::string& name) {
    platform::Event e;
    e.name = platform::EventType::Key;
    e.keyName = name;
    e.keyPhase = platform::KeyPhase::Down;
    fx.rt().listeners().dispatch(e);
  }
};

}  // namespace

TEST_F(TileTest, TheFirstBuildStoresTheSmallestSizeAndTheExitSavesIt) {
  fx.globals().currentGameType = Board::SWAP_GAME;
  // No size has been stored yet, so create has to store position 1 itself, which stands for 2 rows
  // and so four slots.
  engine().create({1, "animals"}, host);
  EXPECT_EQ(data().get(Engine::kEntity, Engine::kSizeKey), 1);
  ASSERT_EQ(slots().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slots()[i]->frame, i + 1);
  EXPECT_EQ(engine().getSize(), 2);
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
  // The size is read back from the file and not from the data manager, so this covers the write as
  // well. The file holds the position, 1, and not the 2 rows.
  auto saved = fx.rt().files().loadTable("TileEngine.json", platform::Folder::ApplicationSupport);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["size"], 1);
}

TEST_F(TileTest, SizesStepAndWrapAndEveryRebuildCallsTheHostWithHelpOff) {
  start(Board::SWAP_GAME, 7);
  engine().help(true);
  // 7 is the largest size, so a step up wraps to 2, and the step down after it wraps back to 7,
  // stored as position 6.
  EXPECT_EQ(engine().size(true), 2);
  EXPECT_EQ(slots().size(), 4u);
  EXPECT_EQ(engine().size(false), 7);
  EXPECT_EQ(data().get(Engine::kEntity, Engine::kSizeKey), 6);
  EXPECT_EQ(engine().size(false), 6);
  EXPECT_EQ(engine().size(true), 7);
  // This changes the stored position without a rebuild, so getSize has to translate 3 into 4 rows
  // by itself.
  data().set(Engine::kEntity, Engine::kSizeKey, 3);
  EXPECT_EQ(engine().getSize(), 4) << "rows, never the stored position";
  // Only the four size calls count: neither the first build in start nor the direct write to the
  // store calls the restart callback.
  EXPECT_EQ(restarts, 4);
  EXPECT_FALSE(helpAtRestart);
  EXPECT_FALSE(engine().isHelpOn());
  // The old board went with its engine group.
  EXPECT_EQ(host->numChildren(), 1u);
}

TEST_F(TileTest, NextAndPreviousWrapInsideTheCategory) {
  start(Board::SWAP_GAME, 2, "animals", 2);
  auto& levels = fx.f.run().use<Levels>();
  // The category has two pictures, so next wraps from 2 to 1 and previous from 1 back to 2,
  // without moving on to another category.
  engine().next();
  EXPECT_EQ(levels.getCurrentLevelImage(), "assets/packages/animals/cat_wide.png");
  engine().previous();
  EXPECT_EQ(levels.getCurrentLevelImage(), "assets/packages/animals/frog_square.png");
  EXPECT_EQ(levels.currentCategory(), 1);
  EXPECT_EQ(restarts, 2);
  EXPECT_EQ(engine().board()->foreground->numChildren(), 12u);
}

TEST_F(TileTest, AWidePictureIsFittedToTheWidthAndNumberedRowByRow) {
  start(Board::SWAP_GAME, 3);
  auto& g = fx.globals();
  auto& bg = *engine().board()->picture;
  EXPECT_NEAR(bg.width(), 0.95f * g.w, 1e-3);
  // The picture is 480 by 320 and its width is the limit, so the height follows as two thirds of
  // it. Rows and columns are equal in number, so each cell keeps the picture's ratio of 1.5.
  EXPECT_NEAR(bg.height(), 0.95f * g.w * 320 / 480, 1e-3);
  EXPECT_NEAR(bg.x, g.centerX, 1e-3);
  EXPECT_NEAR(engine().board()->tileWidth / engine().board()->tileHeight, 1.5, 1e-4);
  std::vector<std::string> numbers;
  for (auto& p : slots()) numbers.push_back(p->label->text());
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  // The top-left slot's centre is half a cell in from the picture's corner.
  EXPECT_NEAR(slotOnScreen(*slots()[0]).x, bg.x - bg.width() / 2 + engine().board()->tileWidth / 2, 1e-3);
  EXPECT_NEAR(slotOnScreen(*slots()[8]).y, bg.y + bg.height() / 2 - engine().board()->tileHeight / 2, 1e-3);
}

TEST_F(TileTest, DragPlacesAPieceDroppedLessThanTenFromItsSlot) {
  struct Case {
    float dx, dy;
    bool placed;
  } cases[] = {{9.9f, 9.9f, true}, {-9.9f, 0, true}, {10, 0, false}, {0, -10, false}};
  // The limit of 10 holds for each axis separately and not for the distance: 9.9 on both axes is
  // about 14 away and still places the piece, while exactly 10 on one axis does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    // Each case builds a new board, so the piece starts in the tray again whether or not the last
    // case placed it.
    start(Board::PUZZLE_GAME, 2);
    auto piece = slots()[0];
    auto slot = slotOnScreen(*piece);
    dropFromTray(piece, {slot.x + c.dx, slot.y + c.dy});
    EXPECT_EQ(piece->isCompleted, c.placed);
    // A placed piece leaves the display while its base stays and loses its fill effect; a piece
    // that missed keeps its place on the display, and its base keeps the effect.
    EXPECT_EQ(piece->isRemoved(), c.placed);
    EXPECT_EQ(piece->base->fillEffect.has_value(), !c.placed);
    if (!c.placed) {
      // It stays where it was dropped, at the board's cell size, with its shadow.
      auto at = screenOf(*piece);
      EXPECT_NEAR(at.x, slot.x + c.dx, 1e-3);
      EXPECT_NEAR(at.y, slot.y + c.dy, 1e-3);
      EXPECT_NEAR(piece->sprite()->height() * piece->yScale, engine().board()->tileHeight, 1e-3);
      EXPECT_TRUE(piece->shadow);
      // A negative index means that the piece is no child, so a dropped piece has to have moved
      // from the tray into the foreground group.
      EXPECT_FALSE(engine().board()->foreground->indexOf(piece.get()) < 0);
    }
  }
}

TEST_F(TileTest, DragAVerticalMoveScrollsTheTrayAndATapDoesNothing) {
  start(Board::PUZZLE_GAME, 3);
  auto& game = fx.f.run().use<engines::tile_puzzle::PuzzleGame>();
  auto first = game.bar()->trayObjects().front();
  auto at = screenOf(*first);
  // The move of 21 has no sideways part, so it scrolls the tray and leaves the piece in it.
  drag(at, {at.x, at.y - 21});
  EXPECT_TRUE(game.bar()->isInBar(*first));
  tap(*first);
  EXPECT_TRUE(game.bar()->isInBar(*first));
  EXPECT_EQ(game.bar()->trayObjects().size(), 9u);
}

TEST_F(TileTest, DragTheLastPlacedPieceWinsOnceAndTheWholePictureGrows) {
  start(Board::PUZZLE_GAME, 2);
  auto& g = fx.globals();
  auto& game = fx.f.run().use<engines::tile_puzzle::PuzzleGame>();
  engine().help(true);
  EXPECT_EQ(slots()[1]->label->alpha, 1);
  EXPECT_EQ(slots()[1]->baseLabel->alpha, 1);
  // Taken before the win, so that the removal can be checked on this same tray afterwards.
  auto bar = game.bar();
  // The loop runs over a copy, so it does not depend on what placing a piece, or the win with the
  // last one, does to the board's own list.
  for (auto& p : std::vector<PiecePtr>(slots())) dropFromTray(p, slotOnScreen(*p));
  EXPECT_EQ(wins, 1);
  EXPECT_FALSE(game.inPlay());
  EXPECT_TRUE(bar->isRemoved());
  auto bg = engine().board()->picture;
  EXPECT_FALSE(bg->fillEffect);
  // The picture grows over time, so the clock has to move on before its final size can be
  // measured. width() and height() leave out the scale, which is why it is multiplied in below.
  fx.rt().advance(310);
  EXPECT_NEAR(bg->width() * bg->xScale, 0.95f * g.h, 1e-2);
  EXPECT_NEAR(bg->height() * bg->yScale, 0.95f * g.h, 1e-2);
  EXPECT_NEAR(bg->x, g.centerX, 1e-3);
  key("f");
  EXPECT_EQ(wins, 1) << "a completed board ignores the key";
}

TEST_F(TileTest, DragTheTrayLiesInsideTheScreenBesideThePicture) {
  for (const char* device : {"phone", "tablet", "landscape"}) {
    SCOPED_TRACE(device);
    testing_support::RunOptions o;
    o.device = device;
    ui_testing::UiFixture f2(o);
    auto& g = f2.globals();
    g.currentGameType = Board::PUZZLE_GAME;
    auto group = platform::newGroup(&f2.stage());
    // Level 1 is a wide picture and level 2 a square one, both cut at position 1, so each screen
    // has to lay out both shapes.
    for (const auto& [level, size] : {std::pair{1, 1}, std::pair{2, 1}}) {
      f2.f.run().use<tamsel::DataManager>().set(Engine::kEntity, Engine::kSizeKey, size);
      auto& e = f2.f.run().use<Engine>();
      e.create({level, "animals"}, group);
      auto& game = f2.f.run().use<engines::tile_puzzle::PuzzleGame>();
      auto tray = game.bar()->contentBounds();
      auto pic = e.board()->picture->contentBounds();
      EXPECT_LE(tray.xMax, g.rightSide + 1e-3);
      EXPECT_GE(pic.xMin, g.leftSide - 1e-3);
      EXPECT_NEAR(tray.xMin, pic.xMax + 5, 1e-3);
      // As large as the room beside the tray allows, or as high as the screen allows.
      float room = std::min(0.95f * g.w, g.rightSide - g.leftSide - 15 - tray.width());
      // Reaching either limit is enough, so only a picture smaller than both fails.
      EXPECT_TRUE(pic.width() > room - 1e-2 || pic.height() > 0.95f * g.h - 1e-2) << pic.width() << " x " << pic.height();
      if (std::string(device) == "landscape" && level == 2)
        EXPECT_NEAR(e.board()->picture->x, g.centerX, 1e-3) << "where the layout fits it stays centred";
    }
  }
}

TEST_F(TileTest, DragTheKeyFCompletesOnlyTheBoardOnScreen) {
  start(Board::PUZZLE_GAME, 3);
  key("f");
  EXPECT_EQ(wins, 1);
  key("f");
  EXPECT_EQ(wins, 1);
  // The new board is open again, so a key that does nothing from here on is ignored because of the
  // hidden host or the removed group, and not because of the earlier win.
  start(Board::PUZZLE_GAME, 2);
  host->isVisible = false;  // the host's scene went
  key("f");
  EXPECT_EQ(wins, 1);
  host->isVisible = true;
  // The host is visible again, so now it is the removal of the engine's group alone that has to
  // keep the key from completing the board.
  engine().onRestart();
  engine().group()->removeSelf();
  key("f");
  EXPECT_EQ(wins, 1);
}

TEST_F(TileTest, SwapReleasesOnTheSharedEdgeSwapWithTheLaterPiece) {
  // The seed fixes the shuffle. The test needs three open pieces, two of them side by side, and
  // the assertions below stop it if a changed shuffle no longer gives them.
  fx.rt().seedRandom(1);
  start(Board::SWAP_GAME, 3);
  auto& game = fx.f.run().use<engines::tile_puzzle::SwapGame>();
  // The two open pieces that stand side by side on the board's top row, left and right.
  std::vector<PiecePtr> open;
  for (auto& p : slots())
    if (!p->isCompleted) open.push_back(p);
  ASSERT_GE(open.size(), 3u);
  // Pairs compare y first and then x, so the sort runs row by row from the top left, neighbours in
  // a row follow each other, and back() is the lowest open piece furthest to the right.
  auto byPlace = [](const PiecePtr& a, const PiecePtr& b) { return std::pair(a->y, a->x) < std::pair(b->y, b->x); };
  std::sort(open.begin(), open.end(), byPlace);
  PiecePtr dragged = open.back(), left, right;
  for (size_t i = 0; i + 1 < open.size(); ++i)
    if (open[i] != dragged && open[i + 1] != dragged && std::fabs(open[i]->y - open[i + 1]->y) < 1e-3 &&
        std::fabs(open[i + 1]->x - open[i]->x - engine().board()->tileWidth) < 1e-2) {
      left = open[i];
      right = open[i + 1];
      break;
    }
  ASSERT_TRUE(left && right);
  // All positions are noted before the drag, because the swap changes them. The screen points
  // steer the touch, and the local ones are compared with x and y afterwards.
  auto leftAt = screenOf(*left), rightAt = screenOf(*right), from = screenOf(*dragged);
  const platform::Point leftLocal{left->x, left->y}, rightLocal{right->x, right->y}, fromLocal{dragged->x, dragged->y};
  // The point halfway between the two centres lies on the edge they share, so either piece could
  // claim the release.
  drag(from, {(leftAt.x + rightAt.x) / 2, leftAt.y});
  // Later means further on in the slot list, which the shuffle does not tie to left or right on
  // the screen, so the two have to be looked up.
  auto order = [&](const PiecePtr& p) { return std::find(slots().begin(), slots().end(), p); };
  bool leftIsLater = order(left) > order(right);
  auto later = leftIsLater ? left : right;
  auto laterWas = leftIsLater ? leftLocal : rightLocal;
  EXPECT_NEAR(later->x, fromLocal.x, 1e-3) << "the later piece in slot order took the dragged one's place";
  EXPECT_NEAR(later->y, fromLocal.y, 1e-3);
  EXPECT_NEAR(dragged->x, laterWas.x, 1e-3);
  EXPECT_NEAR(dragged->y, laterWas.y, 1e-3);
  // A release outside every piece sends the dragged piece back.
  PiecePtr again;
  for (auto& p : slots())
    if (!p->isCompleted) again = p;
  // The swap may have completed pieces, so an open one is not certain to be left.
  if (again) {
    auto start = screenOf(*again);
    drag(start, {fx.globals().leftSide + 1, fx.globals().topSide + 1});
    EXPECT_NEAR(screenOf(*again).x, start.x, 1e-3);
    EXPECT_NEAR(screenOf(*again).y, start.y, 1e-3);
    EXPECT_FALSE(again->shadow);
  }
  EXPECT_FALSE(game.selected());
}

TEST_F(TileTest, SwapFinishesABoardAndABoardShuffledInPlaceWinsWhileItIsBuilt) {
  start(Board::SWAP_GAME, 3);
  // Each round puts at least one piece on its own slot, so nine pieces need at most eight swaps;
  // the guard of 20 only keeps a broken swap from looping for ever.
  for (int guard = 0; guard < 20 && wins == 0; ++guard) {
    auto open = std::find_if(slots().begin(), slots().end(), [](const PiecePtr& p) { return !p->isCompleted; });
    ASSERT_NE(open, slots().end());
    auto piece = *open;
    // The piece standing on this one's slot.
    PiecePtr occupant;
    // Positions are floats that come out of layout sums, so the occupant is found within 1 of the
    // slot and not by equality.
    for (auto& q : slots())
      if (q != piece && !q->isCompleted && std::fabs(q->x - piece->targetX) < 1 && std::fabs(q->y - piece->targetY) < 1) occupant = q;
    ASSERT_TRUE(occupant);
    drag(screenOf(*piece), screenOf(*occupant));
    EXPECT_TRUE(piece->isCompleted);
  }
  EXPECT_EQ(wins, 1);
  for (auto& p : slots()) {
    EXPECT_EQ(p->base->alpha, 1);
    EXPECT_EQ(p->base->strokeWidth, 0);
  }

  // A seed whose shuffle of four leaves every place where it was.
  std::uint32_t seed = 0;
  // Tries seeds in advance with the same steps the board is expected to take: a freshly seeded
  // mt19937 and one std::shuffle of four places. One order in 24 leaves all in place, so a seed
  // turns up long before 5000. If the board drew its shuffle differently, the seed found here
  // would no longer fit.
  for (std::uint32_t s = 1; s < 5000 && !seed; ++s) {
    std::mt19937 r(s);
    std::vector<int> v{0, 1, 2, 3};
    std::shuffle(v.begin(), v.end(), r);
    if (v == std::vector<int>{0, 1, 2, 3}) seed = s;
  }
  ASSERT_NE(seed, 0u);
  fx.rt().seedRandom(seed);
  data().set(Engine::kEntity, Engine::kSizeKey, 1);
  bool building = true, duringBuild = false;
  // building is still true while create runs, so the callback records whether the win came from
  // inside the build.
  engine().create({1, "animals"}, host, {[&] {
                    ++wins;
                    duringBuild = building;
                  }});
  building = false;
  EXPECT_EQ(wins, 2);
  EXPECT_TRUE(duringBuild);
}

TEST_F(TileTest, RotateTurnsAQuarterPerPushAndFinishesUpright) {
  start(Board::ROTATE_GAME, 2);
  auto& g = fx.globals();
  for (auto& p : slots()) {
    // No piece may start at 0, as it would already be upright.
    EXPECT_TRUE(p->rotation == 90 || p->rotation == 180 || p->rotation == 270);
    EXPECT_TRUE(p->sprite()->fillEffect);
  }
  auto piece = slots()[0];
  float before = piece->rotation;
  // A touch released outside the piece does not turn it.
  auto at = screenOf(*piece);
  fx.touch(TouchPhase::Began, at.x, at.y);
  fx.touch(TouchPhase::Moved, g.leftSide + 1, g.bottomSide - 1);
  fx.touch(TouchPhase::Ended, g.leftSide + 1, g.bottomSide - 1);
  EXPECT_EQ(piece->rotation, before);
  engine().help(true);
  for (auto& p : std::vector<PiecePtr>(slots())) {
    // This is the number of quarter turns left to 360: a piece at 90 needs three and one at 270
    // needs one. Checking before each tap catches a piece that completes too early.
    int taps = (360 - static_cast<int>(p->rotation)) / 90;
    for (int t = 0; t < taps; ++t) {
      EXPECT_FALSE(p->isCompleted);
      tap(*p);
    }
    EXPECT_TRUE(p->isCompleted);
    EXPECT_TRUE(p->isRemoved());
  }
  EXPECT_EQ(wins, 1);
  auto bg = engine().board()->picture;
  EXPECT_EQ(bg->alpha, 1);
  fx.rt().advance(310);
  EXPECT_NEAR(bg->height() * bg->yScale, 0.95f * g.h, 1e-2);
  key("f");
  EXPECT_EQ(wins, 1);
  start(Board::ROTATE_GAME, 3);
  key("f");
  EXPECT_EQ(wins, 2);
}

TEST_F(TileTest, WithoutTheTileEntryLoadingStopsAndNamesIt) {
  testing_support::TempDir dir;
  testing_support::RunOptions o;
  o.resourceDir = testing_support::resourcesWithAppConfig(dir.path(), [](platform::Json& config) {
    auto& engines = config["engines"];
    // remove_if moves the entries to keep to the front and erase cuts off the rest, so the other
    // engines stay configured.
    engines.erase(std::remove_if(engines.begin(), engines.end(),
                                 [](const platform::Json& e) { return e.value("engineType", "") == "tile"; }),
                  engines.end());
  });
  ui_testing::UiFixture f2(o);
  // The exception is caught by hand because its message has to be looked at; FAIL covers the case
  // in which nothing is thrown.
  try {
    f2.f.run().use<Engine>();
    FAIL() << "loaded without the entry";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("\"tile\""), std::string::npos);
  }
}

TEST_F(TileTest, ACategoryOrPictureTheEntryLacksGivesAnEmptyBoardAndALoggedError) {
  struct Case {
    std::string category;
    // The first category does not exist. The other has two pictures counted from 1, so 3 lies past
    // its end and 0 before its start.
    int level;
  } cases[] = {{"dinosaurs", 1}, {"animals", 3}, {"animals", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category + " " + std::to_string(c.level));
    start(Board::PUZZLE_GAME, 2, c.category, c.level);
    EXPECT_TRUE(slots().empty());
    EXPECT_TRUE(testing_support::printed(fx.rt(), "cannot cut the picture"));
    // A board without pieces has none left to place, but the key must not take that for a win.
    key("f");
    EXPECT_EQ(wins, 0);
  }
}

TEST_F(TileTest, SwapSelectingTwoPiecesSwapsThemAndMoveClearsTheSelection) {
  start(Board::SWAP_GAME, 3);
  auto& game = fx.f.run().use<engines::tile_puzzle::SwapGame>();
  std::vector<PiecePtr> open;
  for (auto& p : slots())
    if (!p->isCompleted) open.push_back(p);
  ASSERT_GE(open.size(), 2u);
  auto a = open[0], b = open[1];
  const float ax = a->x, ay = a->y, bx = b->x, by = b->y;
  game.select(a);
  EXPECT_EQ(game.selected(), a);
  // The first select only marks a piece; the second, on another piece, swaps the two and clears
  // the mark.
  game.select(b);
  EXPECT_FALSE(game.selected());
  EXPECT_EQ(std::pair(b->x, b->y), std::pair(ax, ay));
  EXPECT_EQ(std::pair(a->x, a->y), std::pair(bx, by));
  // Whether the swap happens to bring b home depends on the shuffle, so the expected value is
  // worked out from its target.
  EXPECT_EQ(b->isCompleted, b->targetX == ax && b->targetY == ay);
  game.select(a);
  // move puts the piece exactly at the given point, even one that is no slot, and drops the
  // selection made just before.
  game.move(a, 3, 4);
  EXPECT_FALSE(game.selected());
  EXPECT_EQ(std::pair(a->x, a->y), std::pair(3.0f, 4.0f));
}
