/*
 * Checks where the program looks for its resources and which of those places it accepts. The
 * candidates depend on the folder of the binary, and the search takes the first one that holds the
 * configuration file, so their order decides.
 */
#include "platform/host/resource_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/test_run.hpp"

namespace fs = std::filesystem;
using platform::host::findResourceFolder;
using platform::host::resourceFolderCandidates;

namespace {

void makeConfiguration(const std::string& folder) {
  fs::create_directories(folder + "/configuration");
  // The file itself is the marker the search looks for; creating the folder alone is not enough.
  std::ofstream(folder + "/configuration/app.json") << "{}";
}

}  // namespace

TEST(ResourceFolder, ABuildTreeBinaryReadsTheSourceTreeAndAnyOtherItsOwnTree) {
  const std::vector<std::string> sourceTree{PELLOMAR_RESOURCE_DIR};
  EXPECT_EQ(resourceFolderCandidates(PELLOMAR_BUILD_DIR), sourceTree);
  // Another spelling of the same folder must be recognised, so a plain comparison of texts would
  // not do.
  EXPECT_EQ(resourceFolderCandidates(std::string(PELLOMAR_BUILD_DIR) + "/."), sourceTree);

  testing_support::TempDir prefix;
  const std::string bin = prefix.path() + "/bin";
  fs::create_directories(bin);
  auto candidates = resourceFolderCandidates(bin);
  ASSERT_GE(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], bin + "/resources");
  EXPECT_EQ(candidates[1], prefix.path() + "/share/pellomar");
  EXPECT_EQ(std::count(candidates.begin(), candidates.end(), PELLOMAR_RESOURCE_DIR), 0)
      << "an installed program never reads the source tree";

  // Only a folder that holds the configuration counts; the one beside the binary comes first.
  fs::create_directories(bin + "/resources/configuration");
  makeConfiguration(prefix.path() + "/share/pellomar");
  // The first candidate has a configuration folder but no app.json yet, so the second one wins
  // until the file appears.
  EXPECT_EQ(findResourceFolder({candidates[0], candidates[1]}), candidates[1]);
  makeConfiguration(bin + "/resources");
  EXPECT_EQ(findResourceFolder({candidates[0], candidates[1]}), candidates[0]);
  // Here bin exists, but its configuration lies one level down in resources, and the search
  // doesn't descend.
  EXPECT_FALSE(findResourceFolder({prefix.path() + "/nowhere", bin}));
  EXPECT_FALSE(findResourceFolder({}));
}
