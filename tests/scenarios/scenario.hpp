#pragma once
// Scenario tests: the whole game started as the program starts it (config, then main) in a
// headless run on the virtual clock, driven by a script of timed input, with the display tree
// dumps and events.jsonl read back afterwards.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/boot.hpp"
#include "app/runner.hpp"
#include "platform/files.hpp"
#include "support/test_run.hpp"

namespace scenario {

using platform::Json;

// Depth-first: the first node of a dump (or of a subtree) with that name, or nullptr.
inline const Json* find(const Json& tree, const std::string& name) {
  if (tree.value("name", "") == name) return &tree;
  if (auto* kids = platform::member(tree, "children"))
    for (auto& k : *kids)
      if (auto* hit = find(k, name)) return hit;
  return nullptr;
}

// Every node of a dump that satisfies the test, depth-first.
inline void collect(const Json& tree, const std::function<bool(const Json&)>& test, std::vector<const Json*>& out) {
  if (test(tree)) out.push_back(&tree);
  if (auto* kids = platform::member(tree, "children"))
    for (auto& k : *kids) collect(k, test, out);
}

// The centre of a dumped node's bounds (content units).
inline std::pair<float, float> centre(const Json& node) {
  auto& b = node.at("bounds");
  return {(b[0].get<float>() + b[2].get<float>()) / 2, (b[1].get<float>() + b[3].get<float>()) / 2};
}

// Fills `dir` with links to the game's resources and a configuration/app.json of its own: the
// game's, changed by `edit`. Answers dir, for RunOptions::resourceDir.
inline std::string resourcesWithApp(const std::string& dir, const std::function<void(Json&)>& edit) {
  namespace fs = std::filesystem;
  for (auto& entry : fs::directory_iterator(PELLOMAR_RESOURCE_DIR))
    if (entry.path().filename() != "configuration")
      fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
  auto config = *platform::parseJson(*platform::readFileBytes(std::string(PELLOMAR_RESOURCE_DIR) + "/configuration/app.json"));
  edit(config);
  fs::create_directories(fs::path(dir) / "configuration");
  std::ofstream(fs::path(dir) / "configuration" / "app.json") << config.dump(2);
  return dir;
}

// The game's configuration with only the scratch game active: the menu's single play button.
inline void scratchOnly(Json& config) {
  for (auto& engine : config["engines"])
    if (engine.value("engineType", "") != "scratch") engine["active"] = false;
}

// Whether a dump of the menu shows a way into the scratch game.
inline bool hasWayIn(const Json& tree) { return find(tree, "playButton") || find(tree, "engine_scratch"); }

// Lines of a script, built step by step at increasing times (ms).
struct Script {
  std::string text;
  Script& line(const Json& step) {
    text += step.dump() + "\n";
    return *this;
  }
  Script& tap(double at, float x, float y) { return line({{"at", at}, {"tap", {x, y}}}); }
  // A tap on the centre of the first object on screen with one of these names.
  Script& tapOn(double at, const std::vector<std::string>& names) { return line({{"at", at}, {"tapOn", names}}); }
  // The way into the scratch game: the menu's play button or, with the game-mode row, its tile.
  Script& tapPlay(double at) { return tapOn(at, {"playButton", "engine_scratch"}); }
  Script& touch(double at, const std::string& phase, float x, float y, int id = 7) {
    return line({{"at", at}, {"touch", phase}, {"id", id}, {"x", x}, {"y", y}});
  }
  Script& key(double at, const std::string& name) { return line({{"at", at}, {"key", name}}); }
  Script& system(double at, const std::string& what) { return line({{"at", at}, {"system", what}}); }
  Script& dump(double at, const std::string& file) { return line({{"at", at}, {"dump", file}}); }
  Script& shot(double at, const std::string& file) { return line({{"at", at}, {"shot", file}}); }
  Script& quit(double at) { return line({{"at", at}, {"quit", true}}); }
};

struct Scenario {
  explicit Scenario(testing_support::RunOptions o = {}) : f(std::move(o)) {}

  // Runs a script (JSON Lines) with app::boot, then `afterBoot` (a test's own watchers);
  // each call is a fresh program start over the same data folder after the first.
  void play(const std::string& script, const std::function<void(platform::Run&)>& afterBoot = {}) {
    if (played_) f.restart(false);
    played_ = true;
    f.rt().log().open(out.path() + "/events.jsonl");
    app::runHeadless(f.run(), app::parseScript(script), out.path(), [&](platform::Run& run) {
      app::boot(run);
      if (afterBoot) afterBoot(run);
    });
  }
  Json dump(const std::string& file) const {
    auto text = platform::readFileBytes(out.path() + "/" + file);
    auto j = text ? platform::parseJson(*text) : std::nullopt;
    return j ? *j : Json();
  }
  // The records of events.jsonl of the latest start, optionally of one kind.
  std::vector<Json> events(const std::string& kind = "") const {
    std::vector<Json> all;
    std::ifstream in(out.path() + "/events.jsonl");
    std::string line;
    while (std::getline(in, line))
      if (auto j = platform::parseJson(line); j && (kind.empty() || (*j)["kind"] == kind)) all.push_back(*j);
    return all;
  }
  // The times (ms) at which scenes were entered, by name, in order.
  std::vector<std::pair<std::string, double>> scenes() const {
    std::vector<std::pair<std::string, double>> out;
    for (auto& e : events("scene")) out.emplace_back(e["name"].get<std::string>(), e["t"].get<double>());
    return out;
  }
  // Sound events ("sound" or "music") that start a file, as (file, time).
  std::vector<std::pair<std::string, double>> started(const std::string& kind = "sound") const {
    std::vector<std::pair<std::string, double>> out;
    for (auto& e : events(kind))
      if (e.value("what", "") == "start") out.emplace_back(e["file"].get<std::string>(), e["t"].get<double>());
    return out;
  }
  platform::Run& run() { return f.run(); }
  platform::Runtime& rt() { return f.rt(); }

  testing_support::RunFixture f;
  testing_support::TempDir out;

 private:
  bool played_ = false;
};

}  // namespace scenario
