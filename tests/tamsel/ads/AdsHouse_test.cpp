/*
 * Tests the house ads: a catalogue of the maker's own apps fetched from a local test server,
 * cached on disk and offered as a list for the bar or one ad for the tile. The usual course is
 * start, settle until downloads finish, then restart, because ads come from the catalogue and
 * images that were already cached when the run set itself up. Server behaviour is altered through
 * knobs, which must be written before the start they should affect. The place in the rotation is
 * kept in the state between starts, and tests change cached files directly to provoke recovery.
 */
#include "tamsel/ads/AdsHouse.hpp"

#include <gtest/gtest.h>

#include "platform/pixels/image_header.hpp"
#include "promo_world.hpp"
#include "support/fixture_files.hpp"

namespace {

using platform::Json;
using promo_testing::packages;
using promo_testing::World;
namespace fs = std::filesystem;

// The order the bar shows when the rotation stands at its first place. Other tests name single
// entries of it as the expected next app.
const std::vector<std::string> kByRanking = {"com.pellomar.puzzles", "com.pellomar.paint", "com.pellomar.memo",
                                             "com.pellomar.band", "com.pellomar.zoo"};

// Gives paths relative to the folder, files only; empty directories do not appear in the result.
std::vector<std::string> filesUnder(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
  return out;
}

TEST(AdsHouse, FirstStartCachesTheCatalogueAndShowsNothingUntilTheNextStart) {
  World w;
  w.start();
  // Asked before settling, when neither the catalogue nor an image can have arrived.
  EXPECT_TRUE(w.allAds().empty()) << "no cache yet";
  ASSERT_TRUE(w.settle());
  EXPECT_TRUE(w.printed("House ad configuration successfully loaded from remote host"));
  // Read through the game's own file layer, so this also proves that the stored catalogue parses.
  auto cached = w.rt().files().loadTable("house.json", platform::Folder::ApplicationSupport);
  ASSERT_TRUE(cached);
  EXPECT_EQ((*cached)["apps"].size(), 5u);
  for (const char* image : {"puzzles_1x1.png", "paint_1x1.png", "memo_1x1.png", "band_1x1.png", "zoo_1x1.png"})
    EXPECT_TRUE(fs::exists(w.supportPath(std::string("creatives/1x1/") + image))) << image;
  EXPECT_TRUE(fs::exists(w.supportPath("creatives/graphics/install_market.png")));
  EXPECT_TRUE(fs::is_directory(w.supportPath("creatives/2x1")));
  // The images came in after the set-up looked for them: nothing can be shown in this run.
  EXPECT_TRUE(w.allAds().empty());
  EXPECT_TRUE(w.oneAd().empty());
  auto requests = w.server->records("requests.jsonl");
  ASSERT_FALSE(requests.empty());
  // The catalogue must be the very first request, since the image names are only known from it.
  EXPECT_EQ(requests[0]["path"], "/house.php");
  EXPECT_EQ(requests[0]["query"], "m=google&p=1&pn=com.pellomar.scratch&l=sv&c=1") << "the simulator speaks Swedish";

  w.restart();
  // From the cache at once: the bar's list in ranking order, the tile's one ad the focused app.
  EXPECT_EQ(packages(w.allAds()), kByRanking);
  tamsel::ads::NativeAdRecord ad = w.oneAd();
  EXPECT_EQ(ad.package, "com.pellomar.band");
  EXPECT_EQ(ad.isFocused, true);
  EXPECT_EQ(ad.direct_link, Json(false));
  EXPECT_EQ(ad.image, "creatives/1x1/band_1x1.png");
  EXPECT_EQ(ad.button, "creatives/graphics/install_market.png");
  EXPECT_EQ(ad.title, "Pellomar Band");
  EXPECT_EQ(ad.creative, "1x1");
  EXPECT_EQ(ad.experiment, std::optional<std::string>("B"));
  // The referrer is itself a query string and is percent-encoded inside the link: %3D stands for
  // an equals sign and %26 for an ampersand. The campaign joins the creative 1x1, the experiment B
  // and a mark for the focused app.
  EXPECT_EQ(ad.link, "market://details?id=com.pellomar.band&referrer=utm_source%3Dpellomar_scratch%26utm_campaign%3D1x1_B_FOCUSED");
  EXPECT_EQ(ad.baseDir, platform::Folder::ApplicationSupport);
  EXPECT_TRUE(fs::exists(w.supportPath(ad.image)));
}

TEST(AdsHouse, RotationMovesOnePlacePerStartAndSkipsWhatCannotBeShown) {
  World w;
  // The focused app's image is not on the server, so the one-ad request falls back to the rotation.
  w.writeKnobs({{"serve", {{"/house.php", "variants/focused-image-missing.json"}}}});
  w.start();
  ASSERT_TRUE(w.settle());
  // Band is missing because its image never arrives. After zoo, the last app that can be shown,
  // the fifth start wraps round to puzzles.
  const std::vector<std::string> expected = {"com.pellomar.puzzles", "com.pellomar.paint", "com.pellomar.memo",
                                             "com.pellomar.zoo", "com.pellomar.puzzles"};
  for (const auto& package : expected) {
    w.restart();
    auto first = w.oneAd();
    EXPECT_EQ(first.package, package);
    EXPECT_EQ(first.isFocused, false);
    // Settling lets the fresh catalogue arrive in mid-run. The checks after it show that this does
    // not advance the rotation a second time.
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.oneAd().package, package) << "the same app for the whole run";
    EXPECT_EQ(packages(w.allAds()).front(), package) << "the bar starts with the run's app";
  }
}

TEST(AdsHouse, AnInstalledFocusedAppIsNotOffered) {
  World::Options o;
  // The focused app counts as installed on this device, so the tile falls back to the first app in
  // the rotation.
  o.settings = {{"installedApps", {"com.pellomar.band"}}};
  World w(o);
  w.start();
  ASSERT_TRUE(w.settle());
  w.restart();
  auto ad = w.oneAd();
  EXPECT_EQ(ad.package, "com.pellomar.puzzles");
  EXPECT_EQ(ad.isFocused, false);
  auto list = packages(w.allAds());
  EXPECT_EQ(std::count(list.begin(), list.end(), "com.pellomar.band"), 0);
  // Five apps in the catalogue less the installed one.
  EXPECT_EQ(list.size(), 4u);
}

TEST(AdsHouse, ABadReplyKeepsTheCacheAndTheRotationMemory) {
  struct Case {
    const char* what;
    Json knobs;
  };
  // Each row spoils the catalogue reply in one way: a failed status, content that does not parse,
  // a wrong shape, or too much data. The padding of 3 << 20 is 3,145,728 bytes, or 3 MiB.
  const std::vector<Case> cases = {
      {"status 500", {{"status", {{"/house.php", 500}}}}},
      {"raw bytes", {{"garbage", {"/house.php"}}}},
      {"half a catalogue", {{"serve", {{"/house.php", "variants/truncated.json"}}}}},
      {"an HTML page", {{"serve", {{"/house.php", "variants/html-error.json"}}}}},
      {"a JSON list", {{"serve", {{"/house.php", "variants/not-object.json"}}}}},
      {"no general", {{"serve", {{"/house.php", "variants/no-general.json"}}}}},
      {"no apps", {{"serve", {{"/house.php", "variants/no-apps.json"}}}}},
      {"an app without creatives", {{"serve", {{"/house.php", "variants/no-creatives.json"}}}}},
      {"nested too deep", {{"serve", {{"/house.php", "variants/deep.json"}}}}},
      {"over its byte limit", {{"pad", {{"/house.php", 3 << 20}}}}},
      {"an endless reply", {{"endless", {"/house.php"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.start();
    ASSERT_TRUE(w.settle());
    w.restart();
    // A good second start comes first, so that there is both a cache and a rotation memory to
    // lose. The file is read only after settling, when the repeated fetch is done with it.
    ASSERT_EQ(w.oneAd().package, "com.pellomar.band");
    ASSERT_TRUE(w.settle());
    std::string before = testing_support::readText(w.supportPath("house.json"));

    w.writeKnobs(c.knobs);
    w.restart();
    ASSERT_TRUE(w.settle());
    // Compared byte for byte: a bad reply may not even rewrite the cache with equivalent content.
    EXPECT_EQ(testing_support::readText(w.supportPath("house.json")), before);
    EXPECT_TRUE(w.printed("House ad configuration successfully loaded from cache"));
    EXPECT_EQ(w.state().get("nativeAdShown"), Json("com.pellomar.band"));
    EXPECT_EQ(packages(w.allAds()).size(), 5u);
    // The download must not leave its partial or rejected file in the temporary folder.
    EXPECT_FALSE(fs::exists(w.rt().files().folderPath(platform::Folder::Temporary) + "/house.json"));
  }
}

TEST(AdsHouse, ACachedCatalogueNestedTooDeepOrOverItsLimitIsNotUsed) {
  const std::string deep = testing_support::readText(promo_testing::fixturesRoot() + "/variants/deep.json");
  // The second text is a valid catalogue followed by 3 MiB of spaces. It would still parse, so
  // only its size can be the reason for refusing it.
  for (const std::string& cached : {deep, testing_support::readText(promo_testing::fixturesRoot() + "/house.json") +
                                              std::string(3 << 20, ' ')}) {
    World w;
    w.start();
    ASSERT_TRUE(w.settle());
    testing_support::writeText(w.supportPath("house.json"), cached);
    // The server now fails, so no fresh catalogue can step in and hide what happened to the cached
    // one.
    w.writeKnobs({{"status", {{"/house.php", 500}}}});
    w.restart();
    EXPECT_TRUE(w.allAds().empty());
    EXPECT_FALSE(w.house().isReady());
  }
}

TEST(AdsHouse, APictureThatCannotBeShownIsNeitherKeptNorStored) {
  World w;
  w.start();
  ASSERT_TRUE(w.settle());
  // A cached picture too large to decode is dropped at the next start and fetched again.
  const std::string puzzles = w.supportPath("creatives/1x1/puzzles_1x1.png");
  fs::copy_file(std::string(PELLOMAR_TEST_DIR) + "/fixtures/images/declares-20000x20000.png", puzzles,
                fs::copy_options::overwrite_existing);
  // A reply that is no picture is not stored.
  fs::remove(w.supportPath("creatives/1x1/memo_1x1.png"));
  w.writeKnobs({{"garbage", {"/creatives/memo_1x1.png"}}});
  w.restart();
  ASSERT_TRUE(w.settle());
  // An empty problem text means the picture passes the check, so the oversized file was replaced
  // by a proper one.
  EXPECT_EQ(platform::pixels::imageFileProblem(puzzles), "");
  // One request from the first start and one after the oversized copy was dropped.
  EXPECT_EQ(w.requestsFor("/creatives/puzzles_1x1.png"), 2);
  EXPECT_FALSE(fs::exists(w.supportPath("creatives/1x1/memo_1x1.png")));
  w.restart();
  auto shown = packages(w.allAds());
  // Memo drops out for want of an image, and the other four are unaffected.
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "com.pellomar.memo"), 0);
}

TEST(AdsHouse, RemoteNamesNeverLeaveTheirFolders) {
  World w;
  // Written before the first start, so these names are the first the run ever sees and no earlier
  // cache is involved.
  w.writeKnobs({{"serve", {{"/house.php", "variants/unsafe-names.json"}}}});
  w.start();
  ASSERT_TRUE(w.settle());
  // Looks through the world's whole data folder, not only the support folder, so a file written
  // outside its place is found as well.
  for (const auto& f : filesUnder(w.data.path())) EXPECT_EQ(f.find("bait"), std::string::npos) << f;
  for (const auto& f : filesUnder(w.rt().files().folderPath(platform::Folder::ApplicationSupport)))
    EXPECT_TRUE(f == "house.json" || f.rfind("creatives/", 0) == 0) << f;
  // The names must not reach the server as a climbing path either, so the requests are checked and
  // not only the files.
  for (auto& r : w.server->records("requests.jsonl"))
    EXPECT_EQ(r["path"].get<std::string>().find(".."), std::string::npos) << r["path"];
  EXPECT_FALSE(fs::exists(w.supportPath("creatives/outside")));
  EXPECT_TRUE(w.printed("skipped: app com.pellomar.paint"));

  w.restart();
  // Paint's only square creative was unsafe; the others are shown as usual.
  EXPECT_EQ(packages(w.allAds()), (std::vector<std::string>{"com.pellomar.puzzles", "com.pellomar.memo",
                                                            "com.pellomar.band", "com.pellomar.zoo"}));
}

TEST(AdsHouse, ANewerCatalogueClearsTheRotationMemory) {
  World w;
  w.start();
  ASSERT_TRUE(w.settle());
  w.restart();
  // Each start moves the front on by one place: puzzles here, paint after the next restart, memo
  // after the one following.
  EXPECT_EQ(packages(w.allAds()).front(), "com.pellomar.puzzles");
  ASSERT_TRUE(w.settle());

  w.restart();  // the same catalogue: the memory stays
  EXPECT_EQ(packages(w.allAds()).front(), "com.pellomar.paint");
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(packages(w.allAds()).front(), "com.pellomar.paint");

  w.writeKnobs({{"serve", {{"/house.php", "variants/changed.json"}}}});
  // This start still works from the old cached catalogue, so the rotation moves on to memo. Only
  // when the changed one arrives during settling is the memory cleared.
  w.restart();
  EXPECT_EQ(packages(w.allAds()).front(), "com.pellomar.memo") << "the cache is not newer than itself";
  ASSERT_TRUE(w.settle());
  // Both the memory kept between starts and the one for the current run must go; with either left,
  // the bar would not return to the top within this run.
  EXPECT_TRUE(w.state().get("nativeAdShown").is_null());
  EXPECT_TRUE(w.state().get("nativeAdShownThisSession").is_null());
  EXPECT_EQ(packages(w.allAds()).front(), "com.pellomar.puzzles") << "a newer catalogue starts at the top";
}

TEST(AdsHouse, AnImageStillComingInIsNotFetchedASecondTime) {
  World w;
  w.start();
  ASSERT_TRUE(w.settle());
  // With the file still on disk no download would start, and there would be nothing to overlap.
  fs::remove(w.supportPath("creatives/1x1/puzzles_1x1.png"));
  // The cached catalogue's set-up starts the download; the fresh one's set-up finds it under way.
  w.writeKnobs({{"delay", {{"/creatives/puzzles_1x1.png", 1.0}}}});
  w.restart();
  ASSERT_TRUE(w.settle());
  // One request in the first start and one in this run. A second set-up that ignored the running
  // download would make it three.
  EXPECT_EQ(w.requestsFor("/creatives/puzzles_1x1.png"), 2) << "once per run";
  EXPECT_TRUE(fs::exists(w.supportPath("creatives/1x1/puzzles_1x1.png")));
}

TEST(AdsHouse, WithoutTheMakersServerNothingIsAskedAndNothingShown) {
  World::Options o;
  // Without a server address the house ads never become ready, and asking for them gives empty
  // results, not an error.
  o.withServer = false;
  World w(o);
  w.start();
  EXPECT_TRUE(w.printed("No maker's server set"));
  EXPECT_TRUE(w.allAds().empty());
  EXPECT_TRUE(w.oneAd().empty());
  EXPECT_FALSE(w.house().isReady());
}

}  // namespace
