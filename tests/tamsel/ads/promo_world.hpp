#pragma once
// A world for the promotion tests: the local maker's server over the fixture set (with a knobs
// file the test can rewrite between starts), and runs started the way the game starts them up
// to the creation of the ad manager, over one data folder that survives restarts.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/config.hpp"
#include "platform/display/text.hpp"
#include "platform/net/maker_server.hpp"
#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/ads/AdsHouse.hpp"
#include "tamsel/ads/AdsManager.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/factory.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/helpers.hpp"
#include "tamsel/init.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/net_support.hpp"
#include "tamsel/shared_downloads.hpp"
#include "tamsel/system_info.hpp"
#include "tamsel/ui/ui.hpp"

namespace promo_testing {

using platform::Json;
namespace fs = std::filesystem;

inline std::string fixturesRoot() { return std::string(PELLOMAR_SOURCE_DIR) + "/tools/server/fixtures"; }

// A resource folder holding the game's resources (linked) with its own configuration/app.json.
inline void linkResources(const std::string& dir, const Json& appConfig) {
  for (auto& entry : fs::directory_iterator(PELLOMAR_RESOURCE_DIR))
    if (entry.path().filename() != "configuration") fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
  fs::create_directories(fs::path(dir) / "configuration");
  std::ofstream(fs::path(dir) / "configuration" / "app.json") << appConfig.dump(2);
}

// The game's own configuration file.
inline Json gameConfig() {
  std::ifstream in(std::string(PELLOMAR_RESOURCE_DIR) + "/configuration/app.json");
  return Json::parse(in);
}

struct World {
  struct Options {
    std::string environment = "simulator";
    std::string device = "phone";
    Json settings = Json::object();
    Json appConfig;  // null: the game's own
    bool withServer = true;
    double epochStart = 0;
  };

  World() : World(Options{}) {}
  explicit World(Options o) : opts(std::move(o)) {
    if (opts.withServer) {
      writeKnobs(Json::object());
      server = std::make_unique<nettest::MakerServer>(fixturesRoot(), std::vector<std::string>{"--knobs", knobsPath()});
      if (!opts.settings.contains("makerServer")) opts.settings["makerServer"] = server->url("");
    }
    if (!opts.appConfig.is_null()) linkResources(resources.path(), opts.appConfig);
  }

  // Knobs of the server for the requests from now on ({"serve": {...}, "status": {...}, ...}).
  void writeKnobs(const Json& knobs) {
    // Written whole and renamed, so the server never reads half a file.
    std::string tmp = knobsPath() + ".tmp";
    std::ofstream(tmp) << knobs.dump();
    fs::rename(tmp, knobsPath());
  }
  std::string knobsPath() const { return knobsDir.path() + "/knobs.json"; }

  // A new run over the world's data folder, started up to the ad manager (no scene).
  platform::Run& start() {
    testing_support::RunOptions ro;
    ro.environment = opts.environment;
    ro.device = opts.device;
    ro.settings = opts.settings;
    ro.epochStart = opts.epochStart;
    if (!opts.appConfig.is_null()) ro.resourceDir = resources.path();
    run_ = testing_support::makeRun(data.path(), ro);
    platform::Run& r = *run_;
    app::runConfig(r);
    r.use<tamsel::Init>();
    r.use<tamsel::Logger>().setGlobalLogLevel(4);
    r.use<tamsel::ui::UI>();
    r.use<tamsel::Helpers>();
    r.use<tamsel::Factory>();
    if (r.use<tamsel::Globals>().onSimulator) r.use<tamsel::SystemInfo>().simulate("google");
    r.use<tamsel::ui::UI>().refreshGlobalScreenCoordinates();
    r.use<tamsel::Factory>().initializeAds();
    return r;
  }
  // Saves the state as the game does on exit, ends the run and starts the next one.
  platform::Run& restart() {
    if (run_) {
      run_->use<tamsel::configuration::State>().save();
      run_->runtime().dispatchSystem(platform::SystemEvent::ApplicationExit);
      run_.reset();
    }
    return start();
  }

  platform::Run& run() { return *run_; }
  platform::Runtime& rt() { return run_->runtime(); }
  tamsel::ads::AdsManager& ads() { return *run_->use<tamsel::Globals>().adsManager; }
  tamsel::ads::AdsHouse& house() {
    return *static_cast<tamsel::ads::AdsHouse*>(ads().findProvider("HOUSE"));
  }
  tamsel::configuration::State& state() { return run_->use<tamsel::configuration::State>(); }
  // Runs frames until no download of the run is under way (catalogue and images).
  bool settle() {
    return nettest::stepUntil(rt(), [&] { return run_->use<tamsel::SharedDownloads>().pendingCount() == 0; });
  }
  std::string dataPath(const std::string& rel) const { return data.path() + "/" + rel; }
  std::string supportPath(const std::string& rel) const {
    return rt_files().folderPath(platform::Folder::ApplicationSupport) + "/" + rel;
  }
  bool printed(const std::string& part) { return testing_support::printed(rt(), part); }
  // Requests the server saw for a path.
  int requestsFor(const std::string& path) const {
    int n = 0;
    for (auto& r : server->records("requests.jsonl"))
      if (r["path"] == path) ++n;
    return n;
  }
  std::vector<tamsel::ads::NativeAdRecord> allAds() {
    std::vector<tamsel::ads::NativeAdRecord> list;
    ads().getAllNativeAds(list);
    return list;
  }
  tamsel::ads::NativeAdRecord oneAd() {
    tamsel::ads::NativeAdRecord r;
    ads().showNativeAd(r, std::string("HOUSE"));
    return r;
  }

  Options opts;
  testing_support::TempDir data, resources, knobsDir;
  std::unique_ptr<nettest::MakerServer> server;

 private:
  const platform::Files& rt_files() const { return run_->runtime().files(); }
  std::unique_ptr<platform::Run> run_;
};

// The centre on the screen of the first text object showing `text` in the tree, if any.
inline std::optional<platform::Point> findText(const platform::DisplayObject& o, const std::string& text) {
  if (o.type() == "text" && static_cast<const platform::Text&>(o).text() == text) return o.localToContent(0, 0);
  if (const platform::Group* g = o.asGroup())
    for (const auto& c : g->children())
      if (auto p = findText(*c, text)) return p;
  return std::nullopt;
}

// A finger put down and lifted at one point, then one frame.
inline void tap(platform::Runtime& rt, platform::Point p, int finger = 1) {
  rt.input().touch(platform::TouchPhase::Began, finger, p.x, p.y, rt.now());
  rt.input().touch(platform::TouchPhase::Ended, finger, p.x, p.y, rt.now());
  rt.step();
}

// A finger put down at one point, moved by (dx, dy) in steps, and lifted there.
inline void drag(platform::Runtime& rt, platform::Point p, float dx, float dy, int finger = 1) {
  rt.input().touch(platform::TouchPhase::Began, finger, p.x, p.y, rt.now());
  rt.input().touch(platform::TouchPhase::Moved, finger, p.x + dx / 2, p.y + dy / 2, rt.now());
  rt.input().touch(platform::TouchPhase::Moved, finger, p.x + dx, p.y + dy, rt.now());
  rt.input().touch(platform::TouchPhase::Ended, finger, p.x + dx, p.y + dy, rt.now());
  rt.step();
}

// The links the run handed to the system, in order.
inline std::vector<std::string> openedLinks(platform::Runtime& rt) {
  std::vector<std::string> out;
  for (auto& e : rt.log().of("url")) out.push_back(e["url"].get<std::string>());
  return out;
}

// The topmost layer of that name among the popup pictures at the top of the screen.
inline platform::ObjectPtr topLayer(platform::Runtime& rt, const std::string& name) {
  auto& kids = rt.display().stage().children();
  for (size_t i = kids.size(); i-- > 0;)
    if (auto* g = kids[i]->asGroup())
      for (auto& c : g->children())
        if (c->name == name) return c;
  return nullptr;
}

// The answer of the parental gate on the screen ("3 + 4" -> "7"), or "" without one.
inline std::string gateSolution(platform::Runtime& rt) {
  auto& kids = rt.display().stage().children();
  for (size_t i = kids.size(); i-- > 0;) {
    auto* g = kids[i]->asGroup();
    if (!g) continue;
    for (auto& c : g->children()) {
      if (c->type() != "text") continue;
      const std::string& t = static_cast<const platform::Text&>(*c).text();
      auto plus = t.find(" + ");
      if (plus != std::string::npos) return std::to_string(std::stoi(t.substr(0, plus)) + std::stoi(t.substr(plus + 3)));
    }
  }
  return "";
}

// Presses a key of the parental gate on the screen: its answer (right) or a key that never is.
inline bool answerGate(platform::Runtime& rt, bool right) {
  std::string solution = gateSolution(rt);
  if (solution.empty()) return false;
  auto key = topLayer(rt, right ? solution : "10");
  if (!key) return false;
  tap(rt, key->localToContent(0, 0));
  return true;
}

// A scene that only remembers that it was entered, and with what.
struct PlainScene : platform::Scene {
  void create(platform::SceneEvent& e) override { params = e.params; }
  Json params;
};

inline void registerPlainScene(platform::Run& run, const std::string& name) {
  run.runtime().scenes().registerScene(name, [] { return std::make_unique<PlainScene>(); });
}

inline std::vector<std::string> packages(const std::vector<tamsel::ads::NativeAdRecord>& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.package);
  return out;
}

}  // namespace promo_testing
