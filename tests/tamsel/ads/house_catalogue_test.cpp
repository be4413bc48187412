/*
 * Checks how a house ad catalogue goes from JSON to a chosen app and its store link.
 * catalogueProblem() judges the document as a whole, parseCatalogue() turns it into apps, sizes
 * and graphics and notes the entries it drops, rankingTable() orders the apps, rotationPick()
 * chooses an index in such an order, and buildStoreUrl() forms the link. The tests that need a
 * document start from a fresh copy of one valid catalogue and change only what they are about.
 */
#include "tamsel/ads/house_catalogue.hpp"

#include <gtest/gtest.h>

namespace tamsel::ads {
namespace {

// The AppleID follows from the ranking, so a, b and c get 1010, 1005 and 1001; the apple links
// expected in StoreLinks rely on this.
Json app(const std::string& package, double ranking, const std::string& image, bool focused = false) {
  return Json{{"Package", package},
              {"AppleID", 1000 + static_cast<int>(ranking)},
              {"Ranking", ranking},
              {"isFocused", focused},
              {"creatives", {{"1x1", {{"ImageName", image}, {"CreativeTitle", "T"}, {"CreativeText", "X"}}}}}};
}

Json catalogue() {
  return Json{{"general", {{"creatives_path", "http://h/c/"}, {"graphics_path", "http://h/g/"}, {"Changed", 3}}},
              {"apps", {{"a", app("a", 10, "a.png")}, {"b", app("b", 5, "b.png")}, {"c", app("c", 1, "c.png")}}},
              {"graphics", {{"install_market", "install.png"}}},
              {"links", {{"base", "market://details?id="}}}};
}

TEST(HouseCatalogue, WholeCatalogueChecks) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
  };
  const std::vector<Case> bad = {
      {"not an object", [](Json& d) { d = Json::array({1, 2}); }},
      {"no general", [](Json& d) { d.erase("general"); }},
      {"general a text", [](Json& d) { d["general"] = "x"; }},
      {"no creatives_path", [](Json& d) { d["general"].erase("creatives_path"); }},
      {"graphics_path a number", [](Json& d) { d["general"]["graphics_path"] = 3; }},
      {"no apps", [](Json& d) { d.erase("apps"); }},
      {"apps a list", [](Json& d) { d["apps"] = Json::array(); }},
      {"an app without creatives", [](Json& d) { d["apps"]["b"].erase("creatives"); }},
      {"an app that is a text", [](Json& d) { d["apps"]["b"] = "b"; }},
      {"no graphics", [](Json& d) { d.erase("graphics"); }},
      {"no links", [](Json& d) { d.erase("links"); }},
      {"links without base", [](Json& d) { d["links"] = Json::object(); }},
  };
  // The unspoiled document has to pass first, or the cases below could report a problem that their
  // own change did not cause.
  EXPECT_FALSE(catalogueProblem(catalogue()));
  for (const auto& c : bad) {
    Json doc = catalogue();
    c.spoil(doc);
    EXPECT_TRUE(catalogueProblem(doc)) << c.what;
  }
}

TEST(HouseCatalogue, AppsAndNamesThatLackWhatTheyNeedAreSkipped) {
  Json doc = catalogue();
  doc["apps"]["a"].erase("Ranking");
  // An image name that climbs out of its folder drops the creative, and b, left with none, is
  // dropped as well: two entries in skipped.
  doc["apps"]["b"]["creatives"]["1x1"]["ImageName"] = "../../state.json";
  // The image name is a good one here and under the size "graphics" below, so the size name alone
  // is what drops these two creatives.
  doc["apps"]["c"]["creatives"]["../up"] = {{"ImageName", "c.png"}};
  doc["apps"]["c"]["creatives"]["2x1"] = {{"ImageName", "sub/c.png"}};
  doc["apps"]["c"]["creatives"]["graphics"] = {{"ImageName", "c.png"}};
  // An empty Experiment is kept as present but empty, and a missing title and text do not drop the
  // creative.
  doc["apps"]["c"]["creatives"]["3x1"] = {{"ImageName", "c3.png"}, {"Experiment", ""}};
  doc["apps"]["d"] = {{"Ranking", 2}, {"creatives", {{"2x1", {{"ImageName", "d.png"}}}}}};
  doc["graphics"]["evil"] = "../evil.png";
  std::vector<std::string> skipped;
  HouseCatalogue cat = parseCatalogue(doc, skipped);

  ASSERT_EQ(cat.apps.size(), 1u);
  const HouseApp& c = cat.apps[0];
  EXPECT_EQ(c.key, "c");
  EXPECT_EQ(c.creatives.size(), 2u);  // 1x1 and 3x1
  ASSERT_TRUE(c.creatives.at("3x1").experiment);
  EXPECT_EQ(*c.creatives.at("3x1").experiment, "");
  EXPECT_EQ(cat.sizes, (std::set<std::string>{"1x1", "3x1"}));
  EXPECT_EQ(cat.graphics, (std::map<std::string, std::string>{{"install_market", "install.png"}}));
  EXPECT_EQ(skipped.size(), 8u);  // a; b's creative and b; c's three creatives; d; the graphic
  EXPECT_EQ(cat.changed, 3.0);
}

TEST(HouseCatalogue, PackageDefaultsToTheKey) {
  Json doc = catalogue();
  doc["apps"]["a"].erase("Package");
  std::vector<std::string> skipped;
  EXPECT_EQ(parseCatalogue(doc, skipped).find("a")->package, "a");
}

TEST(HouseCatalogue, RankingTableIsHighestFirstAndStable) {
  Json doc = catalogue();
  // Ties c with a at 10: a must stay ahead because it comes first in the catalogue, and b with 5
  // falls to last.
  doc["apps"]["c"]["Ranking"] = 10;
  std::vector<std::string> skipped;
  auto table = rankingTable(parseCatalogue(doc, skipped));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].package, "a");
  EXPECT_EQ(table[1].package, "c");
  EXPECT_EQ(table[2].package, "b");
}

TEST(HouseCatalogue, RotationStartsWhereTheMemorySays) {
  const std::vector<RankItem> abc = {{"a", 10}, {"b", 5}, {"c", 1}};
  auto all = [](const std::string&) { return true; };
  using O = std::optional<std::string>;
  struct Case {
    const char* what;
    O session, before;
    std::function<bool(const std::string&)> canShow;
    std::optional<std::size_t> expected;
  };
  // The search starts at this run's app if there is one, else one past the last run's app, and
  // goes round the list once. In "wraps while skipping" the last app b is at 1, so c at 2 and a at
  // 0 are refused before b at 1 is taken. An app that left the list gives the same result as one
  // at position 0: index 0 for the run's own app, 0 + 1 = 1 for the last run's.
  const std::vector<Case> cases = {
      {"no memory: the top", {}, {}, all, 0},
      {"the run's app again", O("b"), O("b"), all, 1},
      {"the run's app beats the last run's", O("a"), O("b"), all, 0},
      {"one past the last run's app", {}, O("a"), all, 1},
      {"wraps past the end", {}, O("c"), all, 0},
      {"last run's app left the list: the second", {}, O("gone"), all, 1},
      {"run's app left the list: the top", O("gone"), {}, all, 0},
      {"skips what cannot be shown", {}, O("a"), [](const std::string& p) { return p != "b"; }, 2},
      {"wraps while skipping", {}, O("b"), [](const std::string& p) { return p == "b"; }, 1},
      {"nothing showable", {}, {}, [](const std::string&) { return false; }, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rotationPick(abc, c.session, c.before, c.canShow), c.expected) << c.what;

  EXPECT_EQ(rotationPick({}, {}, {}, all), std::nullopt);
  EXPECT_EQ(rotationPick({{"x", 1}}, {}, O("x"), all), 0u) << "one app: always it";
}

TEST(HouseCatalogue, StoreLinks) {
  Json doc = catalogue();
  doc["apps"]["a"]["isFocused"] = true;
  doc["apps"]["a"]["creatives"]["1x1"]["Experiment"] = "B";
  doc["apps"]["b"]["creatives"]["1x1"]["Experiment"] = "";
  std::vector<std::string> skipped;
  HouseCatalogue plain = parseCatalogue(doc, skipped);
  // Added after plain was parsed, so the two catalogues differ in the suffix alone.
  doc["links"]["suffix"] = "&referrer=xp_";
  HouseCatalogue suffixed = parseCatalogue(doc, skipped);
  const HouseApp& a = *plain.find("a");
  const HouseApp& b = *plain.find("b");
  struct Case {
    const HouseCatalogue* cat;
    const HouseApp* app;
    const char* platform;
    const char* link;
  };
  // Only google links carry the size and tags after the suffix: a gives 1x1, then _B for its
  // experiment, then _FOCUSED, while b's empty experiment adds nothing. Without a suffix the tags
  // are left out too. The apple link uses the AppleID and takes the suffix bare, and the amazon
  // link is built without it.
  const std::vector<Case> cases = {
      {&plain, &a, "google", "market://details?id=a"},
      {&suffixed, &a, "google", "market://details?id=a&referrer=xp_1x1_B_FOCUSED"},
      {&suffixed, &b, "google", "market://details?id=b&referrer=xp_1x1"},
      {&suffixed, &a, "apple", "market://details?id=1010&referrer=xp_"},
      {&plain, &b, "apple", "market://details?id=1005"},
      {&suffixed, &a, "amazon", "market://details?id=a"},
  };
  for (const auto& c : cases) EXPECT_EQ(buildStoreUrl(*c.cat, *c.app, "1x1", c.platform), c.link) << c.link;
}

}  // namespace
}  // namespace tamsel::ads
