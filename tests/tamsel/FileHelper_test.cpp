/*
 * Exercises the file helper on real folders in a temporary data directory: making folders, testing
 * for files and clearing a folder out. Names are given relative to one of the platform's folders,
 * and the tests look at the disk directly to see what happened. The last test checks that a name
 * cannot reach beyond its folder through any of the operations it calls.
 */
#include "tamsel/FileHelper.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

namespace fs = std::filesystem;
using platform::Folder;
using tamsel::FileHelper;

namespace {

class FileHelperTest : public ::testing::Test {
 protected:
  testing_support::RunFixture fx;
  FileHelper& helper() { return fx.run().use<FileHelper>(); }
  std::string path(Folder f, const std::string& name) { return fx.rt().files().folderPath(f) + "/" + name; }
  std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(FileHelperTest, SetupTargetDirMakesBothLevelsAndItsAnswerWorksAsADirectoryName) {
  std::string dir = helper().setupTargetDir("DailyFree", "images", Folder::ApplicationSupport);
  // The answer is relative to the base folder and ends in a slash, so joining a file name to it
  // with another slash gives "DailyFree/images//a.png", which must still be found.
  EXPECT_EQ(dir, "DailyFree/images/");
  EXPECT_TRUE(fs::is_directory(path(Folder::ApplicationSupport, "DailyFree/images")));

  EXPECT_FALSE(helper().fileExist(dir, "a.png", Folder::ApplicationSupport));
  testing_support::writeText(path(Folder::ApplicationSupport, "DailyFree/images/a.png"), "png");
  EXPECT_TRUE(helper().fileExist(dir, "a.png", Folder::ApplicationSupport)) << "the doubled separator";
  EXPECT_TRUE(helper().fileExist(std::nullopt, "DailyFree/images/a.png", Folder::ApplicationSupport));
  EXPECT_FALSE(helper().fileExist(std::nullopt, "DailyFree/images", Folder::ApplicationSupport)) << "a folder";
}

TEST_F(FileHelperTest, CreateDirectoryIfNeededMakesOnlyTheLastLevel) {
  // The parent "a" is missing, so the call makes neither level; made one at a time, both succeed.
  helper().createDirectoryIfNeeded("a/b", Folder::Caches);
  EXPECT_FALSE(fs::exists(path(Folder::Caches, "a")));
  helper().createDirectoryIfNeeded("a", Folder::Caches);
  helper().createDirectoryIfNeeded("a/b", Folder::Caches);
  EXPECT_TRUE(fs::is_directory(path(Folder::Caches, "a/b")));
}

TEST_F(FileHelperTest, RemoveFilesFromDirKeepsTheNamedFilesAndFoldersThatAreNotEmpty) {
  for (auto name : {"keep1.json", "keep2.png", "old.png", "older.json", "full/inner.txt"})
    testing_support::writeText(path(Folder::Documents, std::string("cache/") + name), "x");
  fs::create_directories(path(Folder::Documents, "cache/empty"));

  // The two unnamed files and the empty folder go. "full" stays because it has content, which must
  // not be touched either.
  helper().removeFilesFromDir("cache", Folder::Documents, {"keep1.json", "keep2.png"});
  EXPECT_EQ(namesIn(path(Folder::Documents, "cache")), (std::vector<std::string>{"full", "keep1.json", "keep2.png"}));
  EXPECT_EQ(testing_support::readText(path(Folder::Documents, "cache/full/inner.txt")), "x");

  helper().removeFilesFromDir("missing", Folder::Documents);  // cannot be entered: nothing happens
}

TEST_F(FileHelperTest, NamesThatLeaveTheirFolderAreRefused) {
  // A folder beside the documents folder, which a name from remote data could point at.
  std::string outside = fx.dataDir() + "/outside";
  // The file really exists, so a false answer from fileExist below means the name was refused, not
  // that nothing was there.
  testing_support::writeText(outside + "/victim.txt", "precious");
  fs::create_directories(path(Folder::Documents, "x"));

  // Three ways out: climbing directly, an absolute path, and climbing after entering "x", which
  // was made above so that this path resolves too.
  for (const std::string& dir : {std::string("../outside"), outside, std::string("x/../../outside")}) {
    SCOPED_TRACE(dir);
    // No names to keep are given, so if the folder were entered the file would be deleted.
    helper().removeFilesFromDir(dir, Folder::Documents);
    EXPECT_FALSE(helper().fileExist(dir, "victim.txt", Folder::Documents));
    helper().createDirectoryIfNeeded(dir + "/made", Folder::Documents);
  }
  EXPECT_EQ(testing_support::readText(outside + "/victim.txt"), "precious");
  EXPECT_FALSE(fs::exists(outside + "/made"));
}

}  // namespace
