#pragma once
// A run over the game's real art and sounds, configured as the game starts up, with the game's
// own configuration changed by the test (its memo entry, mostly), the sounds initialised and a
// board group on the scene layer. Helpers tap cards through the real dispatcher and read the
// sounds back from the run's event log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/memo/card.hpp"
#include "engines/memo/engine.hpp"
#include "engines/scratch/scratch_fixture.hpp"
#include "platform/files.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/sound/sound.hpp"

namespace memo_testing {

using platform::Json;

// The game's configuration/app.json.
inline Json gameApp() {
  return *platform::parseJson(*platform::readFileBytes(std::string(PELLOMAR_RESOURCE_DIR) + "/configuration/app.json"));
}

// The memo entry of a configuration.
inline Json& memoEntry(Json& app) {
  for (auto& e : app["engines"])
    if (e["engineType"] == "memo") return e;
  throw std::runtime_error("no memo entry");
}

// The game's configuration with its memo entry changed by `edit`.
inline Json appWithMemo(const std::function<void(Json&)>& edit) {
  Json app = gameApp();
  if (edit) edit(memoEntry(app));
  return app;
}

class MemoRun {
 public:
  explicit MemoRun(const Json& app = gameApp(), std::string device = "phone", std::uint32_t seed = 7)
      : r(app, std::move(device), seed) {
    auto& run = r.run();
    run.use<tamsel::sound::Sound>().init(run.use<tamsel::configuration::App>().getSoundConfig());
    run.use<tamsel::imageresources::ImageResources>().init(run.use<tamsel::configuration::App>().getImageConfig());
    board = platform::newGroup(&r.rt().display().sceneLayer());
  }
  platform::Run& run() { return r.run(); }
  platform::Runtime& rt() { return r.rt(); }
  engines::memo::Engine& engine() { return run().use<engines::memo::Engine>(); }

  // Builds the current board; onComplete counts completions.
  void create() {
    engines::memo::EngineCallbacks c;
    c.onComplete = [this] { ++completed; };
    engine().create(board, c);
  }
  void advance(double ms) { rt().advance(ms); }
  // A tap (began and ended, one frame) at the centre of a display object.
  void tap(const platform::DisplayObject& o) {
    auto b = o.contentBounds();
    float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    r.touch(platform::TouchPhase::Began, x, y);
    r.touch(platform::TouchPhase::Ended, x, y);
  }
  // The files of the sounds started, with their times (ms).
  std::vector<std::pair<std::string, double>> sounds() {
    std::vector<std::pair<std::string, double>> out;
    for (auto& e : rt().log().of("sound"))
      if (e["what"] == "start") out.emplace_back(e["file"].get<std::string>(), e["t"].get<double>());
    return out;
  }
  // The time a file first started at or after `from`, or -1.
  double startedAt(const std::string& file, double from = 0) {
    for (auto& [f, t] : sounds())
      if (f == file && t >= from) return t;
    return -1;
  }
  int count(const std::string& file) {
    int n = 0;
    for (auto& s : sounds()) n += s.first == file;
    return n;
  }
  bool printed(const std::string& part) { return r.printed(part); }
  // The two cards of an object's pair, and a card of another object.
  std::pair<std::shared_ptr<engines::memo::Card>, std::shared_ptr<engines::memo::Card>> pair(size_t object = 0) {
    auto& cards = engine().cards();
    return {cards.at(2 * object), cards.at(2 * object + 1)};
  }

  scratch_testing::ScratchRun r;
  platform::GroupPtr board;
  int completed = 0;
};

constexpr const char* kClick = "assets/sounds/click.mp3";
constexpr const char* kMatch = "assets/sounds/match.mp3";
constexpr const char* kNotMatch = "assets/sounds/not_match.mp3";

}  // namespace memo_testing
