/*
 * Drives the daily free picture through several runs over one data folder, moving the wall clock
 * between them. Each DailyWorld start first ends the run before it, which saves the state, then
 * restarts at the given time and waits for the work to settle, so a test reads a finished result.
 * The saved state and the stored pictures pass from run to run, and the server's request counts
 * carry on as well. OwnServer takes the place of the usual server where a test needs its own list
 * or pictures that must be refused.
 */
#include "tamsel/daily_level/DailyFreeLevel.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/pixels/bitmap.hpp"
#include "tamsel/ads/promo_world.hpp"

namespace {

using platform::Json;
using promo_testing::World;
using tamsel::daily_level::DailyFreeLevel;
namespace fs = std::filesystem;

constexpr const char* kPackage = "com.pellomar.scratch";
constexpr const char* kListPath = "/FreeLevel/com.pellomar.scratch/com.pellomar.scratch.json";
constexpr double kStart = 1750000000;  // a whole second of the wall clock
// Taken from the class itself, so the tests follow the real waiting time if it changes.
constexpr double kDay = DailyFreeLevel::kWaitSeconds;

// Runs over one data folder, each started at a wall-clock time of the test's choosing, with a
// daily picture made at the start of each.
struct DailyWorld {
  explicit DailyWorld(World::Options o = options()) : w(std::move(o)) {}
  static World::Options options() {
    World::Options o;
    o.epochStart = kStart;
    return o;
  }
  // The returned reference dies with the next startAt() or end(), so a test must not touch an
  // earlier level after starting another run.
  DailyFreeLevel& startAt(double epoch) {
    end();
    // The start time has to be in the options before restart(), and the level is made after it
    // because it is bound to the new run.
    w.opts.epochStart = epoch;
    w.restart();
    level = std::make_unique<DailyFreeLevel>(w.run(), kPackage);
    // An ASSERT would not compile here, since it returns nothing and this function returns a
    // reference; a run that fails to settle is therefore reported and the test goes on.
    EXPECT_TRUE(w.settle());
    return *level;
  }
  // Ends the run as the game does: the exit event saves the state.
  void end() {
    // Makes a second end() harmless, and lets the first startAt() call this before there is a
    // level.
    if (!level) return;
    // The event must go out while the level still exists, as it is the level's state that gets
    // written. Resetting first would leave nothing to save.
    w.rt().dispatchSystem(platform::SystemEvent::ApplicationExit);
    level.reset();
  }
  Json savedState() { return Json::parse(testing_support::readText(w.supportPath(DailyFreeLevel::kStateFile))); }
  std::vector<int> ids(const Json& state) {
    std::vector<int> out;
    // The id is dereferenced unchecked, so this is for states whose entries have a valid id that
    // fits an int.
    for (auto& e : state["images"]) out.push_back(static_cast<int>(*DailyFreeLevel::idOf(e)));
    return out;
  }
  // Sends no exit event, unlike end(), so a test that wants to read the saved state has to call
  // end() itself. The level goes before the world whose run it was given.
  ~DailyWorld() { level.reset(); }
  World w;
  std::unique_ptr<DailyFreeLevel> level;
};

// A small real picture at a path, its folders made.
void writePicture(const std::string& path) {
  // Names such as "sub/b.png" need their folder first. A failed ASSERT below leaves just this
  // helper, not the calling test.
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(platform::pixels::savePng(platform::pixels::Bitmap(4, 4, {200, 80, 20, 255}), path));
}

// A server of the test's own whose list for the package is `list`, with a picture for every
// file name given.
struct OwnServer {
  // The list and the pictures are written before the server starts. Pictures left out of
  // `pictures` but named in the list are simply absent from the server, which some tests use.
  OwnServer(const Json& list, const std::vector<std::string>& pictures) {
    nettest::writeFile(folder() + "com.pellomar.scratch.json", list.dump());
    for (const auto& name : pictures) writePicture(folder() + name);
    server = std::make_unique<nettest::MakerServer>(root.path());
  }
  std::string folder() const { return root.path() + "/FreeLevel/com.pellomar.scratch/"; }
  World::Options options() const {
    World::Options o = DailyWorld::options();
    // The world starts no server of its own; the setting below points the run at this one instead.
    o.withServer = false;
    o.settings = {{"makerServer", server->url("")}};
    return o;
  }
  // Members are destroyed in reverse order, so the server goes before the folder it serves from.
  testing_support::TempDir root;
  std::unique_ptr<nettest::MakerServer> server;
};

// Follows one picture from the fetched list to the given one: both its files must be stored before
// it is offered, and giving it moves it to the rewarded levels and records the time.
TEST(DailyFreeLevel, FirstRunKeepsTheListAndOffersTheFirstPictureOnceBothFilesAreThere) {
  DailyWorld dw;
  auto& level = dw.startAt(kStart);
  ASSERT_TRUE(level.state());
  EXPECT_EQ(dw.ids(*level.state()), (std::vector<int>{1, 2, 3}));
  for (auto& e : (*level.state())["images"]) EXPECT_EQ(e["rewarded"], Json(false));
  EXPECT_EQ((*level.state())["images"][0]["text"], "Whale") << "other fields pass into the state";
  EXPECT_TRUE(fs::exists(dw.w.supportPath("DailyFree/images/Whale.png")));
  EXPECT_TRUE(fs::exists(dw.w.supportPath("DailyFree/images/Whale_thumb.png")));
  // The second picture in the list is not fetched ahead of its turn; just the one on offer is
  // prepared.
  EXPECT_FALSE(fs::exists(dw.w.supportPath("DailyFree/images/Balloon.png")));
  EXPECT_TRUE(level.canShow());
  EXPECT_EQ(DailyFreeLevel::idOf(*level.imageData()), 1);
  EXPECT_EQ(*level.baseUrl(), dw.w.server->url("FreeLevel/com.pellomar.scratch/"));

  level.rewardDailyFreeLevel();
  // The reward time is kept in whole seconds, so the clock is rounded down before it is compared
  // with the saved value.
  const auto givenAt = static_cast<std::int64_t>(std::floor(dw.w.rt().epochSeconds()));
  EXPECT_FALSE(level.canShow());
  auto given = level.getRewardedFreeLevelsAndPath();
  ASSERT_TRUE(given);
  ASSERT_EQ(given->levels.size(), 1u);
  // The levels are keyed by picture id, not by position. The paths inside are relative to the
  // folder returned beside them.
  EXPECT_EQ(given->levels.at(1)["imagePath"], "DailyFree/images/Whale.png");
  EXPECT_EQ(given->levels.at(1)["image"], "DailyFree/images/Whale.png");
  EXPECT_EQ(given->levels.at(1)["thumbnailPath"], "DailyFree/images/Whale_thumb.png");
  EXPECT_EQ(given->folder, platform::Folder::ApplicationSupport);
  dw.end();
  EXPECT_EQ(dw.savedState()["lastRewardedFreebie"], Json(givenAt));
}

TEST(DailyFreeLevel, TheNextPictureWaitsADayAcrossRuns) {
  DailyWorld dw;
  dw.startAt(kStart).rewardDailyFreeLevel();
  const double givenAt = std::floor(dw.w.rt().epochSeconds());

  // 100 seconds short of the full wait, which leaves room for the time the run itself takes to
  // settle.
  auto& sameDay = dw.startAt(givenAt + kDay - 100);
  EXPECT_FALSE(sameDay.canShow());
  EXPECT_FALSE(sameDay.pendingEntry()) << "no picture is prepared within the day";
  EXPECT_EQ(dw.w.requestsFor("/FreeLevel/com.pellomar.scratch/Balloon.png"), 0);
  // The count spans both runs: one list request for each start.
  EXPECT_EQ(dw.w.requestsFor(kListPath), 2) << "the list is fetched all the same";

  // The wait ends at exactly givenAt + kDay, not after it, so a start at that second already
  // prepares the next picture.
  auto& nextDay = dw.startAt(givenAt + kDay);
  ASSERT_TRUE(nextDay.canShow());
  EXPECT_EQ(DailyFreeLevel::idOf(*nextDay.imageData()), 2);
  nextDay.rewardDailyFreeLevel();
  auto given = nextDay.getRewardedFreeLevelsAndPath();
  // The first picture, given two runs earlier, is still there, so rewards add up across restarts.
  ASSERT_EQ(given->levels.size(), 2u);
  EXPECT_EQ(given->levels.at(1)["text"], "Whale");
  EXPECT_EQ(given->levels.at(2)["text"], "Hot-air balloon");

  // A clock set back to before the last picture counts as the same day.
  auto& backwards = dw.startAt(kStart);
  EXPECT_FALSE(backwards.canShow());
}

TEST(DailyFreeLevel, FilesAlreadyThereAreUsedAndKnownPicturesAreNotAddedTwice) {
  DailyWorld dw;
  dw.startAt(kStart);  // not given: the same picture waits for the next run
  // Swaps the list for one whose ids are texts, to show that ids are compared by value and not by
  // their JSON type.
  dw.w.writeKnobs({{"serve", {{kListPath, "variants/freelevel-text-ids.json"}}}});
  auto& again = dw.startAt(kStart + 60);
  EXPECT_TRUE(again.canShow());
  // One request over two runs: the second start finds the file on disk and leaves the download
  // out.
  EXPECT_EQ(dw.w.requestsFor("/FreeLevel/com.pellomar.scratch/Whale.png"), 1);
  EXPECT_EQ(dw.ids(*again.state()), (std::vector<int>{1, 2, 3})) << "ids sent as texts are the same pictures";
  EXPECT_TRUE(dw.w.printed("Not downloading"));

  again.rewardDailyFreeLevel();
  dw.w.writeKnobs({{"serve", {{kListPath, "variants/freelevel-grown.json"}}}});
  // Counted from the present moment, which is no earlier than the reward, so the wait is certainly
  // over at this start.
  auto& grown = dw.startAt(std::floor(dw.w.rt().epochSeconds()) + kDay);
  EXPECT_EQ(dw.ids(*grown.state()), (std::vector<int>{1, 2, 3, 4})) << "the new picture goes to the end";
  EXPECT_EQ(DailyFreeLevel::idOf(*grown.imageData()), 2) << "the older pictures come first";
}

// Here the level lives on after the reward, with no restart in between, so this tests what it
// holds in memory rather than what it reads back.
TEST(DailyFreeLevel, APictureGivenIsNotOfferedAgainInTheSameRun) {
  DailyWorld dw;
  auto& level = dw.startAt(kStart);
  ASSERT_TRUE(level.canShow());
  level.rewardDailyFreeLevel();
  level.rewardDailyFreeLevel();  // nothing is ready any more: nothing changes
  EXPECT_FALSE(level.imageData());
  EXPECT_EQ(level.getRewardedFreeLevelsAndPath()->levels.size(), 1u);
  // A day later in the same run the wait is over, but the given picture is not offered again.
  dw.w.rt().advance(kDay * 1000);
  EXPECT_FALSE(level.hasRewardedFreebieToday());
  EXPECT_FALSE(level.canShow());
}

TEST(DailyFreeLevel, FailuresOfferNothingAndLoseNothing) {
  struct Case {
    const char* what;
    Json knobs;
  };
  // The first two cases stop the list itself. In the third the list arrives, but Balloon is next
  // after Whale and one of its two files fails, which is enough to withhold the offer.
  const std::vector<Case> cases = {
      {"no list for the package", {{"status", {{kListPath, 404}}}}},
      {"no network", {{"status", {{kListPath, 500}}}}},
      {"a thumbnail missing", {{"status", {{"/FreeLevel/com.pellomar.scratch/Balloon_thumb.png", 404}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DailyWorld dw;
    dw.startAt(kStart).rewardDailyFreeLevel();
    const double givenAt = std::floor(dw.w.rt().epochSeconds());
    dw.end();
    // Taken after a proper end, so the comparison is between two saved files: a failed run must
    // write back the same pictures and the same reward time.
    Json before = dw.savedState();
    dw.w.writeKnobs(c.knobs);
    auto& level = dw.startAt(givenAt + kDay);
    EXPECT_FALSE(level.canShow());
    dw.end();
    Json after = dw.savedState();
    EXPECT_EQ(after["images"], before["images"]);
    EXPECT_EQ(after["lastRewardedFreebie"], before["lastRewardedFreebie"]);
  }
}

TEST(DailyFreeLevel, WithoutAPackageNameOrAServerNothingHappens) {
  DailyWorld dw;
  dw.startAt(kStart);
  // A second level on a run that already has a working one. With an empty name it has no state at
  // all, which differs from the offline case below, where a state exists with an empty list.
  DailyFreeLevel empty(dw.w.run(), "");
  EXPECT_FALSE(empty.state());
  EXPECT_FALSE(empty.canShow());
  EXPECT_FALSE(empty.getRewardedFreeLevelsAndPath());
  EXPECT_TRUE(dw.w.printed("Can not initialize DailyFreeLevel. Empty PackageName"));

  World::Options o = DailyWorld::options();
  o.withServer = false;
  DailyWorld offline(o);
  auto& level = offline.startAt(kStart);
  EXPECT_FALSE(level.canShow());
  ASSERT_TRUE(level.state());
  EXPECT_TRUE((*level.state())["images"].empty());
}

// The names come from a server, so they are checked before they become paths. A name with a
// subfolder is refused too, even though it would stay inside the image folder.
TEST(DailyFreeLevel, RemoteFileNamesStayInsideTheImageFolder) {
  // A server of our own whose list names files outside the folder.
  OwnServer own(Json::array({{{"id", 1}, {"image", "../../../bait.png"}, {"thumbnail", "a_thumb.png"}},
                             {{"id", 2}, {"image", "sub/b.png"}, {"thumbnail", "b_thumb.png"}},
                             {{"id", 3}, {"image", "c.png"}, {"thumbnail", "c_thumb.png"}}}),
                {"a_thumb.png", "b_thumb.png", "c.png", "c_thumb.png", "sub/b.png"});
  // Dots in an address stop at the server's root, so the first entry's name would lead to this
  // file. The second entry's picture is served as well, so both are passed over for their names
  // and not because a file is absent.
  writePicture(own.root.path() + "/bait.png");
  DailyWorld dw(own.options());
  auto& level = dw.startAt(kStart);
  ASSERT_TRUE(level.canShow());
  EXPECT_EQ(DailyFreeLevel::idOf(*level.imageData()), 3) << "entries with unsafe names are skipped";
  // Three steps up from DailyFree/images lands above the support folder, so the search covers the
  // whole data folder.
  for (auto& e : fs::recursive_directory_iterator(dw.w.data.path()))
    EXPECT_EQ(e.path().filename().string().find("bait"), std::string::npos) << e.path();
  EXPECT_FALSE(fs::exists(dw.w.supportPath("DailyFree/images/sub")));
}

TEST(DailyFreeLevel, IdsOutsideTheRangeOfWholeNumbersAreSkipped) {
  auto entry = [](Json id, const std::string& name) {
    return Json{{"id", id}, {"image", name + ".png"}, {"thumbnail", name + "_thumb.png"}};
  };
  // A signed 64-bit number ends near 9.22e18, so 9.3e18 is just past it, and the twenty-digit text
  // is too large as well. Both files of "a" are served, so its id alone keeps it from being
  // offered first.
  OwnServer own(Json::array({entry(1e300, "a"), entry(-1e300, "b"), entry(9.3e18, "c"),
                             entry("99999999999999999999", "d"), entry(4, "e")}),
                {"a.png", "a_thumb.png", "e.png", "e_thumb.png"});
  DailyWorld dw(own.options());
  auto& level = dw.startAt(kStart);
  EXPECT_EQ(dw.ids(*level.state()), (std::vector<int>{4}));
  ASSERT_TRUE(level.canShow());
  EXPECT_EQ(DailyFreeLevel::idOf(*level.imageData()), 4);
}

TEST(DailyFreeLevel, ASavedStateWithoutItsListAndNoListFetchedOffersNothing) {
  World::Options o = DailyWorld::options();
  o.withServer = false;
  // One state lacks the list, the other has a number in its place. With no server, nothing fetched
  // can cover for either.
  for (const char* saved : {"{}", R"({"images": 5, "lastRewardedFreebie": 1})"}) {
    SCOPED_TRACE(saved);
    DailyWorld dw(o);
    // Must be written before startAt(), which is when the state is read. No level exists yet, so
    // the end() inside startAt() does not overwrite it.
    testing_support::writeText(dw.w.dataPath("ApplicationSupport/") + DailyFreeLevel::kStateFile, saved);
    auto& level = dw.startAt(kStart);
    EXPECT_FALSE(level.canShow());
    auto given = level.getRewardedFreeLevelsAndPath();
    ASSERT_TRUE(given);
    EXPECT_TRUE(given->levels.empty());
    level.rewardDailyFreeLevel();
    dw.end();
    // Saving turns both broken forms into an empty list, so the next run starts from a well-formed
    // state.
    EXPECT_EQ(dw.savedState()["images"], Json::array());
  }
}

TEST(DailyFreeLevel, APictureThatIsNoPictureOrTooLargeIsNotStoredOrOffered) {
  // The file itself is small enough to keep as a fixture; it is the size it declares that is too
  // large.
  const std::string large = std::string(PELLOMAR_TEST_DIR) + "/fixtures/images/declares-20000x20000.png";
  for (bool tooLarge : {true, false}) {
    SCOPED_TRACE(tooLarge ? "too large" : "no picture");
    OwnServer own(Json::array({{{"id", 1}, {"image", "p.png"}, {"thumbnail", "p_thumb.png"}}}), {"p_thumb.png"});
    if (tooLarge) fs::copy_file(large, own.folder() + "p.png");
    else nettest::writeFile(own.folder() + "p.png", "<html>not a picture</html>");
    DailyWorld dw(own.options());
    auto& level = dw.startAt(kStart);
    EXPECT_FALSE(level.canShow());
    EXPECT_FALSE(fs::exists(dw.w.supportPath("DailyFree/images/p.png")));
    // Each file is judged on its own: the good thumbnail stays on disk although its picture was
    // refused, and the entry is still not offered.
    EXPECT_TRUE(fs::exists(dw.w.supportPath("DailyFree/images/p_thumb.png")));
  }
}

}  // namespace
