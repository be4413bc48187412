/*
 * Drives the scratch surface with simulated touches and checks what a player's strokes do to it. A
 * touch runs through two paths that the tests keep apart: the grid of 100 cells counts progress
 * towards the win, while the brush stamps holes into the cover, throws sparks and runs the scrape
 * loop. The cases cover layout, both win limits, gaps between touch points, sound channels, and
 * the state after restart, destroy or a failed load. Cells are numbered from 1, row by row, in the
 * touch helpers, but from 0 in the manager's own list.
 */
#include <gtest/gtest.h>

#include "engines/scratch/FilterEffects.hpp"
#include "manager_fixture.hpp"
#include "platform/audio/audio_service.hpp"
#include "tamsel/sound/sound.hpp"

using engines::scratch::Manager;
using scratch_testing::Json;
using scratch_testing::record;
using scratch_testing::Surface;

TEST(ScratchSurface, ThePictureFitsTheAreaAndCoverFrameShadowAndCellsFollowItsShownSize) {
  struct Case {
    float areaWidth, areaHeight, shownWidth, shownHeight;
  };
  // The pictures are 2:3; a narrow area is filled across, a wide one from top to bottom.
  const Case cases[] = {{208, 456, 208, 312}, {400, 300, 200, 300}};
  // With 208 x 456 the width decides: 208 * 3 / 2 = 312 fits into 456. With 400 x 300 the height
  // decides: 300 * 2 / 3 = 200.
  for (auto& c : cases) {
    Surface s;
    auto size = s.show(1, c.areaWidth, c.areaHeight);
    EXPECT_FLOAT_EQ(size.width, c.shownWidth);
    EXPECT_FLOAT_EQ(size.height, c.shownHeight);
    auto& g = s.r.globals();
    auto picture = s.manager.picture();
    ASSERT_TRUE(picture);
    EXPECT_FLOAT_EQ(picture->x, g.centerX);
    EXPECT_FLOAT_EQ(picture->y, g.centerY);
    // In the game layer: shadow, picture, then the surface group with the cover and the frame.
    ASSERT_EQ(s.layer->numChildren(), 3u);
    auto shadow = std::dynamic_pointer_cast<platform::Image>(s.layer->childAt(0));
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->file, Manager::SHADOW);
    EXPECT_FLOAT_EQ(shadow->width(), 1.2f * size.width);
    EXPECT_FLOAT_EQ(shadow->height(), 1.2f * size.height);
    EXPECT_FLOAT_EQ(shadow->y, picture->y + 0.05f * g.h);
    EXPECT_EQ(s.layer->childAt(1), picture);
    auto surface = s.layer->childAt(2)->asGroup();
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->numChildren(), 2u);
    EXPECT_EQ(surface->childAt(0), s.manager.cover());
    EXPECT_EQ(surface->childAt(1), s.manager.frame());
    auto cover = s.manager.cover();
    EXPECT_FLOAT_EQ(cover->width(), size.width);
    EXPECT_FLOAT_EQ(cover->height(), size.height);
    // The offsets count from the cover's centre, so this point lies one unit inside the top left
    // corner. Together with the centre it shows that a new cover is opaque.
    EXPECT_EQ(cover->alphaAt(-size.width / 2 + 1, -size.height / 2 + 1), 255);
    EXPECT_EQ(cover->alphaAt(0, 0), 255);
    auto frame = s.manager.frame();
    EXPECT_EQ(frame->fill.kind, platform::Paint::Kind::None);
    EXPECT_EQ(frame->strokeColor, (platform::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(frame->strokeWidth, 5);
    EXPECT_FLOAT_EQ(frame->width(), size.width);

    // 100 cells tile the shown picture exactly, on the top level, below the particles.
    auto& cells = s.manager.cells();
    ASSERT_EQ(cells.size(), 100u);
    auto& stage = s.r.rt().display().stage();
    // Cells must stay below this layer, so their stage index is compared with its index.
    auto particlesLayer = stage.indexOf(&s.r.rt().service<platform::particles::ParticlesService>().layer());
    float left = picture->x - size.width / 2, top = picture->y - size.height / 2;
    for (int i = 0; i < 100; ++i) {
      auto& cell = cells[static_cast<size_t>(i)];
      // Cells are stored row by row: index 37 is row 3, column 7, both counted from 0.
      int row = i / 10, column = i % 10;
      EXPECT_EQ(cell->parent(), &stage);
      EXPECT_LT(stage.indexOf(cell.get()), particlesLayer);
      // A cell is not drawn but still has to receive touches, which is why it is invisible and
      // hit-testable at once.
      EXPECT_FALSE(cell->isVisible);
      EXPECT_TRUE(cell->isHitTestable);
      EXPECT_NEAR(cell->x - cell->width() / 2, left + column * size.width / 10, 1e-3);
      EXPECT_NEAR(cell->y - cell->height() / 2, top + row * size.height / 10, 1e-3);
    }
    // The last cell ends at the picture's right and bottom edges, so no strip is left uncounted
    // there.
    EXPECT_NEAR(cells.back()->x + cells.back()->width() / 2, left + size.width, 1e-3);
    EXPECT_NEAR(cells.back()->y + cells.back()->height() / 2, top + size.height, 1e-3);
  }
}

// While a stroke moves, 84 marked cells are not enough and the 85th wins. A touch down has the
// lower limit that the next test shows, so the stroke here must begin on the first cell and then
// only move.
TEST(ScratchSurface, AMovingStrokeWinsWithTheEightyFifthCellAndThenTouchesChangeNothing) {
  Surface s;
  s.show(2);
  s.touchCell(platform::TouchPhase::Began, 1);
  EXPECT_EQ(s.manager.markedCount(), 1);
  for (int n = 2; n <= 84; ++n) s.touchCell(platform::TouchPhase::Moved, n);
  EXPECT_EQ(s.manager.markedCount(), 84);
  EXPECT_FALSE(s.manager.isWon());
  EXPECT_FLOAT_EQ(s.manager.cover()->alpha, 1);
  s.touchCell(platform::TouchPhase::Moved, 85);
  EXPECT_TRUE(s.manager.isWon());
  EXPECT_FLOAT_EQ(s.manager.cover()->alpha, 0);
  // The win itself stops the loop, although the touch is still down.
  EXPECT_FALSE(s.manager.scrapeChannel());

  // Won: the brush swallows every phase; cells still count, to no effect.
  auto untouched = s.nthCell(100);
  auto cover = s.manager.cover();
  // The alpha is compared with its value before the touches, so the check holds whatever the
  // earlier stamps left at this point.
  int before = cover->alphaAt(untouched.x - cover->x, untouched.y - cover->y);
  s.touchCell(platform::TouchPhase::Moved, 100);
  s.touchCell(platform::TouchPhase::Ended, 100);
  s.touchCell(platform::TouchPhase::Began, 99);
  EXPECT_EQ(cover->alphaAt(untouched.x - cover->x, untouched.y - cover->y), before);
  EXPECT_FALSE(s.manager.scrapeChannel());
  // 85 from the winning stroke, then cell 100 and cell 99.
  EXPECT_EQ(s.manager.markedCount(), 87);
}

TEST(ScratchSurface, AStrokeFromOutsideMarksCellsWithoutStampsOrLoopThenATouchDownWinsAtOnce) {
  Surface s;
  s.show(4);
  s.r.touch(platform::TouchPhase::Began, 5, 5);  // outside the picture
  // The cells react to moves wherever the stroke began; the brush needs a touch down on the
  // picture first. 80 cells stay below the 85 that a moving stroke needs.
  for (int n = 1; n <= 80; ++n) s.touchCell(platform::TouchPhase::Moved, n);
  s.r.touch(platform::TouchPhase::Ended, 5, 5);
  EXPECT_EQ(s.manager.markedCount(), 80);
  EXPECT_FALSE(s.manager.isWon());
  // No stamp yet in this run, so there is no last stamp point to measure from.
  auto cover = s.manager.cover();
  for (int n : {1, 40, 80}) {
    auto p = s.nthCell(n);
    EXPECT_EQ(cover->alphaAt(p.x - cover->x, p.y - cover->y), 255) << n;
  }
  EXPECT_EQ(s.soundStarts(Manager::SCRAPE_LOOP), 0);

  // A touch down on an unmarked cell: 81 is more than 74. The cell wins before the brush sees
  // the phase, so neither a stamp nor a scrape loop follows.
  s.touchCell(platform::TouchPhase::Began, 81);
  EXPECT_TRUE(s.manager.isWon());
  EXPECT_EQ(s.manager.markedCount(), 81);
  auto p = s.nthCell(81);
  EXPECT_EQ(cover->alphaAt(p.x - cover->x, p.y - cover->y), 255);
  EXPECT_EQ(s.soundStarts(Manager::SCRAPE_LOOP), 0);
}

// The second probe lies 30 units to the right of the touch and stays opaque, so one stamp reaches
// less far than that. The loop's channel is held from touch down to touch end.
TEST(ScratchSurface, ATapMarksOneCellStampsOnceAndStartsAndStopsTheScrapeLoop) {
  Surface s;
  s.show(1);
  auto cover = s.manager.cover();
  auto p = s.nthCell(45);
  s.touchCell(platform::TouchPhase::Began, 45);
  EXPECT_EQ(s.manager.markedCount(), 1);
  EXPECT_EQ(cover->alphaAt(p.x - cover->x, p.y - cover->y), 0);
  EXPECT_EQ(cover->alphaAt(p.x - cover->x + 30, p.y - cover->y), 255);
  EXPECT_TRUE(s.manager.scrapeChannel());
  EXPECT_EQ(s.soundStarts(Manager::SCRAPE_LOOP), 1);
  s.touchCell(platform::TouchPhase::Ended, 45);
  EXPECT_FALSE(s.manager.scrapeChannel());
  EXPECT_EQ(s.manager.markedCount(), 1);
}

TEST(ScratchSurface, StampsAreSpacedMoreThanTenUnitsApart) {
  Surface s;
  s.show(1);
  auto cover = s.manager.cover();
  float x = cover->x - 40, y = cover->y;
  // Takes a stage x and turns it into an offset from the cover's centre; y stays on the line of
  // the stroke.
  auto alpha = [&](float px) { return cover->alphaAt(px - cover->x, y - cover->y); };
  // The probe at x + 24 is 24 units from this touch, 16 from the next and 12 from the third. It
  // clears when the third one stamps, which happens because 12 is more than the spacing of 10.
  s.r.touch(platform::TouchPhase::Began, x, y);
  EXPECT_EQ(alpha(x + 24), 255);  // beyond the brush's edge
  s.r.touch(platform::TouchPhase::Moved, x + 8, y);   // 8 from the last stamp: none
  EXPECT_GT(alpha(x + 24), 240);
  s.r.touch(platform::TouchPhase::Moved, x + 12, y);  // 12: a stamp
  EXPECT_EQ(alpha(x + 24), 0);
  s.r.touch(platform::TouchPhase::Ended, x + 12, y);
}

TEST(ScratchSurface, AFastStrokeRubsAndCountsTheWholeWayBetweenItsTouchPoints) {
  // One move from the left end of row 5 to its right end, and one back over row 6 that starts
  // outside the picture: the cells between count, and the cover is rubbed off all the way.
  struct Case {
    float fromX;
    int row;
  } cases[] = {{0, 5}, {-60, 6}};  // from the first cell's centre, or from 60 units left of it
  for (auto& c : cases) {
    // A new surface per case, so the ten cells of the first stroke do not add to the second.
    Surface s;
    s.show(1);
    auto cover = s.manager.cover();
    auto first = s.cellCentre(c.row, 1), last = s.cellCentre(c.row, 10);
    s.r.touch(platform::TouchPhase::Began, first.x + c.fromX, first.y);
    s.r.touch(platform::TouchPhase::Moved, last.x, last.y);
    EXPECT_EQ(s.manager.markedCount(), 10) << c.row;
    // The cover is probed for the stroke that begins on the picture. The one from outside has no
    // stamp to draw on from, so its cells count without holes being asserted.
    if (c.fromX == 0) {
      for (int column = 1; column <= 10; ++column) {
        auto p = s.cellCentre(c.row, column);
        // A limit of 40 instead of 0 allows for the soft rest that overlapping stamps may leave.
        EXPECT_LT(cover->alphaAt(p.x - cover->x, p.y - cover->y), 40) << "column " << column;
        // Between two cells too: no dotted trail.
        EXPECT_LT(cover->alphaAt(p.x + (last.x - first.x) / 18 - cover->x, p.y - cover->y), 40) << "after " << column;
      }
    }
    s.r.touch(platform::TouchPhase::Ended, last.x, last.y);
  }
}

TEST(ScratchSurface, AFastStrokeCanWinWithTheCellsOnItsWay) {
  Surface s;
  s.show(2);
  // Cells 1 to 80 fill rows 1 to 8. They are marked by one moving stroke, which keeps the limit at
  // 85, and the first cell of row 9 makes 81.
  s.touchCell(platform::TouchPhase::Began, 1);
  for (int n = 2; n <= 80; ++n) s.touchCell(platform::TouchPhase::Moved, n);
  s.r.touch(platform::TouchPhase::Moved, s.cellCentre(9, 1).x, s.cellCentre(9, 1).y);
  ASSERT_EQ(s.manager.markedCount(), 81);
  // One move to the right end of row 9: the cells of columns 2 to 5 on the way make 85, which
  // wins; the way counts no further, and the end cell counts on as cells do after a win.
  s.r.touch(platform::TouchPhase::Moved, s.cellCentre(9, 10).x, s.cellCentre(9, 10).y);
  EXPECT_TRUE(s.manager.isWon());
  // 81 + 4 on the way + 1 at the end. Columns 6 to 9 stay unmarked, because the way is dropped at
  // the win.
  EXPECT_EQ(s.manager.markedCount(), 86);
  // A cell that is still hit-testable has not been counted; index 85 is the sixth in the ninth
  // row.
  EXPECT_TRUE(s.manager.cells().at(8 * 10 + 5)->isHitTestable) << "row 9, column 6";
  s.r.touch(platform::TouchPhase::Ended, s.cellCentre(9, 10).x, s.cellCentre(9, 10).y);
}

TEST(ScratchSurface, TheScrapeLoopStopsWhenItsTouchEndsAnywhereEvenOverAnObjectThatTakesIt) {
  Surface s;
  s.show(1);
  // A button beside the picture that handles every touch, as the scene's buttons do.
  auto button = platform::newRect(s.layer.get(), 20, 20, 30, 30);
  int buttonPhases = 0;
  button->addEventListener(platform::EventType::Touch, [&](platform::Event&) {
    ++buttonPhases;
    // Returning true takes the phase, so objects beneath the button do not get it. The loop must
    // therefore learn of the touch's end by another way than the cover.
    return true;
  });
  s.touchCell(platform::TouchPhase::Began, 55);
  ASSERT_TRUE(s.manager.scrapeChannel());
  s.r.touch(platform::TouchPhase::Moved, 20, 20);
  EXPECT_TRUE(s.manager.scrapeChannel());
  s.r.touch(platform::TouchPhase::Ended, 20, 20);
  // The button sees the move and the end; the touch down went to cell 55.
  EXPECT_EQ(buttonPhases, 2);
  EXPECT_FALSE(s.manager.scrapeChannel());
  int stops = 0;
  // The comparison adds 1 or 0. Exactly one stop shows that the end of the touch is not handled
  // twice.
  for (auto& e : s.r.rt().log().of("sound")) stops += e["what"] == "stop" && e["file"] == Manager::SCRAPE_LOOP;
  EXPECT_EQ(stops, 1);
}

TEST(ScratchSurface, TheBlackAndWhiteCoverScrapesWithTheSprayLoop) {
  Surface s;
  s.show(1);
  // The first show uses the solid colour, and a call rebuilds the surface with the next effect:
  // black and white, then swirl.
  s.manager.difficulty(s.layer);
  ASSERT_EQ(s.manager.effectName(), "blackAndWhite");
  s.touchCell(platform::TouchPhase::Began, 10);
  s.touchCell(platform::TouchPhase::Ended, 10);
  s.manager.difficulty(s.layer);
  ASSERT_EQ(s.manager.effectName(), "swirl");
  s.touchCell(platform::TouchPhase::Began, 10);
  s.touchCell(platform::TouchPhase::Ended, 10);
  // The full list is compared, so an extra start of either loop or a wrong order fails too.
  EXPECT_EQ(s.r.soundsStarted(), (std::vector<std::string>{Manager::SPRAY_LOOP, Manager::SCRAPE_LOOP}));
}

TEST(ScratchSurface, RestartKeepsRecordAndEffectWithFreshCellsAndANewTintForTheSparks) {
  Surface s;
  auto first = s.show(1);
  auto firstTint = s.manager.tint();
  ASSERT_TRUE(firstTint);
  // A copy of the list, not a reference: the restart replaces the manager's cells, and the copied
  // pointers keep the old ones alive to be asked.
  auto oldCells = s.manager.cells();
  for (int n = 1; n <= 20; ++n) s.touchCell(n == 1 ? platform::TouchPhase::Began : platform::TouchPhase::Moved, n);
  s.touchCell(platform::TouchPhase::Ended, 20);
  auto size = s.manager.restart(s.layer);
  EXPECT_FLOAT_EQ(size.width, first.width);
  EXPECT_EQ(s.manager.scratchPack.name, "cat");
  EXPECT_EQ(s.manager.effectName(), "solidColor");
  EXPECT_EQ(s.manager.markedCount(), 0);
  EXPECT_EQ(s.manager.cells().size(), 100u);
  for (auto& c : oldCells) EXPECT_TRUE(c->isRemoved());
  EXPECT_EQ(s.layer->numChildren(), 3u);
  // Ten restarts draw more than one tint; the spark type always carries the current one.
  std::vector<platform::Color> tints{*firstTint};
  // Tints are drawn at random and two draws may match, so the test asks for one difference among
  // eleven tints and not for a change at each restart.
  for (int i = 0; i < 10; ++i) {
    s.manager.restart(s.layer);
    auto tint = s.manager.tint();
    ASSERT_TRUE(tint);
    auto* spark = s.particles().typeParams(Manager::SPARK_TYPE);
    ASSERT_TRUE(spark);
    EXPECT_NEAR(spark->color.r, tint->r, 1e-6);
    EXPECT_NEAR(spark->color.b, tint->b, 1e-6);
    tints.push_back(*tint);
  }
  bool changed = false;
  for (auto& t : tints) changed = changed || !(t == tints.front());
  EXPECT_TRUE(changed);
}

TEST(ScratchSurface, SparksFlyWhileRubbingInTheTintOrInRandomColours) {
  for (bool tinted : {true, false}) {
    Surface s;
    // The effect has to move on before the picture is built. The step leads from the solid colour,
    // whose tint the sparks take, to an effect without a common spark colour.
    if (!tinted) s.r.run().use<engines::scratch::FilterEffects>().nextEffect();
    s.show(2);  // a picture without a show
    size_t most = 0;
    std::vector<platform::particles::Color> colours;
    s.touchCell(platform::TouchPhase::Began, 1);
    for (int n = 2; n <= 60; ++n) {
      s.touchCell(platform::TouchPhase::Moved, n);
      auto live = s.particles().liveParticles();
      most = std::max(most, live.size());
      // A spark that lives through several moves is collected again. That does no harm, as the
      // colours are only compared with the first one.
      for (auto& p : live) colours.push_back(p.color);
    }
    EXPECT_GT(most, 0u) << tinted;
    ASSERT_FALSE(colours.empty());
    bool allSame = true;
    for (auto& c : colours) allSame = allSame && c == colours.front();
    // One differing colour is enough to make this false, so in the untinted run the sparks need
    // not all differ.
    EXPECT_EQ(allSame, tinted);
    if (tinted) {
      EXPECT_NEAR(colours.front().g, s.manager.tint()->g, 1e-6);
    }
  }
}

TEST(ScratchSurface, DestroyRemovesEverythingAndAWinAfterwardsDoesNothing) {
  Surface s;
  s.show(3);
  auto cells = s.manager.cells();
  // The touch stays down, so destroy has to end a running loop as well as remove the objects.
  s.touchCell(platform::TouchPhase::Began, 1);
  s.manager.destroy();
  EXPECT_EQ(s.layer->numChildren(), 0u);
  for (auto& c : cells) EXPECT_TRUE(c->isRemoved());
  EXPECT_TRUE(s.manager.cells().empty());
  EXPECT_FALSE(s.manager.scrapeChannel());
  EXPECT_FALSE(s.particles().animating());
  EXPECT_FALSE(s.particles().findEmitter("E1"));
  // With no picture the win prints its message and returns before the completion sound.
  s.manager.win();
  EXPECT_TRUE(s.r.printed("win without a picture"));
  EXPECT_EQ(s.soundStarts(Manager::COMPLETION_SOUND), 0);
}

TEST(ScratchSurface, APictureThatCannotBeLoadedBuildsNothingAndIsLogged) {
  Surface s(Json::array({record("ghost", "Ghost")}));
  auto size = s.show(1);
  // A width of 0 is how the caller learns that nothing was built.
  EXPECT_FLOAT_EQ(size.width, 0);
  EXPECT_FALSE(s.manager.picture());
  EXPECT_TRUE(s.manager.cells().empty());
  EXPECT_EQ(s.layer->numChildren(), 0u);
  EXPECT_TRUE(s.r.printed("cannot show the picture"));
}

TEST(ScratchSurface, StoppingTheLoopLeavesALaterSoundOnTheSameChannelAlone) {
  Surface s;
  s.show(1);
  auto& sound = s.r.run().use<tamsel::sound::Sound>();
  s.touchCell(platform::TouchPhase::Began, 30);
  // The channel number is copied, because it is needed after the loop has lost that channel.
  auto channel = s.manager.scrapeChannel();
  ASSERT_TRUE(channel);
  sound.stopSound();  // every effect stops, the loop with them
  s.r.rt().step();
  ASSERT_TRUE(sound.loadAndPlaySoundFile("assets/sounds/click.mp3"));
  auto& audio = s.r.rt().service<platform::audio::AudioService>().audio();
  ASSERT_TRUE(audio.isChannelPlaying(*channel));  // the click took the loop's channel
  // The restart clears away the old stroke's loop. Stopping by channel number alone would silence
  // the click, which now plays there.
  s.manager.restart(s.layer);
  EXPECT_TRUE(audio.isChannelPlaying(*channel));
  s.touchCell(platform::TouchPhase::Ended, 30);
}

TEST(ScratchSurface, WithSoundOffRubbingIsSilentAndStillCounts) {
  Surface s;
  s.show(1);
  s.r.run().use<tamsel::sound::Sound>().enableSound(false);
  s.touchCell(platform::TouchPhase::Began, 1);
  s.touchCell(platform::TouchPhase::Moved, 2);
  EXPECT_FALSE(s.manager.scrapeChannel());
  s.touchCell(platform::TouchPhase::Ended, 2);
  // Counting does not depend on the loop: both cells are marked although no channel was given out.
  EXPECT_EQ(s.manager.markedCount(), 2);
  EXPECT_TRUE(s.r.soundsStarted().empty());
}
