/*
 * Saves jigsaw pieces under a package and a level, then reads them back as stored records and as a
 * pair of percentage done and board size. Saves change a table in memory, and a suspend or the end
 * of the run puts it on disk. Tests that start from stored data therefore write the file before
 * the first use of the module, which loads it without being asked.
 */
#include "engines/jigsaw_puzzle_engine/puzzle_piece_persist.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

namespace {

using engines::jigsaw_puzzle_engine::PuzzlePiecePersist;
using platform::Folder;
using platform::Json;
using testing_support::RunFixture;

PuzzlePiecePersist::Piece piece(int id, bool done, double x = 10) { return {id, x, 20, 0.5, 0.5, 1, done}; }

// The path is dereferenced unchecked, so the folder must resolve to one in the fixture's run.
std::string fileIn(RunFixture& f, Folder folder) { return *f.rt().files().pathForFile(PuzzlePiecePersist::FILE, folder); }

TEST(PuzzlePiecePersist, PiecesKeepTheirPlaceAndProgressIsTheWholePart) {
  RunFixture f;
  auto& p = f.run().use<PuzzlePiecePersist>();
  EXPECT_FALSE(p.savePieceData("pkg", 1, 6, {Json(), 0, 0, 1, 1, 1, false})) << "no id: nothing stored";
  p.savePieceData("pkg", 1, 6, piece(3, false, 1));
  p.savePieceData("pkg", 1, 6, piece(5, true));
  p.savePieceData("pkg", 1, 6, piece(3, true, 99));
  // This refers into the level's record, so it is read before the later saves change that record.
  const Json& pieces = (*p.getDataForLevel(1, "pkg"))["pieces"];
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0]["id"], 3) << "a piece saved again keeps its first place";
  EXPECT_EQ(pieces[0]["x"], 99) << "and holds only its latest values";
  // Pieces 3 and 5 are both completed by now: 2 of 6 is 33.3, given as 33 beside the size.
  EXPECT_EQ(p.getProgressForLevel(1, "pkg"), std::optional(std::pair{33, 6}));
  for (int id = 6; id <= 8; ++id) p.savePieceData("pkg", 1, 6, piece(id, true));
  EXPECT_EQ(p.getProgressForLevel(1, "pkg"), std::optional(std::pair{83, 6})) << "5 of 6: the whole part, not rounded";

  p.savePieceData("pkg", 1, 20, piece(1, false));
  EXPECT_EQ((*p.getDataForLevel(1, "pkg"))["size"], 20) << "size follows the latest save";
  // The same level number goes into two packages, so clearing it in one shows that package and
  // level together pick the record.
  p.savePieceData("pkg", 3, 6, piece(1, false));
  p.savePieceData("other", 3, 6, piece(1, false));
  p.clearDataForLevel(3, "pkg");
  EXPECT_FALSE(p.getProgressForLevel(3, "pkg")) << "a finished jigsaw has no progress, not 100";
  EXPECT_TRUE(p.hasSavedDataForLevel(3, "other"));
  EXPECT_TRUE(p.hasSavedDataForLevel(1, "pkg"));
  EXPECT_TRUE(p.hasSavedData("pkg"));
  EXPECT_FALSE(p.hasDataForPackage("nobody"));
}

TEST(PuzzlePiecePersist, DocumentsCopyIsReadAndSuspendAndExitWrite) {
  RunFixture f;
  // The extra braces after "pieces" make a list holding one object; with one pair fewer it would
  // be a plain object.
  const Json stored = {{"pkg", {{"level2", {{"size", 6}, {"backgroundMode", 1}, {"pieces", {{{"id", 1}, {"isCompleted", true}}}}}}}}};
  testing_support::writeText(fileIn(f, Folder::Documents), stored.dump());
  auto& p = f.run().use<PuzzlePiecePersist>();
  // 1 of 6 is 16.67, a case where cutting off the fraction (16) and rounding (17) differ.
  EXPECT_EQ(p.getProgressForLevel(2, "pkg"), std::optional(std::pair{16, 6}));
  p.savePieceData("pkg", 2, 6, piece(2, true));
  f.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  EXPECT_EQ(Json::parse(testing_support::readText(fileIn(f, Folder::ApplicationSupport)))["pkg"]["level2"]["pieces"].size(), 2u);
  EXPECT_EQ(Json::parse(testing_support::readText(fileIn(f, Folder::Documents))), stored) << "the documents copy stays";

  // Moves after the last suspend survive a close without one.
  f.run().use<PuzzlePiecePersist>().savePieceData("pkg", 2, 6, piece(3, true));
  // Piece 3 was saved after the suspend. Had only the suspend written the file, the new run would
  // find 2 of 6 and report 33.
  f.restart();
  EXPECT_EQ(f.run().use<PuzzlePiecePersist>().getProgressForLevel(2, "pkg"), std::optional(std::pair{50, 6}));
}

TEST(PuzzlePiecePersist, RecordsThatCannotDescribeABoardCountAsNone) {
  RunFixture f;
  // Each level fails in its own way: a size of zero, pieces that are no list, and no size at all.
  testing_support::writeText(fileIn(f, Folder::ApplicationSupport), Json{{"pkg", {
      {"level1", {{"size", 0}, {"pieces", Json::array()}}},
      {"level2", {{"size", 6}, {"pieces", "many"}}},
      {"level3", {{"pieces", Json::array()}}},
  }}}.dump());
  auto& p = f.run().use<PuzzlePiecePersist>();
  for (int level : {1, 2, 3}) {
    EXPECT_EQ(p.getDataForLevel(level, "pkg"), nullptr) << level;
    EXPECT_FALSE(p.getProgressForLevel(level, "pkg")) << level;
  }
  EXPECT_TRUE(p.savePieceData("pkg", 2, 6, piece(1, true)));
  EXPECT_EQ(p.getProgressForLevel(2, "pkg"), std::optional(std::pair{16, 6})) << "a save mends the record";
}

TEST(PuzzlePiecePersist, BrokenFileStartsEmpty) {
  RunFixture f;
  testing_support::writeText(fileIn(f, Folder::ApplicationSupport), "{not json");
  auto& p = f.run().use<PuzzlePiecePersist>();
  EXPECT_FALSE(p.loadData());
  EXPECT_TRUE(PuzzlePiecePersist::isEmpty(&p.table()));
  // A failed load must not block later writing.
  EXPECT_TRUE(p.saveData());
}

}  // namespace
