/*
 * Checks the level lists of packages and of flash cards, and the state file they share. init takes
 * a configuration, completes its level records with paths, ids and scores, and lays any stored
 * state over them; navigation, scores and settings then work on that list. persist writes the
 * state to levelState.json, where the next run finds it after its own init. Difficulty rows may
 * belong to the puzzle engine, so setting up a package can change data outside the level classes.
 */
#include "tamsel/levels/levels.hpp"

#include <gtest/gtest.h>

#include "engines/flashcard_engine/levels/categories.hpp"
#include "engines/flashcard_engine/levels/levels.hpp"
#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"
#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/levels/LevelsForPackages.hpp"
#include "tamsel/levels/level_state_file.hpp"
#include "tamsel/levels/levels_flashcard.hpp"

namespace {

using platform::Folder;
using platform::Json;
using tamsel::levels::Levels;
using testing_support::RunFixture;

// The difficulty list is left empty, so the package lists work with the puzzle engine's nine rows.
// Levels are named by position: the first has l1.jpg and t1.png.
Json config(int levels = 3) {
  Json c = {{"levels", Json::array()}, {"difficulty", Json::array()}};
  for (int i = 1; i <= levels; ++i)
    c["levels"].push_back({{"image", "l" + std::to_string(i) + ".jpg"}, {"thumbnail", "t" + std::to_string(i) + ".png"}});
  return c;
}

// The two flags decide which folder the level images are taken from.
Json package(const std::string& id, bool bundled, bool downloaded) {
  return {{"id", id}, {"bundled", bundled}, {"downloaded", downloaded}};
}

// The game's configuration with its own "flashcards" entry replaced by `entry`.
void replaceFlashcards(Json& c, Json entry) {
  auto& engines = c["engines"];
  // The loop has no step of its own: erase already returns the element after the removed one, and
  // stepping again would skip it.
  for (auto it = engines.begin(); it != engines.end();)
    it = it->value("engineType", "") == "flashcards" ? engines.erase(it) : it + 1;
  engines.push_back(std::move(entry));
}

// The file lies in the fixture's support folder, so a test can put a state there before the level
// classes are used and read back what they wrote.
std::string stateFile(RunFixture& f) {
  return *f.rt().files().pathForFile(tamsel::levels::LEVEL_STATE_FILE, Folder::ApplicationSupport);
}

TEST(Levels, LevelFoldersFollowThePackageKind) {
  struct Case {
    bool bundled, downloaded;
    std::string dir;
    Json path, stringPath;
  } cases[] = {
      {true, false, "assets/packages/p/levels/", "resource", "resourceDirectory"},
      {true, true, "assets/packages/p/levels/", "resource", "resourceDirectory"},
      {false, true, "p/levels/", "documents", "documentsDirectory"},
      {false, false, "assets/packages/p/levels/", Json(), Json()},
  };
  for (const auto& c : cases) {
    RunFixture f;
    auto& levels = f.run().use<Levels>();
    Json cfg = config();
    // Bundled wins when both flags are set. With neither, the file names are still built as for a
    // bundled package, but no folder is recorded and there is no background image.
    levels.init(cfg, package("p", c.bundled, c.downloaded));
    const Json& first = (*levels.getLevels("p"))[0];
    SCOPED_TRACE(first.dump());
    EXPECT_EQ(first["imagePath"], c.dir + "l1.jpg");
    EXPECT_EQ(first["thumbnailPath"], c.dir + "t1.png");
    // A missing key reads as null here, which is what the last row expects.
    EXPECT_EQ(first.value("path", Json()), c.path);
    EXPECT_EQ(first.value("stringPath", Json()), c.stringPath);
    EXPECT_EQ(cfg["levels"][0]["imagePath"], c.dir + "l1.jpg") << "the caller's records are completed in place";
    EXPECT_EQ(levels.getBackgroundImageForPackage("p").has_value(), c.bundled || c.downloaded);
  }
}

TEST(Levels, NavigationWrapsAndScoresCountDifficulties) {
  RunFixture f;
  // This is a reference to the engine's own table, not a copy, so the ids that init adds show up
  // in it. The check for missing ids has to come before the first init.
  auto& rows = f.run().use<engines::jigsaw_puzzle_engine::PuzzleEngine>().difficulties;
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_FALSE(rows[0].contains("id")) << "the table has no ids before a package is set up";
  auto& levels = f.run().use<Levels>();
  Json cfg = config();
  levels.init(cfg, package("p", true, false));
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]["id"], i + 1) << "ids go into the engine's own rows";
  Json second = config(1);
  levels.init(second, package("q", true, false));
  EXPECT_EQ(levels.getDifficulties("q"), levels.getDifficulties("p"));

  // Levels wrap at both ends. An unknown id such as 42 counts as being outside the list: next
  // gives the first level and previous the last.
  EXPECT_EQ(levels.getNextLevel(3, "p"), 1);
  EXPECT_EQ(levels.getPreviousLevel(1, "p"), 3);
  EXPECT_EQ(levels.getNextLevel(42, "p"), 1);
  EXPECT_EQ(levels.getPreviousLevel(42, "p"), 3);
  levels.setCurrentLevel(2, "p");
  // A null level stands for the current one, here 2.
  EXPECT_EQ(levels.getNextLevel(Json(), "p"), 3);
  // From 2 the first step gives 1 and the second wraps to 3.
  levels.decrementCurrentLevel("p");
  levels.decrementCurrentLevel("p");
  EXPECT_EQ(levels.getCurrentLevel("p"), 3);

  // Scores are kept per difficulty, with the difficulty's value as a text key, so the value 100 is
  // found under "100".
  const Json& score = (*levels.getLevels("p"))[0]["score"];
  EXPECT_EQ(score.size(), 9u);
  EXPECT_EQ(score["100"], 0);
  EXPECT_EQ(levels.getScoreForLevel(1, Json(), "p"), 0);
  levels.setScoreForLevelAndDifficulty(1, 9, 1, "p");
  levels.setScoreForLevelAndDifficulty(1, 16, 1, "p");
  // A null difficulty asks for the level's total: one at 9 and one at 16 make 2.
  EXPECT_EQ(levels.getScoreForLevel(1, Json(), "p"), 2);
  EXPECT_EQ(levels.getScoreForLevel(1, 9, "p"), 1);
  // A difficulty that is not in the table gives null, while the total of an unknown level is 0.
  EXPECT_EQ(levels.getScoreForLevel(1, 7, "p"), Json());
  EXPECT_EQ(levels.getScoreForLevel(9, Json(), "p"), 0);

  // The setter takes the difficulty's value, not its id: 12 is in the third row, so the id is 3.
  levels.setCurrentDifficulty(12, "p");
  EXPECT_EQ(levels.getCurrentDifficultyId("p"), 3);
  EXPECT_EQ(levels.getCurrentDifficultyValue("p"), 12);
  // A value without a row clears the choice instead of keeping the earlier one, so id and value
  // both become null.
  levels.setCurrentDifficulty(7, "p");
  EXPECT_EQ(levels.getCurrentDifficultyId("p"), Json());
  EXPECT_EQ(levels.getCurrentDifficultyValue("p"), Json());

  // For an unknown package the list is a null pointer, which callers must check before using it;
  // navigation gives a null value.
  EXPECT_EQ(levels.getLevels("unknown"), nullptr);
  EXPECT_EQ(levels.getNextLevel(1, "unknown"), Json());
}

TEST(Levels, StoredStateReplacesTheDefaultsKeyByKey) {
  RunFixture f;
  // The state is on disk before Levels is first used, so init finds it. It covers a full entry, a
  // level without id and stringPath, and a levels value of the wrong type.
  testing_support::writeText(stateFile(f), Json{
      {"p", {{"currentSettings", "outline"},
             {"currentLevel", 2},
             {"levels", {{{"image", "a.jpg"}, {"imagePath", "x/a.jpg"}, {"stringPath", "documentsDirectory"}, {"id", 7}},
                         {{"image", "b.jpg"}, {"imagePath", "x/b.jpg"}}}}}},
      {"q", {{"levels", "not a list"}, {"currentDifficulty", 4}}},
  }.dump());
  auto& levels = f.run().use<Levels>();
  Json cfg = config(), other = config();
  levels.init(cfg, package("p", true, false));
  levels.init(other, package("q", true, false));
  const Json& stored = *levels.getLevels("p");
  ASSERT_EQ(stored.size(), 2u) << "a stored list replaces the configured one whole";
  // The stored record has no path; it is worked out from stringPath, so "documentsDirectory" gives
  // "documents".
  EXPECT_EQ(stored[0]["path"], "documents");
  EXPECT_EQ(stored[0]["id"], 7);
  EXPECT_EQ(stored[1]["path"], "resource") << "no stringPath: the resource folder";
  EXPECT_EQ(stored[1]["id"], 2) << "no id: its position";
  EXPECT_EQ(levels.getSettings("p"), "outline");
  EXPECT_EQ(levels.getCurrentLevel("p"), 2);
  EXPECT_EQ(levels.getLevels("q")->size(), 3u) << "a stored levels that is not a list is ignored";
  // The unusable levels value does not spoil the rest of q's entry: its difficulty is still taken,
  // and it is stored as an id.
  EXPECT_EQ(levels.getCurrentDifficultyId("q"), 4);

  Json again = config(1);
  levels.init(again, package("p", true, false));
  EXPECT_EQ(levels.getLevels("p")->size(), 2u) << "a second init leaves the first in force";
}

// Three writers share levelState.json: the package lists, the flash-card list and the module
// that saves the document it read at its load. None may undo another's keys.
TEST(Levels, WritersOfTheStateFileMergeTheirOwnKeys) {
  testing_support::TempDir resources;
  testing_support::RunOptions o;
  o.resourceDir = testing_support::resourcesWithAppConfig(resources.path(), [](Json& c) {
    replaceFlashcards(c, {{"engineType", "flashcards"}, {"active", false}, {"level_base_dir", "cards/"},
                          {"levels", {{{"name", "cat"}, {"category", "animals"}}, {{"name", "dog"}, {"category", "animals"}}}}});
  });
  RunFixture f(o);
  // No package in this test is called "old", so its entry survives only if each writer keeps keys
  // it does not own.
  testing_support::writeText(stateFile(f), Json{{"old", {{"currentLevel", 5}}}}.dump());
  // This has to come before the other writers. The document it holds then lacks their keys, and
  // writing it back unmerged would wipe them out.
  f.run().use<tamsel::levels::LevelsForPackages>();  // keeps the document it read now
  auto& levels = f.run().use<Levels>();
  Json cfg = config();
  levels.init(cfg, package("p", true, false));
  levels.setSettings("outline", "p");
  ASSERT_TRUE(levels.persist());
  auto& cards = f.run().use<tamsel::levels::LevelsFlashcard>();
  EXPECT_FALSE(cards.persist()) << "nothing to write before init";
  cards.init();
  cards.setCurrentLevel(2);
  ASSERT_TRUE(cards.persist());
  // The suspend event makes the module save its early document, after both persist calls have
  // written theirs.
  f.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);

  Json file = Json::parse(testing_support::readText(stateFile(f)));
  EXPECT_EQ(file["old"]["currentLevel"], 5);
  EXPECT_EQ(file["p"]["currentSettings"], "outline");
  // path is left out of the file and stringPath is kept, from which the next load works it out
  // again.
  EXPECT_FALSE(file["p"]["levels"][0].contains("path"));
  EXPECT_EQ(file["p"]["levels"][0]["stringPath"], "resourceDirectory");
  // The flash-card list keeps its keys at the top level of the document, beside the package ids,
  // not under an id of its own.
  EXPECT_EQ(file["currentLevel"], 2);
  EXPECT_EQ(file["levels"].size(), 2u);

  // The restart gives new objects but keeps the files, so the values below can only come from the
  // saved state.
  f.restart();
  auto& restored = f.run().use<tamsel::levels::LevelsFlashcard>();
  restored.init();
  EXPECT_EQ(restored.getCurrentLevel(), 2);
  Json again = config();
  f.run().use<Levels>().init(again, package("p", true, false));
  EXPECT_EQ(f.run().use<Levels>().getSettings("p"), "outline");
}

TEST(LevelsFlashcard, CardFilesIdsAndDifficulties) {
  testing_support::TempDir resources;
  testing_support::RunOptions o;
  o.resourceDir = testing_support::resourcesWithAppConfig(resources.path(), [](Json& c) {
    replaceFlashcards(c, {{"engineType", "flashcards"}, {"level_base_dir", "cards/"},
                          {"levels", {{{"name", "cat"}}, {{"name", "dog"}}}},
                          {"difficulty", {{{"name", "a"}, {"pieces", 6}}, {{"name", "b"}, {"pieces", 9}}, {{"name", "c"}, {"pieces", 12}}}}});
    c["engines"].push_back({{"engineType", "nodiff"}});
  });
  RunFixture f(o);
  auto& cards = f.run().use<tamsel::levels::LevelsFlashcard>();
  cards.init();
  const Json& cat = (*cards.getLevels())[0];
  // The card's name gives both the folder and the sound files: base folder, name, then color.jpg,
  // the name with .mp3, and the same with voice_ in front.
  EXPECT_EQ(cat["imagePath"], "cards/cat/color.jpg");
  EXPECT_EQ(cat["soundPath"], "cards/cat/cat.mp3");
  EXPECT_EQ(cat["voicePath"], "cards/cat/voice_cat.mp3");
  EXPECT_EQ((*cards.getLevels())[1]["id"], 2);
  EXPECT_EQ(cat["score"].size(), 3u);
  // The current difficulty starts at 1, so three steps over three rows give 2, 3 and then 1 again.
  for (int expected : {2, 3, 1}) {
    cards.incrementDifficulty();
    EXPECT_EQ(cards.getCurrentDifficultyId(), expected);
  }
  (*f.run().use<tamsel::configuration::App>().getEngineConfig("flashcards"))["levels"].push_back({{"name", "cow"}});
  cards.init();
  EXPECT_EQ(cards.getLevels()->size(), 2u) << "a second init changes nothing";

  // The engine's copy of the package lists keeps the configuration's own rows, without ids.
  auto& copy = f.run().use<engines::flashcard_engine::levels::Levels>();
  Json cfg = config(1);
  cfg["difficulty"] = {{{"name", "x"}, {"pieces", 4}}};
  copy.init(cfg, package("p", true, false));
  EXPECT_EQ(copy.getDifficulties("p"), Json::parse(R"([{"name":"x","pieces":4}])"));
  // The shared package lists are not used in this run, so the engine's table must still be without
  // ids.
  EXPECT_FALSE(f.run().use<engines::jigsaw_puzzle_engine::PuzzleEngine>().difficulties[0].contains("id"));
}

TEST(LevelsFlashcard, WithoutDifficultiesScoresAreEmpty) {
  testing_support::TempDir resources;
  testing_support::RunOptions o;
  o.resourceDir = testing_support::resourcesWithAppConfig(resources.path(), [](Json& c) {
    replaceFlashcards(c, {{"engineType", "flashcards"}, {"level_base_dir", "cards/"}, {"levels", {{{"name", "cat"}}}}});
  });
  RunFixture f(o);
  auto& cards = f.run().use<tamsel::levels::LevelsFlashcard>();
  cards.init();
  // Score entries come from the difficulty rows; without rows the score is an empty object, and
  // its total is 0.
  EXPECT_TRUE((*cards.getLevels())[0]["score"].empty());
  EXPECT_EQ(cards.getScoreForLevel(1), 0);
  cards.incrementDifficulty();
  // With no rows to step through, the id stays at 1, but no value belongs to it.
  EXPECT_EQ(cards.getCurrentDifficultyId(), 1);
  EXPECT_EQ(cards.getCurrentDifficultyValue(), Json());
}

TEST(Categories, PathsValuesAndBoards) {
  RunFixture f;
  engines::flashcard_engine::levels::Categories c(f.run());
  c.init(Json{{"categories_base_dir", "objects/"},
              {"categories", {{"animals", {{"title", "Animals"}}}}},
              {"boards", {{{"items", 6}, {"3stars", 10}, {"2stars", 20}}}},
              {"name", "text"}});
  // An image can be given as a record or as a plain name; both get the base folder in front.
  EXPECT_EQ(c.getPath(Json(), Json{{"image", "x.png"}}), "objects/x.png");
  EXPECT_EQ(c.getPath(Json(), "x.png"), "objects/x.png");
  EXPECT_EQ(c.get("name"), "text");
  // Asking for a key inside a text value gives null and does not throw.
  EXPECT_EQ(c.get("name", "inner"), Json());
  EXPECT_EQ(c.get("categories", "animals")["title"], "Animals");
  EXPECT_EQ(c.getCategoryValue("animals", "title"), "Animals");
  EXPECT_EQ(c.getCategoryValue("plants", "title"), Json());
  // Boards are found by their item count. The pair holds the limit for three stars first and the
  // one for two stars second; a count without a board gives nothing.
  auto stars = c.getBoardStarLevels(6);
  ASSERT_TRUE(stars);
  EXPECT_EQ(stars->first, 10);
  EXPECT_EQ(stars->second, 20);
  EXPECT_FALSE(c.getBoardStarLevels(7));
  c.init(std::nullopt);
  EXPECT_EQ(c.get("name"), "text") << "init without a configuration keeps the earlier one";
}

}  // namespace
