#pragma once
// Fixtures of the painting modes: a resource folder of links to the real one with chosen files
// replaced or left out, and a run over it configured as the game starts up.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/config.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/ui/ui.hpp"

namespace paint_testing {

// Resource paths -> the text to put there, or no value to leave the file out.
using Overrides = std::map<std::string, std::optional<std::string>>;

class LinkedResources {
 public:
  explicit LinkedResources(const Overrides& overrides) {
    build(PELLOMAR_RESOURCE_DIR, dir_.path(), "", overrides);
  }
  const std::string& path() const { return dir_.path(); }

 private:
  static void build(const std::filesystem::path& real, const std::filesystem::path& root, const std::string& prefix,
                    const Overrides& overrides) {
    namespace fs = std::filesystem;
    fs::create_directories(root);
    std::set<std::string> touched;  // names at this level on the way to an override
    for (auto& [path, text] : overrides) {
      if (path.rfind(prefix, 0) != 0) continue;
      std::string rest = path.substr(prefix.size());
      auto slash = rest.find('/');
      std::string head = rest.substr(0, slash);
      touched.insert(head);
      if (slash == std::string::npos && text) std::ofstream(root / head, std::ios::binary) << *text;
    }
    if (fs::exists(real))
      for (auto& entry : fs::directory_iterator(real)) {
        std::string name = entry.path().filename().string();
        if (!touched.count(name)) fs::create_symlink(entry.path(), root / name);
      }
    for (auto& head : touched)
      if (fs::is_directory(real / head) || !overrides.count(prefix + head))
        build(real / head, root / head, prefix + head + "/", overrides);
  }
  testing_support::TempDir dir_;
};

// A run over the real resources (or over `resources`), configured as the game starts up.
struct PaintRun {
  explicit PaintRun(const Overrides& overrides = {}, std::string device = "phone")
      : resources_(overrides), f(options(resources_.path(), std::move(device))) {
    app::runConfig(f.run());
    f.run().use<tamsel::ui::UI>().refreshGlobalScreenCoordinates();
  }
  platform::Run& run() { return f.run(); }
  platform::Runtime& rt() { return f.rt(); }
  tamsel::Globals& globals() { return f.run().use<tamsel::Globals>(); }
  platform::Group& stage() { return rt().display().stage(); }
  void touch(platform::TouchPhase phase, float x, float y, int finger = 1) {
    rt().input().touch(phase, finger, x, y, rt().now());
  }
  void tap(float x, float y) {
    touch(platform::TouchPhase::Began, x, y);
    touch(platform::TouchPhase::Ended, x, y);
  }

 private:
  static testing_support::RunOptions options(const std::string& dir, std::string device) {
    testing_support::RunOptions o;
    o.resourceDir = dir;
    o.device = std::move(device);
    return o;
  }
  LinkedResources resources_;

 public:
  testing_support::RunFixture f;
};

}  // namespace paint_testing
