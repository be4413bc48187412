#pragma once
// A run for the popup tests: the game's resources with a configuration of the test's own, a
// phone-sized screen with the screen globals set, the popup hooks recording what they are
// asked for, and scripted fingers on the real touch dispatcher.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/display/text.hpp"
#include "support/test_run.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/popups/popup_hooks.hpp"

namespace popup_testing {

using platform::Json;

// A resource folder holding the game's resources (linked) and configuration/app.json.
inline std::string linkedResources(const std::string& dir, const Json& appConfig) {
  namespace fs = std::filesystem;
  for (auto& entry : fs::directory_iterator(PELLOMAR_RESOURCE_DIR))
    if (entry.path().filename() != "configuration") fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
  fs::create_directories(fs::path(dir) / "configuration");
  std::ofstream(fs::path(dir) / "configuration" / "app.json") << appConfig.dump(2);
  return dir;
}

struct World {
  explicit World(bool kidsGame = true, bool musicAvailable = true, Json settings = Json::object())
      : musicAvailable(musicAvailable), run_(options(kidsGame, std::move(settings))) {
    auto& display = rt().display();
    display.configure(320, 570);
    auto& g = run().use<tamsel::Globals>();
    g.w = display.actualContentWidth();
    g.h = display.actualContentHeight();
    g.centerX = display.screenOriginX() + g.w / 2;
    g.centerY = display.screenOriginY() + g.h / 2;
    auto& hooks = run().use<tamsel::popups::PopupHooks>();
    hooks.playSoundFile = [this](const std::string& file) { soundFiles.push_back(file); };
    hooks.playSound = [this](const std::string& category, const std::string& name) {
      // As the sound module does: effects are heard only while the setting is on.
      bool audible = state().isSoundEnabled();
      sounds.push_back(category + "/" + name + (audible ? "" : " (silent)"));
    };
    hooks.isMusicAvailable = [this] { return this->musicAvailable; };
    hooks.loadAndPlayMusic = [this] {
      if (!musicPlaying && state().isMusicEnabled()) ++tunesStarted, musicPlaying = true;
    };
    hooks.stopMusic = [this] { musicPlaying = false; };
  }

  platform::Run& run() { return run_.run(); }
  platform::Runtime& rt() { return run_.rt(); }
  tamsel::configuration::State& state() { return run().use<tamsel::configuration::State>(); }
  tamsel::Globals& globals() { return run().use<tamsel::Globals>(); }

  void touch(platform::TouchPhase phase, platform::Point p, int finger = 1) {
    rt().input().touch(phase, finger, p.x, p.y, rt().now());
  }
  void press(platform::Point p) {
    touch(platform::TouchPhase::Began, p);
    touch(platform::TouchPhase::Ended, p);
  }
  static platform::Point centreOf(const platform::ObjectPtr& o) {
    if (!o) throw std::runtime_error("no such layer on the screen");
    return o->localToContent(0, 0);
  }
  // A point of a popup layout's canvas (canvasW x canvasH) on the screen, for a popup shown as
  // its callers show it: fitted into w x 0.9 by h x 0.9 around the centre.
  platform::Point canvasPoint(float canvasW, float canvasH, float cx, float cy) {
    auto& g = globals();
    float scale = canvasScale(canvasW, canvasH);
    return {g.centerX + (cx - canvasW / 2) * scale, g.centerY + (cy - canvasH / 2) * scale};
  }
  // Content units per canvas unit of such a popup.
  float canvasScale(float canvasW, float canvasH) {
    auto& g = globals();
    return std::min(g.w * 0.9f / canvasW, g.h * 0.9f / canvasH);
  }
  // The layer of that name in a popup's picture, or nullptr.
  static platform::ObjectPtr layer(const platform::GroupPtr& picture, const std::string& name) {
    if (!picture) return nullptr;
    for (auto& child : picture->children())
      if (child->name == name) return child;
    return nullptr;
  }
  // The topmost layer of that name among the pictures at the top of the screen, or nullptr.
  platform::ObjectPtr topLayer(const std::string& name) {
    auto& kids = rt().display().stage().children();
    for (size_t i = kids.size(); i-- > 0;)
      if (kids[i]->asGroup())
        if (auto found = layer(std::static_pointer_cast<platform::Group>(kids[i]), name)) return found;
    return nullptr;
  }
  // The texts of the topmost group of texts at the top of the screen (a gate's labels).
  std::vector<std::shared_ptr<platform::Text>> topTexts() {
    auto& kids = rt().display().stage().children();
    for (size_t i = kids.size(); i-- > 0;) {
      auto* g = kids[i]->asGroup();
      if (!g || g->numChildren() == 0 || g->childAt(0)->type() != "text") continue;
      std::vector<std::shared_ptr<platform::Text>> out;
      for (auto& c : g->children()) out.push_back(std::static_pointer_cast<platform::Text>(c));
      return out;
    }
    return {};
  }
  // The answer of the topmost gate's equation ("3 + 4" -> "7"), or "" when no gate is shown.
  std::string gateSolution() {
    for (auto& t : topTexts()) {
      auto plus = t->text().find(" + ");
      if (plus != std::string::npos)
        return std::to_string(std::stoi(t->text().substr(0, plus)) + std::stoi(t->text().substr(plus + 3)));
    }
    return "";
  }
  // Console lines that hold the text.
  std::vector<std::string> console(const std::string& holding) {
    std::vector<std::string> out;
    for (auto& e : rt().log().of("console")) {
      std::string line = platform::textOf(e.value("line", Json()));
      if (line.find(holding) != std::string::npos) out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> soundFiles, sounds;
  bool musicAvailable = true, musicPlaying = false;
  int tunesStarted = 0;

 private:
  testing_support::RunOptions options(bool kidsGame, Json settings) {
    testing_support::RunOptions o;
    o.settings = std::move(settings);
    o.resourceDir = linkedResources(resources_.path(), Json{{"settings", {{"kids", kidsGame}}},
                                                            {"packageName", {{"google", "com.pellomar.scratch"}}}});
    return o;
  }
  testing_support::TempDir resources_;
  testing_support::RunFixture run_;
};

}  // namespace popup_testing
