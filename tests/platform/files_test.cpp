/*
 * Exercises the file layer on temporary data folders: atomic writes, JSON loading, listing and
 * removal, the check of names, and the sweep of leftover temporaries at a start. Files is given a
 * resource folder, which it refuses to write, and a data folder that holds the writable ones. The
 * sweep test instead plants files by hand and then starts a whole run over them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.hpp"
#include "platform/run.hpp"
#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

using namespace platform;

TEST(Files, AtomicWriteInterruptedBeforeRenameKeepsTheOldFile) {
  testing_support::TempDir dir;
  Files files(PELLOMAR_RESOURCE_DIR, dir.path());
  ASSERT_TRUE(files.write("state.json", Folder::ApplicationSupport, "{\"old\":1}"));
  // The switch lies outside the Files object and stays on until it is cleared, so it is turned off
  // again before the next write is expected to succeed.
  setInterruptWritesBeforeRename(true);
  EXPECT_FALSE(files.write("state.json", Folder::ApplicationSupport, "{\"new\":2}"));
  setInterruptWritesBeforeRename(false);
  EXPECT_EQ(*files.read("state.json", Folder::ApplicationSupport), "{\"old\":1}");
  ASSERT_TRUE(files.write("state.json", Folder::ApplicationSupport, "{\"new\":2}"));
  EXPECT_EQ(*files.read("state.json", Folder::ApplicationSupport), "{\"new\":2}");
  EXPECT_FALSE(files.write("x.json", Folder::Resource, "{}"));
}

TEST(Files, LoadTableAnswersNoValueForMissingBrokenOrEmptyFiles) {
  testing_support::TempDir dir;
  Files files(PELLOMAR_RESOURCE_DIR, dir.path());
  files.write("brace.json", Folder::Documents, "{");
  files.write("empty.json", Folder::Documents, "");
  files.write("list.json", Folder::Documents, "[1,2]");
  EXPECT_FALSE(files.loadTable("no-such-resource.json", Folder::Resource));
  // No folder is given here, and the files were written to Documents, which is therefore the
  // default.
  EXPECT_FALSE(files.loadTable("brace.json"));
  EXPECT_FALSE(files.loadTable("empty.json"));
  auto list = files.loadTable("list.json");
  ASSERT_TRUE(list);
  // A list at the top level is accepted too, in spite of the method's name.
  EXPECT_TRUE(list->is_array());
  EXPECT_FALSE(files.pathForFile("no-such-resource.json", Folder::Resource));
  // A resource has a path only if the file exists, while a name in Documents gets one before
  // anything has been written there.
  EXPECT_TRUE(files.pathForFile("anything.json", Folder::Documents));
}

TEST(Files, ListMakeAndRemove) {
  testing_support::TempDir dir;
  Files files(PELLOMAR_RESOURCE_DIR, dir.path());
  EXPECT_TRUE(files.makeDirectory("creatives/sub", Folder::Caches));
  files.write("creatives/b.png", Folder::Caches, "b");
  files.write("creatives/a.png", Folder::Caches, "a");
  // The answer is sorted and includes folders; b.png was written first, so creation order would
  // fail.
  EXPECT_EQ(files.list("creatives", Folder::Caches), (std::vector<std::string>{"a.png", "b.png", "sub"}));
  // The folder still has content, so removal has to be recursive.
  EXPECT_TRUE(files.remove("creatives", Folder::Caches));
  EXPECT_FALSE(files.exists("creatives/a.png", Folder::Caches));
}

TEST(Files, NamesFromOutsideMustStayInsideTheirFolder) {
  // `safe` means a relative path that stays inside its folder, and `plain` means a single name as
  // well: dir/a.png is safe but not plain.
  struct Case {
    const char* name;
    bool safe, plain;
  } cases[] = {{"a.png", true, true},      {"dir/a.png", true, false}, {"../a.png", false, false},
               {"dir/../../a", false, false}, {"/etc/passwd", false, false}, {"", false, false},
               {"a\\..\\b", false, false}, {"..", false, false},       {"a//b", false, false}};
  for (auto& c : cases) {
    EXPECT_EQ(isSafeRelativePath(c.name), c.safe) << c.name;
    EXPECT_EQ(isPlainName(c.name), c.plain) << c.name;
  }
}

TEST(Files, AStartRemovesTheTemporariesOfProcessesThatAreGone) {
  testing_support::TempDir dir;
  pid_t gone = ::fork();
  // The child ends at once, and _exit keeps it from running the parent's exit handlers. The wait
  // below reaps it; until then its id would still count as an existing process.
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string g = std::to_string(gone), running = std::to_string(::getppid());
  // A file is stale when its name ends in .tmp or .part, the id of a dead process, an underscore
  // and a number, and it lies in a data folder. Three rows meet all of that, the count the log
  // must report.
  const std::vector<std::pair<std::string, bool>> files = {
      {"Documents/state.json.tmp" + g + "_3", true},
      {"ApplicationSupport/creatives/1x1/a.png.part" + g + "_0", true},
      {"tmp/house.json.part" + g + "_12", true},
      {"Caches/x.json.tmp" + running + "_1", false},  // its process still runs
      {"Documents/state.json", false},
      {"Documents/notes.tmp", false},
      {"Documents/pack/readme.part", false},
      {"Documents/a.tmp" + g + "_x", false},
      {"Documents/a.tmp" + g + "_1.png", false},
      {"outside.json.tmp" + g + "_1", false},  // not in a data folder
  };
  for (const auto& [name, stale] : files) testing_support::writeText(dir.path() + "/" + name, "x");
  // Starting the run does the sweep, so the files have to be in place before this line.
  auto run = testing_support::makeRun(dir.path());
  for (const auto& [name, stale] : files) EXPECT_EQ(std::filesystem::exists(dir.path() + "/" + name), !stale) << name;
  EXPECT_TRUE(testing_support::printed(run->runtime(), "removed 3 temporary files"));
}
