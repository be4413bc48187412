#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "scenario.hpp"
#include "tamsel/net_support.hpp"
#include "tamsel/ui/helper.hpp"

using namespace scenario;

namespace {

// The game's resources with a configuration in which a second mode, one without a scene yet,
// is active beside the scratch game (and the memory game is off).
std::string resourcesWithJigsaw(const std::string& dir) {
  return resourcesWithApp(dir, [](platform::Json& config) {
    scratchOnly(config);
    config["engines"].push_back({{"engineType", "jigsaw"}, {"active", true}});
  });
}

void defineJigsawIcon(platform::Run& run) {
  run.use<tamsel::ui::EngineModules>().define("jigsaw", [] {
    auto icon = platform::newGroup();
    platform::newRect(icon.get(), 0, 0, 90, 60)->setFillColor(0.9f, 0.5f, 0.1f);
    return icon;
  });
}

}  // namespace

TEST(UnhandledError, AModeWithoutASceneShowsTheApologyAndPostsTheReport) {
  nettest::TempDir root, resources;
  nettest::MakerServer server(root.path());
  testing_support::RunOptions o;
  o.environment = "device";  // not a debug device: the alert apologises
  o.resourceDir = resourcesWithJigsaw(resources.path());
  o.settings = {{"makerServer", server.url("")}};
  Scenario s(o);
  Script probe;
  probe.dump(6000, "menu.json").quit(6100);
  s.play(probe.text, defineJigsawIcon);
  auto menu = s.dump("menu.json");
  auto* tile = find(menu, "engine_jigsaw");
  ASSERT_TRUE(tile);
  ASSERT_TRUE(find(menu, "engine_scratch"));
  EXPECT_FALSE(find(menu, "playButton"));
  // Two modes: the row, shrunk to the screen's width less 20, centred in the band between the
  // top buttons and the (empty) promotion bar 5 above the bottom edge.
  auto* row = find(menu, "engineSelector");
  ASSERT_TRUE(row);
  const float h = 570, buttons = h / 7, topBottom = 5 + buttons / 2 + (buttons + 5) / 2;
  EXPECT_NEAR(centre(*row).second, (topBottom + h - 5) / 2, 1);
  EXPECT_NEAR((*row)["bounds"][2].get<float>() - (*row)["bounds"][0].get<float>(), 320.62f - 20, 1);
  auto [x, y] = centre(*tile);

  Script script;
  script.tap(6000, x, y).dump(6300, "after.json").quit(6400);
  s.play(script.text, defineJigsawIcon);
  auto alerts = s.events("alert");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]["title"], "Error");
  std::string text = alerts[0]["text"];
  EXPECT_EQ(text.rfind("Sorry about this, you have found an error.", 0), 0u) << text;
  EXPECT_NE(text.find("\n\nJigsaw engine scene not yet created"), std::string::npos) << text;
  // The menu stays; the route was stored before the mode failed.
  EXPECT_EQ(s.scenes().back().first, "scenes.menu");
  EXPECT_EQ(s.rt().scenes().getVariable("previousScene"), "scenes.menu");
  EXPECT_TRUE(find(s.dump("after.json"), "engine_jigsaw"));

  // Other reports may reach the server too (a house-ad catalogue it does not serve).
  platform::Json report;
  ASSERT_TRUE(nettest::stepUntil(s.rt(), [&] {
    for (auto& r : server.records("errors.jsonl"))
      if (r["fields"].value("short_description", "") == "Jigsaw engine scene not yet created") report = r;
    return !report.is_null();
  }));
  std::string longText = report["fields"]["long_description"];
  // The form sends line breaks as CR LF.
  std::erase(longText, '\r');
  EXPECT_EQ(longText.rfind("Jigsaw engine scene not yet created\n\n<br><br>STACKTRACE: \n<ol>", 0), 0u) << longText;
  // One item per entry of the log's history, which keeps the ten latest.
  int items = 0;
  for (size_t at = longText.find("\n<li>"); at != std::string::npos; at = longText.find("\n<li>", at + 1)) ++items;
  EXPECT_EQ(items, 10);
  EXPECT_EQ(longText.find("\n<li>"), longText.find("<ol>") + 4);
  EXPECT_EQ(longText.substr(longText.size() - 5), "</ol>");
}

TEST(UnhandledError, TheDebugAlertShowsTheMessageAsItIs) {
  Scenario s;  // the simulator is a debug device: the alert shows the whole report
  s.play(R"({"at": 1000, "quit": true})", [](platform::Run& run) {
    run.runtime().timers().performWithDelay(500, [](platform::TimerEvent&) {
      throw std::runtime_error("the cat's <picture> & \"more\"");
    });
  });
  auto alerts = s.events("alert");
  ASSERT_EQ(alerts.size(), 1u);
  std::string text = alerts[0]["text"];
  EXPECT_EQ(text.rfind("the cat's <picture> & \"more\"\n\nSTACKTRACE:\n1. ", 0), 0u) << text;
  for (const char* markup : {"&#39;", "&lt;", "&amp;", "&quot;", "<br>", "<li>", "<ol>"})
    EXPECT_EQ(text.find(markup), std::string::npos) << markup << " in " << text;
}
