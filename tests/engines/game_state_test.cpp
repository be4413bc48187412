/*
 * Follows the game's progress store through its life: init() takes a saved file if there is a
 * usable one and its arguments otherwise, get() and set() work on the entries in memory, and a
 * suspend writes them out. The tests play this with real files and a restart of the run. The quiz
 * at the end is separate and keeps its objects in memory.
 */
#include "engines/game_state.hpp"

#include <gtest/gtest.h>

#include "engines/quiz.hpp"
#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

using engines::GameState;
using engines::Quiz;
using platform::Folder;
using platform::Json;
using testing_support::readText;
using testing_support::RunFixture;
using testing_support::writeText;

namespace {

struct GameStateTest : ::testing::Test {
  RunFixture fx;
  // Looked up at each call and not kept, because restart() begins a new run with a store of its
  // own.
  GameState& store() { return fx.run().use<GameState>(); }
  std::string file(Folder f = Folder::ApplicationSupport) {
    return fx.rt().files().folderPath(f) + "/" + GameState::kFile;
  }
  // One entry of each kind: a level with an old score, a hidden one, and two that are not tables.
  static Json levels() { return Json::parse(R"([{"id": "a", "score": 7}, {"id": "b", "hidden": true}, 5, "text"])"); }
};

}  // namespace

TEST_F(GameStateTest, ANewStoreFlagsTableEntriesAndHandsOutTheEntriesThemselves) {
  store().init(levels(), Json::parse(R"({"first": {"hidden": false}})"), Json());
  // Positions count from 1 although the JSON array starts at 0. The score of 7 given in the
  // argument is reset to 0.
  EXPECT_EQ(*store().get("levels", 1), Json::parse(R"({"id": "a", "score": 0, "completed": false, "hidden": false})"));
  EXPECT_EQ((*store().get("levels", 2))["hidden"], true) << "a hidden entry stays hidden";
  EXPECT_EQ(*store().get("levels", 3), 5) << "entries that are not tables are kept as they are";
  EXPECT_EQ(*store().get("levels", 4), "text");
  EXPECT_EQ((*store().get("achievements", "first"))["completed"], false);
  EXPECT_EQ(store().get("objects", 1), nullptr) << "an absent argument leaves its part absent";
  EXPECT_EQ(store().get("levels", 9), nullptr);

  (*store().get("levels", 1))["completed"] = true;
  EXPECT_EQ((*store().get("levels", 1))["completed"], true) << "a change through get stays in the store";
  // Neither part exists: "objects" was passed as null and "categories" was not passed at all. Both
  // calls must pass without effect.
  store().set("objects", 1, Json::object());
  store().set("categories", "x", 1);
  EXPECT_EQ(store().get("objects", 1), nullptr) << "set makes no part";
  EXPECT_EQ(store().get("categories", "x"), nullptr);
}

TEST_F(GameStateTest, ACompletedLevelSurvivesARestartAndTheSavedStoreWinsOverTheArguments) {
  store().init(levels(), Json::array(), Json::object());
  store().set("levels", 2, Json::parse(R"({"id": "b", "completed": true, "score": 3})"));
  // Position 5 is one past the four entries, which extends the list.
  store().set("levels", 5, "appended");
  // The suspend writes the file that init() reads after the restart.
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  fx.restart();
  store().init(Json::parse(R"([{"id": "new"}])"), Json(), Json());
  // No "hidden" key has appeared: set() replaced the whole entry, and entries from a saved file do
  // not get the flags of a new store.
  EXPECT_EQ(*store().get("levels", 2), Json::parse(R"({"id": "b", "completed": true, "score": 3})"));
  EXPECT_EQ(*store().get("levels", 5), "appended");
  EXPECT_EQ((*store().get("levels", 1))["id"], "a") << "the arguments of this init are not used";
  EXPECT_TRUE(store().get("achievements", 1) == nullptr);
}

TEST_F(GameStateTest, ASuspendBeforeInitLeavesTheSavedFileByteForByte) {
  // The two spaces at the end would be lost if the store parsed the file and wrote it again, so
  // even a rewrite with equal content is noticed.
  const std::string saved = R"({"levels": [{"id": "a", "completed": true}]}  )";
  writeText(file(), saved);
  store();  // loaded, not yet initialised
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
  EXPECT_EQ(readText(file()), saved);
  // With nothing but nulls as arguments, the level can only come from the file.
  store().init(Json(), Json(), Json());
  EXPECT_EQ((*store().get("levels", 1))["completed"], true);
}

TEST_F(GameStateTest, TheDocumentsFileIsReadWhenApplicationSupportHasNone) {
  writeText(file(Folder::Documents), R"({"objects": {"key": {"score": 9}}})");
  store().init(levels(), Json(), Json());
  EXPECT_EQ((*store().get("objects", "key"))["score"], 9);
  // The levels passed to init() are ignored as a whole; a saved store is not filled up with the
  // parts it lacks.
  EXPECT_EQ(store().get("levels", 1), nullptr);
}

TEST_F(GameStateTest, AStoredFileThatIsNotAnObjectOfTablesIsReplacedWithAWarning) {
  // In turn: a list in place of an object, a part that is no table, an object without parts, and
  // text that does not parse.
  for (const char* text : {"[1, 2]", R"({"levels": 3})", "{}", "not json"}) {
    SCOPED_TRACE(text);
    writeText(file(), text);
    store().init(levels(), Json(), Json());
    ASSERT_NE(store().get("levels", 1), nullptr);
    EXPECT_EQ((*store().get("levels", 1))["completed"], false);
  }
  // Looked for once after the loop, so it shows that the warning was printed, not that each text
  // caused one.
  EXPECT_TRUE(testing_support::printed(fx.rt(), "does not hold an object of tables"));
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  // Index 0 in the file is position 1 for get(). The suspend has overwritten the unusable text.
  EXPECT_EQ(Json::parse(readText(file()))["levels"][0]["id"], "a");
}

TEST(QuizTest, AnswersTheStoredCorrectAnswerAndFalseWithoutAnObject) {
  RunFixture fx;
  auto& quiz = fx.run().use<Quiz>();
  EXPECT_EQ(quiz.isCorrect("a"), false) << "no objects yet";
  quiz.newQuiz(Json::parse(R"({"a": {"correctAnswer": true}, "b": {"correctAnswer": false}, "c": {}})"));
  // An object without a correctAnswer gives null, which differs from the false given for an
  // unknown id. The number 1 is no key of an object, so it counts as unknown.
  struct Case {
    Json id, answer;
  } cases[] = {{"a", true}, {"b", false}, {"c", Json()}, {"missing", false}, {1, false}};
  for (auto& c : cases) {
    EXPECT_EQ(quiz.isCorrect(c.id), c.answer) << c.id;
    EXPECT_EQ(quiz.selectObject(c.id), c.answer) << c.id;
  }
  quiz.newQuiz(Json());
  EXPECT_TRUE(testing_support::printed(fx.rt(), "The object list is missing"));
  EXPECT_EQ(quiz.isCorrect("a"), true) << "a missing list keeps the previous objects";
  quiz.newQuiz(Json::parse(R"([{"correctAnswer": "yes"}])"));
  // The stored value is handed back as it is, here a text and not a boolean. The new list has
  // replaced the earlier objects, so "a" is unknown again.
  EXPECT_EQ(quiz.isCorrect(1), "yes") << "a list is looked up by position from 1";
  EXPECT_EQ(quiz.isCorrect("a"), false);
}
