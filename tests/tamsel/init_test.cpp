/*
 * Checks what the first use of Init changes in Globals, and how loadTable answers for good and bad
 * files. Globals alone sets its flags from the store; Init then writes the path names and corrects
 * the platform flags. The tests therefore edit the profile, read Globals and only then ask for
 * Init.
 */
#include "tamsel/init.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/system_info.hpp"

using platform::Folder;
using platform::Json;
using testing_support::RunFixture;

TEST(Init, SetsThePathGlobalsAndTheFlagsThatHoldFromThenOn) {
  testing_support::RunOptions o;
  o.environment = "device";
  {
    // An Android device of another store: Android only once the platform name decides.
    RunFixture fx(o);
    fx.rt().system().profile().targetStore = "nook";
    auto& g = fx.run().use<tamsel::Globals>();
    EXPECT_FALSE(g.onAndroid);
    EXPECT_EQ(g.platform, "");
    // Changed first, so that the later check proves Init writes the value and does not merely
    // leave it alone.
    g.scenes = "changed";
    fx.run().use<tamsel::Init>();
    EXPECT_TRUE(g.onAndroid);
    // Init sets the Android flag but leaves platform empty, since this store has no name there.
    EXPECT_EQ(g.platform, "");
    EXPECT_EQ(g.scenes, "scenes");
    EXPECT_EQ(g.lib, "tamsel");
    EXPECT_EQ(g.configurationDir, "configuration");
    EXPECT_TRUE(fx.run().use<tamsel::SystemInfo>().onNook);
  }
  {
    // A Fire tablet reporting the Google store.
    o.device = "fire";
    RunFixture fx(o);
    // Until Init runs the store decides, so the tablet counts as "google"; afterwards the device
    // itself decides and platform becomes "amazon".
    fx.rt().system().profile().targetStore = "google";
    auto& g = fx.run().use<tamsel::Globals>();
    EXPECT_FALSE(g.onAmazon);
    EXPECT_EQ(g.platform, "google");
    fx.run().use<tamsel::Init>();
    EXPECT_TRUE(g.onAmazon);
    EXPECT_EQ(g.platform, "amazon");
  }
}

TEST(TableLoad, AnswersTheValueOrNothing) {
  testing_support::TempDir resources;
  testing_support::writeText(resources.path() + "/brace.json", "{");
  testing_support::writeText(resources.path() + "/empty.json", "");
  testing_support::writeText(resources.path() + "/list.json", "[1, \"two\", {\"three\": 3}]");
  testing_support::RunOptions o;
  o.resourceDir = resources.path();
  RunFixture fx(o);
  auto& files = fx.rt().files();
  // A missing file, broken JSON and an empty file give the same empty answer, with no exception,
  // so a caller cannot tell them apart.
  EXPECT_FALSE(files.loadTable("missing.json", Folder::Resource));
  EXPECT_FALSE(files.loadTable("brace.json", Folder::Resource));
  EXPECT_FALSE(files.loadTable("empty.json", Folder::Resource));
  EXPECT_FALSE(files.loadTable("", Folder::Resource)) << "a folder is no file";
  auto list = files.loadTable("list.json", Folder::Resource);
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, Json::parse(R"([1, "two", {"three": 3}])"));

  testing_support::writeText(files.folderPath(Folder::Documents) + "/doc.json", R"({"a": true})");
  EXPECT_EQ(files.loadTable("doc.json"), Json::parse(R"({"a": true})")) << "documents by default";
  EXPECT_TRUE(fx.rt().log().of("console").empty()) << "nothing is logged";
}
