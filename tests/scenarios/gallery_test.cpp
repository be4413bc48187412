// The simulator's mode gallery: entered from the menu with "g", every host opens and returns
// on the back key, leaving none of its top-level objects behind; device runs never show it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "scenario.hpp"
#include "scenes/gallery/catalogue.hpp"
#include "support/fixture_files.hpp"

using scenario::Json;
using scenario::Scenario;
using scenario::Script;

namespace {

// The names of the stage's top-level objects in a dump, in order.
// The stage's children, leaving out the particle layer: the particle service keeps it from the
// first particle of the run on.
std::vector<std::string> topLevel(const Json& stage) {
  std::vector<std::string> out;
  for (auto& c : stage.value("children", Json::array())) {
    std::string name = c.value("name", c.value("type", ""));
    if (name != "particles") out.push_back(name);
  }
  return out;
}

struct Program {
  testing_support::TempDir dir;
  // Runs the program itself headless with the options and script; answers its exit code.
  int run(const std::string& options, const std::string& script) {
    std::ofstream(dir.path() + "/s.jsonl") << script;
    std::string cmd = std::string(PELLOMAR_BINARY) + " --headless " + options + " --script " + dir.path() +
                      "/s.jsonl --out " + dir.path() + "/out --data " + dir.path() + "/data > " + dir.path() +
                      "/log.txt 2>&1";
    return std::system(cmd.c_str());
  }
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    std::ifstream in(dir.path() + "/out/events.jsonl");
    std::string line;
    while (std::getline(in, line))
      if (auto j = platform::parseJson(line); j && (*j)["kind"] == "scene") out.push_back((*j)["name"]);
    return out;
  }
  std::string log() const { return testing_support::readText(dir.path() + "/log.txt"); }
};

}  // namespace

TEST(Gallery, KeyGOnTheMenuOpensItAndEveryHostReturnsOnTheBackKey) {
  const auto& entries = scenes::gallery::catalogue();
  Script script;
  script.key(1000, "g").dump(1200, "gallery.json");
  // Each host in turn: opened as its button does, dumped, left with the back key.
  for (size_t i = 0; i < entries.size(); ++i) {
    double t = 2000 + 1500.0 * i;
    script.dump(t + 700, "host" + std::to_string(i) + ".json")
        .key(t + 1000, "back")
        .dump(t + 1200, "after" + std::to_string(i) + ".json");
  }
  script.key(2000 + 1500.0 * entries.size(), "back").quit(2500 + 1500.0 * entries.size());
  Scenario s;
  s.play(script.text, [&](platform::Run& run) {
    for (size_t i = 0; i < entries.size(); ++i) {
      std::string name = scenes::gallery::hostSceneName(entries[i].id);
      run.runtime().timers().performWithDelay(2000 + 1500.0 * i,
                                              [&run, name](platform::TimerEvent&) { run.runtime().scenes().gotoScene(name); });
    }
  });

  std::vector<std::string> expected{"scenes.menu", "scenes.gallery"};
  for (auto& e : entries) {
    expected.push_back(scenes::gallery::hostSceneName(e.id));
    expected.push_back("scenes.gallery");
  }
  expected.push_back("scenes.menu");
  std::vector<std::string> entered;
  for (auto& [name, t] : s.scenes()) entered.push_back(name);
  EXPECT_EQ(entered, expected);

  Json gallery = s.dump("gallery.json");
  ASSERT_TRUE(scenario::find(gallery, "scenes.gallery"));
  ASSERT_TRUE(scenario::find(gallery, "back"));
  std::vector<const Json*> buttons;
  scenario::collect(gallery, [](const Json& n) { return n.value("name", "").rfind("gallery_", 0) == 0; }, buttons);
  EXPECT_EQ(buttons.size(), entries.size());
  for (auto& e : entries) EXPECT_TRUE(scenario::find(gallery, scenes::gallery::buttonName(e.id))) << e.id;
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].id);
    Json host = s.dump("host" + std::to_string(i) + ".json");
    EXPECT_TRUE(scenario::find(host, "gallery_back"));
    EXPECT_TRUE(scenario::find(host, scenes::gallery::hostSceneName(entries[i].id)));
    EXPECT_EQ(topLevel(s.dump("after" + std::to_string(i) + ".json")), topLevel(gallery));
  }
}

TEST(Gallery, TheFirstButtonOpensItsHostAndGalleryBackReturns) {
  const auto& entries = scenes::gallery::catalogue();
  ASSERT_FALSE(entries.empty());
  Scenario s;
  s.play(Script().key(1000, "g").dump(1200, "gallery.json").quit(1300).text);
  Json gallery = s.dump("gallery.json");
  auto* button = scenario::find(gallery, scenes::gallery::buttonName(entries.front().id));
  ASSERT_TRUE(button);
  auto [bx, by] = scenario::centre(*button);
  s.play(Script().key(1000, "g").tap(1200, bx, by).dump(1500, "host.json").quit(1600).text);
  Json host = s.dump("host.json");
  auto* back = scenario::find(host, "gallery_back");
  ASSERT_TRUE(back);
  auto [kx, ky] = scenario::centre(*back);
  s.play(Script().key(1000, "g").tap(1200, bx, by).tap(1500, kx, ky).quit(1800).text);
  std::vector<std::string> entered;
  for (auto& [name, t] : s.scenes()) entered.push_back(name);
  EXPECT_EQ(entered, (std::vector<std::string>{"scenes.menu", "scenes.gallery",
                                               scenes::gallery::hostSceneName(entries.front().id), "scenes.gallery"}));
}

TEST(Gallery, StartSceneOpensItDirectlyAndADeviceRunNeverShowsIt) {
  Program p;
  ASSERT_EQ(p.run("--seed 3 --start-scene scenes.gallery", "{\"at\": 500, \"quit\": true}\n"), 0) << p.log();
  EXPECT_EQ(p.scenes(), std::vector<std::string>{"scenes.gallery"});

  Program unknown;
  ASSERT_EQ(unknown.run("--start-scene scenes.nowhere", "{\"at\": 500, \"quit\": true}\n"), 0) << unknown.log();
  EXPECT_EQ(unknown.scenes(), std::vector<std::string>{"scenes.menu"});
  EXPECT_NE(unknown.log().find("--start-scene names no scene: scenes.nowhere"), std::string::npos) << unknown.log();

  // On a device the key does nothing (the splash leads to the menu, "g" stays there) ...
  Program device;
  ASSERT_EQ(device.run("--env device", "{\"at\": 6000, \"key\": \"g\"}\n{\"at\": 6500, \"quit\": true}\n"), 0)
      << device.log();
  EXPECT_EQ(device.scenes(), (std::vector<std::string>{"scenes.splash", "scenes.menu"}));
  // ... and the option is refused with a message.
  Program refused;
  EXPECT_NE(refused.run("--env device --start-scene scenes.gallery", ""), 0);
  EXPECT_NE(refused.log().find("--start-scene works in the simulator only"), std::string::npos) << refused.log();
}
