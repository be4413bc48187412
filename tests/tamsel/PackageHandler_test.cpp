/*
 * Checks how the package list is put together, saved and used. At its start the handler joins the
 * bundled list from the resources, the packages offered for the platform and the list saved by an
 * earlier run. Each test writes those lists first, then calls start(), and restart() to see what
 * the next run makes of the saved state. Downloads come from a local server, and saving is
 * triggered by the suspend and exit events.
 */
#include "tamsel/PackageHandler.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/net_support.hpp"

using platform::Folder;
using platform::Json;
using tamsel::PackageHandler;

namespace {

class PackageHandlerTest : public ::testing::Test {
 protected:
  // Declared before fx, so the run is destroyed before the folders it reads from are removed.
  nettest::TempDir resources;  // the resource folder of these runs
  nettest::TempDir served;     // what the maker's server serves
  // Empty until start(), which lets a test write its lists before the handler reads them. The
  // helpers below that use the run need start() first.
  std::unique_ptr<testing_support::RunFixture> fx;

  void bundled(const Json& list) { write("bundledPackagesConfig.json", list); }
  void remote(const Json& byPlatform) { write("remotePackagesConfig.json", byPlatform); }
  void write(const std::string& name, const Json& value) {
    testing_support::writeText(resources.path() + "/assets/packages/" + name, value.dump(2));
  }
  PackageHandler& start() {
    testing_support::RunOptions o;
    o.resourceDir = resources.path();
    fx = std::make_unique<testing_support::RunFixture>(o);
    return handler();
  }
  PackageHandler& restart() {
    // The exit event saves the list before the old run goes. References to the earlier handler or
    // its records are no longer valid afterwards.
    fx->restart();
    return handler();
  }
  PackageHandler& handler() {
    // The level is set before the handler is asked for, so that messages about loading the lists
    // can be found by printed().
    fx->run().use<tamsel::Logger>().setGlobalLogLevel(4);
    return fx->run().use<PackageHandler>();
  }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (auto& r : handler().getPackages()) out.push_back(r["id"]);
    return out;
  }
  std::string savedText() {
    return testing_support::readText(fx->rt().files().folderPath(Folder::ApplicationSupport) + "/packages.json");
  }
  bool printed(const std::string& part) { return testing_support::printed(fx->rt(), part); }
};

TEST_F(PackageHandlerTest, FirstRunListsTheResourcePackagesThenThoseOfferedOnThePlatform) {
  bundled({{{"id", "A"}, {"name", "Animals"}, {"bundled", true}}, {{"id", "B"}, {"bundled", true}}});
  // The run counts as the google platform, so C joins the list and Z, offered only for apple, does
  // not.
  remote({{"google", {{{"id", "C"}, {"url", "https://x/C.zip"}, {"season", "winter"}}}},
          {"apple", {{{"id", "Z"}}}}});
  auto& packages = start();

  EXPECT_EQ(ids(), (std::vector<std::string>{"A", "B", "C"}));
  const Json& a = packages.getPackages()[0];
  EXPECT_EQ(a["directory"], "resource");
  EXPECT_EQ(a["thumbnailDirectory"], "resource");
  EXPECT_EQ(a["assetsPath"], "assets/packages/A/");
  EXPECT_EQ(a["assetsPathDot"], "assets.packages.A.");
  const Json& c = packages.getPackages()[2];
  EXPECT_FALSE(platform::truthy(c.value("bundled", Json())) || platform::truthy(c.value("downloaded", Json())));
  // A package that is not bundled belongs to the documents folder, and its assets path lacks the
  // "assets/packages/" prefix a bundled one has.
  EXPECT_EQ(c["directory"], "documents");
  EXPECT_EQ(c["assetsPath"], "C/");
  EXPECT_EQ(c["assetsPathDot"], "C.");
  EXPECT_EQ(c["season"], "winter");

  EXPECT_EQ(packages.getCurrentPackage(), nullptr) << "several packages and no current id";
  packages.setCurrentPackage("B");
  ASSERT_NE(packages.getCurrentPackage(), nullptr);
  EXPECT_EQ((*packages.getCurrentPackage())["id"], "B");
  EXPECT_EQ(packages.getPathToPackage("A"), std::make_pair(std::string("assets/packages/A"), Folder::Resource));
  // This path has the prefix for both kinds, which matches the folder names inside a downloaded
  // archive.
  EXPECT_EQ(packages.getPathToPackage("C"), std::make_pair(std::string("assets/packages/C"), Folder::Documents));
  EXPECT_FALSE(packages.getPathToPackage("nope"));
}

TEST_F(PackageHandlerTest, ADownloadedPackageSurvivesTheNextRunAndOfferedOnesTakeNewFields) {
  // The entry carries the full path under assets/packages/C, so unpacking it puts the file where
  // getPathToPackage points.
  nettest::makeZip(served.path() + "/packs/C.zip", {{"assets/packages/C/particlesConfig.json", R"({"rate": 7})"}});
  nettest::MakerServer server(served.path());
  bundled({{{"id", "A"}, {"name", "Animals"}, {"bundled", true}}});
  remote({{"google", {{{"id", "C"}, {"url", server.url("packs/C.zip")}, {"compressed", true}},
                      {{"id", "D"}, {"url", "https://old/D.zip"}}}}});
  auto& first = start();
  std::vector<double> progress;
  int calls = 0;
  bool success = false;
  Json answered;
  // The download finishes while the run is being stepped, so the callbacks write to locals that
  // must outlive the stepUntil below.
  first.download("C", [&](double f) { progress.push_back(f); },
                 [&](const Json& record, bool ok) { ++calls, answered = record, success = ok; });
  first.download("nope", {}, [&](const Json&, bool) { ADD_FAILURE() << "an unknown id answers nothing"; });
  ASSERT_TRUE(nettest::stepUntil(fx->rt(), [&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(success);
  EXPECT_EQ(answered["downloaded"], true);
  EXPECT_FALSE(progress.empty());
  EXPECT_TRUE(printed("CURRENT PROGRESS "));

  // The next version of the game: C is no longer offered, D moved, A got a new name.
  bundled({{{"id", "A"}, {"name", "Animals and more"}, {"bundled", true}}});
  remote({{"google", {{{"id", "D"}, {"url", "https://new/D.zip"}}}}});
  auto& second = restart();

  // C is offered no more but stays because it was downloaded. D was not, so its record follows the
  // new offer and takes the new address.
  EXPECT_EQ(ids(), (std::vector<std::string>{"A", "C", "D"}));
  auto& list = second.getPackages();
  EXPECT_EQ(list[0]["name"], "Animals and more") << "the resource list wins over the saved record";
  EXPECT_EQ(list[1]["downloaded"], true);
  EXPECT_EQ(list[2]["url"], "https://new/D.zip");
  EXPECT_EQ(second.getPathToPackage("C"), std::make_pair(std::string("assets/packages/C"), Folder::Documents));
  second.setCurrentPackage("C");
  // The reward settings come from particlesConfig.json in the current package's folder, here the
  // one unpacked in the previous run.
  EXPECT_EQ(second.getCurrentRewardConfig(), (Json{{"rate", 7}}));
  second.setCurrentPackage("A");
  EXPECT_FALSE(second.getCurrentRewardConfig()) << "no such file in the resources";
}

TEST_F(PackageHandlerTest, ASinglePackageIsCurrentAndRecordsWithoutAUsableIdAreDropped) {
  // An id becomes part of a path, so one with a separator is dropped, as are a numeric id and an
  // entry that is no record at all. Only A is left, and a sole package is current without being
  // chosen.
  bundled({{{"id", "A"}, {"bundled", true}}, {{"id", "../../escape"}, {"bundled", true}}, "not a record"});
  remote({{"google", {{{"id", 5}}, {{"id", "sub/dir"}}}}});
  auto& packages = start();

  EXPECT_EQ(ids(), std::vector<std::string>{"A"});
  ASSERT_NE(packages.getCurrentPackage(), nullptr);
  EXPECT_EQ((*packages.getCurrentPackage())["id"], "A");
  EXPECT_TRUE(printed("ignoring a package record without a usable id"));
}

TEST_F(PackageHandlerTest, TheListIsSavedWholeOrNotAtAll) {
  bundled({{{"id", "A"}, {"bundled", true}}});
  remote(Json::object());
  auto& packages = start();
  fx->rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  std::string before = savedText();
  ASSERT_TRUE(platform::parseJson(before));
  EXPECT_EQ((*platform::parseJson(before))[0]["id"], "A");

  // The record is changed in place through the reference, so the next save has something new to
  // write.
  packages.getPackages()[0]["downloaded"] = true;
  platform::setInterruptWritesBeforeRename(true);
  fx->rt().dispatchSystem(platform::SystemEvent::ApplicationSuspend);
  platform::setInterruptWritesBeforeRename(false);
  // The old text must be unchanged to the byte, since the interrupted write never replaced the
  // file.
  EXPECT_EQ(savedText(), before) << "an interrupted save left a broken or partial file";
  EXPECT_TRUE(printed("REMOTE PACKAGE CONFIG COULD NOT BE SAVED"));

  // The failed save loses nothing: the change is still in memory and the next event writes it.
  fx->rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
  EXPECT_EQ((*platform::parseJson(savedText()))[0]["downloaded"], true);
}

TEST_F(PackageHandlerTest, WithoutTheResourceListTheSavedListIsKept) {
  bundled({{{"id", "A"}, {"bundled", true}}, {{"id", "C"}, {"downloaded", true}}});
  remote(Json::object());
  start();
  fx->rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
  std::string saved = savedText();

  // Without the bundled list the handler comes up empty. Saving that at exit would wipe the record
  // of what was downloaded, so the file must stay as it was.
  std::filesystem::remove(resources.path() + "/assets/packages/bundledPackagesConfig.json");
  restart();
  EXPECT_TRUE(ids().empty());
  fx->rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
  EXPECT_EQ(savedText(), saved);
}

TEST_F(PackageHandlerTest, ASavedListNestedTooDeepCountsAsBroken) {
  bundled({{{"id", "A"}, {"bundled", true}}});
  remote(Json::object());
  start();
  // The brackets balance, so the text is well-formed JSON, but 100000 levels could exhaust the
  // stack of a recursive reader. It has to be rejected as a whole, or X, marked as downloaded,
  // would appear beside A.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  testing_support::writeText(fx->rt().files().folderPath(Folder::ApplicationSupport) + "/packages.json",
                             R"([{"id": "X", "downloaded": true, "deep": )" + deep + "}]");
  restart();
  EXPECT_EQ(ids(), (std::vector<std::string>{"A"}));
}

}  // namespace
