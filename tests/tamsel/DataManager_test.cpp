/*
 * Checks how the data manager keeps entities in memory and when they reach their JSON files.
 * Values are set through the manager, a system event or save() triggers the writing, and the files
 * are then read directly, so memory and disk are compared separately.
 */
#include "tamsel/DataManager.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

using platform::Folder;
using platform::Json;
using tamsel::DataManager;
using testing_support::readText;
using testing_support::RunFixture;
using testing_support::writeText;

namespace {

struct DataManagerTest : ::testing::Test {
  RunFixture fx;
  // Looked up on each call, because restart() replaces the run and the manager with it.
  DataManager& dm() { return fx.run().use<DataManager>(); }
  std::string file(const std::string& entity) {
    return fx.rt().files().folderPath(Folder::ApplicationSupport) + "/" + entity + ".json";
  }
  Json onDisk(const std::string& entity) { return Json::parse(readText(file(entity))); }
};

}  // namespace

TEST_F(DataManagerTest, EntitiesAreWrittenOnEverySuspendAndExit) {
  EXPECT_TRUE(dm().get("TileEngine", "size").is_null());
  EXPECT_FALSE(std::filesystem::exists(file("TileEngine")));
  dm().set("TileEngine", "size", 3);
  EXPECT_FALSE(std::filesystem::exists(file("TileEngine"))) << "nothing is written at once";
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  EXPECT_EQ(onDisk("TileEngine"), Json::parse(R"({"size": 3})"));

  // With the file gone and nothing set since, only an unconditional write can bring it back.
  std::filesystem::remove(file("TileEngine"));
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  EXPECT_EQ(onDisk("TileEngine"), Json::parse(R"({"size": 3})")) << "a second suspend writes again";
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationResume);

  dm().set("pixel_save_cat", "cat", Json::parse("[[1, 2], [3, 4]]"));
  fx.restart();  // the exit event writes
  EXPECT_EQ(dm().get("pixel_save_cat", "cat"), Json::parse("[[1, 2], [3, 4]]"));
  EXPECT_EQ(dm().get("TileEngine", "size"), 3);
}

TEST_F(DataManagerTest, SetOnAnEntityNotInMemoryKeepsTheFilesOtherKeys) {
  writeText(file("TileEngine"), R"({"size": 2, "theme": "dark"})");
  // The file has to be read before the new value goes in, or saving would drop the theme.
  dm().set("TileEngine", "size", 5);
  fx.rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
  EXPECT_EQ(onDisk("TileEngine"), Json::parse(R"({"size": 5, "theme": "dark"})"));
}

TEST_F(DataManagerTest, AMissingOrBrokenFileIsReadAgainLater) {
  // A failed read must not be remembered as an empty entity, or the repaired file would go unseen.
  writeText(file("E"), "{ broken");
  EXPECT_TRUE(dm().get("E", "k").is_null());
  writeText(file("E"), R"({"k": "v"})");
  EXPECT_EQ(dm().get("E", "k"), "v");
  // Valid JSON that is not an object holds no keys, so it answers null as well.
  writeText(file("F"), "[1]");
  EXPECT_TRUE(dm().get("F", "k").is_null());
}

TEST_F(DataManagerTest, WritesAreAtomicAndUnsafeNamesStayInMemory) {
  dm().set("E", "k", 1);
  ASSERT_TRUE(dm().save());
  dm().set("E", "k", 2);
  // The write stops just before the new file takes the old one's place, so the old content must
  // still be whole.
  platform::setInterruptWritesBeforeRename(true);
  EXPECT_FALSE(dm().save());
  platform::setInterruptWritesBeforeRename(false);
  EXPECT_EQ(onDisk("E"), Json::parse(R"({"k": 1})"));
  EXPECT_TRUE(dm().save()) << "written at the next save";
  EXPECT_EQ(onDisk("E"), Json::parse(R"({"k": 2})"));

  // A name that climbs out of the folder works in memory, but makes save() answer false and
  // creates no file.
  dm().set("../outside", "k", 1);
  EXPECT_EQ(dm().get("../outside", "k"), 1);
  EXPECT_FALSE(dm().save());
  EXPECT_FALSE(std::filesystem::exists(fx.dataDir() + "/outside.json"));
  EXPECT_TRUE(testing_support::printed(fx.rt(), "Not saving entity ../outside"));
}
