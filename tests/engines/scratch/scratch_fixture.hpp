#pragma once
// A run over the game's real art and sounds with a scratch configuration of the test's own:
// the resource folder is a temporary one that links the real resource folders and holds its
// own configuration/app.json. The toolkit sets the screen globals, as at start-up.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/config.hpp"
#include "platform/json.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/ui/ui.hpp"

namespace scratch_testing {

using platform::Json;

// A scratch entry with the given levels; levelBase "assets/game/levels/" as the game has it.
inline Json scratchEntry(Json levels, bool active = true) {
  return Json{{"engineType", "scratch"},
              {"active", active},
              {"images", {{"level", "level.png"}, {"thumb", "thumb.png"}, {"levelBase", "assets/game/levels/"}}},
              {"levels", std::move(levels)}};
}

inline Json record(const std::string& name, const char* text = nullptr, const char* winParticle = nullptr) {
  Json r{{"name", name}};
  if (text) r["text"] = text;
  if (winParticle) r["winParticle"] = winParticle;
  return r;
}

// A resource folder of links to the real one, with `app` as configuration/app.json.
class ResourceFolder {
 public:
  explicit ResourceFolder(const Json& app) {
    namespace fs = std::filesystem;
    fs::path real = PELLOMAR_RESOURCE_DIR;
    fs::path root = dir_.path();
    for (auto& entry : fs::directory_iterator(real)) {
      if (entry.path().filename() == "configuration") continue;
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    }
    fs::create_directories(root / "configuration");
    if (fs::exists(real / "configuration")) {
      for (auto& entry : fs::directory_iterator(real / "configuration"))
        if (entry.path().filename() != "app.json") fs::create_symlink(entry.path(), root / "configuration" / entry.path().filename());
    }
    std::ofstream(root / "configuration" / "app.json") << app.dump(2);
  }
  const std::string& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

inline Json appWith(Json engines) { return Json{{"engines", std::move(engines)}}; }

// A run of the given device over that folder, configured as the game starts up.
class ScratchRun {
 public:
  explicit ScratchRun(const Json& app, std::string device = "phone", std::uint32_t seed = 7) : resources_(app) {
    testing_support::RunOptions o;
    o.resourceDir = resources_.path();
    o.device = std::move(device);
    o.seed = seed;
    run_ = testing_support::makeRun(data_.path(), o);
    app::runConfig(*run_);
    run_->use<tamsel::ui::UI>().refreshGlobalScreenCoordinates();
  }
  platform::Run& run() { return *run_; }
  platform::Runtime& rt() { return run_->runtime(); }
  const std::string& resourceDir() const { return resources_.path(); }
  tamsel::Globals& globals() { return run_->use<tamsel::Globals>(); }

  // One touch phase of finger 1, delivered in the next frame.
  void touch(platform::TouchPhase phase, float x, float y, int finger = 1) {
    rt().post(platform::RawTouch{phase, finger, x, y});
    rt().step();
  }
  // The files of the sounds started since the run began, in order.
  std::vector<std::string> soundsStarted() {
    std::vector<std::string> out;
    for (auto& e : rt().log().of("sound"))
      if (e["what"] == "start") out.push_back(e["file"].get<std::string>());
    return out;
  }
  bool printed(const std::string& part) {
    for (auto& e : rt().log().of("console"))
      if (e["line"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }

 private:
  ResourceFolder resources_;
  testing_support::TempDir data_;
  std::unique_ptr<platform::Run> run_;
};

}  // namespace scratch_testing
