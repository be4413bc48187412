/*
 * Runs the scratch engine over configurations built in each test and checks its level records, its
 * picture and sound paths and its icon. The JSON entries go through appWith into a ScratchRun,
 * which writes them as app.json before the engine is taken from the run, so a different entry
 * needs a new run. Levels are asked for by a position that counts from 1.
 */
#include "engines/scratch/engine.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/display/image.hpp"
#include "scratch_fixture.hpp"
#include "tamsel/assert.hpp"

using engines::scratch::Engine;
using engines::scratch::ScratchPack;
using scratch_testing::appWith;
using scratch_testing::Json;
using scratch_testing::record;
using scratch_testing::ScratchRun;
using scratch_testing::scratchEntry;

namespace {

// The records differ in their optional fields: cat has a text and a show, dog only a text, car
// neither.
Json threePictures() { return Json::array({record("cat", "Cat", "bees"), record("dog", "Dog"), record("car")}); }

}  // namespace

TEST(ScratchEngine, PathsFollowTheLevelBaseWhileSoundsStayInTheirFixedFolder) {
  struct Case {
    Json images;
    std::string picture, thumb;
  };
  // The first case has no levelBase and falls back to assets/game/; the second gives pictures/,
  // which goes straight before the level's name.
  const Case cases[] = {
      {{{"level", "level.png"}, {"thumb", "thumb.png"}}, "assets/game/cat/level.png", "assets/game/cat/thumb.png"},
      {{{"level", "big.png"}, {"thumb", "small.png"}, {"levelBase", "pictures/"}}, "pictures/cat/big.png",
       "pictures/cat/small.png"},
  };
  for (auto& c : cases) {
    Json entry = scratchEntry(threePictures());
    // This replaces the whole images object, so the levelBase that scratchEntry puts in is gone
    // unless the case brings its own.
    entry["images"] = c.images;
    entry["levelSounds"] = "sounds/elsewhere";
    ScratchRun r(appWith({entry}));
    auto& engine = r.run().use<Engine>();
    auto cat = engine.level(1);
    ASSERT_TRUE(cat);
    EXPECT_EQ(engine.levelImagePath(*cat), c.picture);
    EXPECT_EQ(engine.thumbnailPath(*cat), c.thumb);
    // These two are static and take only the name, so neither levelBase nor levelSounds can move
    // them.
    EXPECT_EQ(Engine::voicePath(cat->name), "assets/game/levels/cat/voice_cat.mp3");
    EXPECT_EQ(Engine::nameSoundPath(cat->name), "assets/game/levels/cat/cat.mp3");
    EXPECT_EQ(engine.getLevelSoundsDir(), "sounds/elsewhere");
  }
}

TEST(ScratchEngine, RecordsKeepTheirOptionalFieldsAndUnusableNamesAreRefused) {
  ScratchRun r(appWith({scratchEntry(Json::array({record("cat", "Cat", "bees"), record("car"),
                                                  Json{{"name", "../etc"}}, Json{{"text", "No name"}}}))}));
  auto& engine = r.run().use<Engine>();
  auto cat = engine.level(1), car = engine.level(2);
  ASSERT_TRUE(cat && car);
  EXPECT_EQ(cat->text, "Cat");
  EXPECT_EQ(cat->winParticle, "bees");
  EXPECT_FALSE(car->text);
  EXPECT_FALSE(car->winParticle);
  // Positions 3 and 4 lie inside the list but hold a name with a path in it and a record without a
  // name; 0 and 5 lie outside it.
  EXPECT_FALSE(engine.level(3));
  EXPECT_FALSE(engine.level(4));
  EXPECT_FALSE(engine.level(0));
  EXPECT_FALSE(engine.level(5));
  EXPECT_TRUE(engine.getLevelSoundsDir().is_null());
}

TEST(ScratchEngine, OnlyTheFirstScratchEntryCountsActiveOrNot) {
  Json first = scratchEntry(Json::array({record("cow")}), false);
  Json second = scratchEntry(threePictures(), true);
  ScratchRun r(appWith({Json{{"engineType", "memo"}, {"active", true}}, first, second}));
  auto& engine = r.run().use<Engine>();
  // One level means the inactive cow entry was taken, as the active entry after it would give
  // three.
  ASSERT_EQ(engine.getLevels().size(), 1u);
  EXPECT_EQ(engine.getLevels()[0]["name"], "cow");
}

TEST(ScratchEngine, WithoutAnEntryEveryGetterFailsAndAnEmptyListHasNoIcon) {
  ScratchRun none(appWith({Json{{"engineType", "memo"}, {"active", true}}}));
  auto& engine = none.run().use<Engine>();
  // Taking the engine from the run has already succeeded, so the assertion comes from each getter
  // and not from loading.
  EXPECT_THROW(engine.getLevels(), tamsel::AssertionError);
  EXPECT_THROW(engine.getLevelImageName(), tamsel::AssertionError);
  EXPECT_THROW(engine.getLevelBase(), tamsel::AssertionError);
  EXPECT_THROW(engine.getLevelSoundsDir(), tamsel::AssertionError);
  EXPECT_THROW(engine.createEngineIcon(), tamsel::AssertionError);

  ScratchRun empty(appWith({scratchEntry(Json::array())}));
  EXPECT_THROW(empty.run().use<Engine>().createEngineIcon(), tamsel::AssertionError);
}

TEST(ScratchEngine, TheIconShowsARandomFullPictureUnderTheOverlayAndKeepsTheListOrder) {
  ScratchRun r(appWith({scratchEntry(threePictures())}));
  auto& engine = r.run().use<Engine>();
  float h = r.globals().h;
  EXPECT_FLOAT_EQ(engine.iconWidth(), h * 1.5f / 8);
  EXPECT_FLOAT_EQ(engine.iconHeight(), h / 8);
  // This is a copy, so a draw that reordered the engine's own list would show in the last
  // comparison.
  Json before = engine.getLevels();
  std::set<std::string> shown;
  for (int i = 0; i < 20; ++i) {
    auto icon = engine.createEngineIcon();
    ASSERT_EQ(icon->numChildren(), 2u);
    auto picture = std::dynamic_pointer_cast<platform::Image>(icon->childAt(0));
    auto overlay = std::dynamic_pointer_cast<platform::Image>(icon->childAt(1));
    ASSERT_TRUE(picture && overlay);
    EXPECT_EQ(overlay->file, Engine::SELECTION_OVERLAY);
    EXPECT_FLOAT_EQ(picture->width(), engine.iconWidth());
    EXPECT_FLOAT_EQ(picture->height(), engine.iconHeight());
    EXPECT_FLOAT_EQ(picture->x, 0);
    EXPECT_NE(picture->file.find("/level.png"), std::string::npos);
    shown.insert(picture->file);
  }
  // If the three pictures are equally likely, twenty draws all alike have a chance of 3 / 3^20,
  // under one in a billion.
  EXPECT_GT(shown.size(), 1u);
  EXPECT_EQ(engine.getLevels(), before);
}
