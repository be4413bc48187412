#pragma once
// The game started as the program starts it in the simulator (config, then main: the menu),
// with helpers to open gallery hosts, drive fingers and find objects by name on the stage.
#include <functional>
#include <string>
#include <vector>

#include "app/boot.hpp"
#include "platform/display/object.hpp"
#include "scenes/gallery/catalogue.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"

namespace gallery_testing {

struct GalleryFixture {
  explicit GalleryFixture(testing_support::RunOptions o = {}) : f(std::move(o)) {
    app::boot(f.run());
    // The simulator pretends to be Android: the menu comes at the first resize or after 500 ms.
    rt().advance(600);
  }
  platform::Run& run() { return f.run(); }
  platform::Runtime& rt() { return f.rt(); }
  platform::Group& stage() { return rt().display().stage(); }
  tamsel::Globals& globals() { return run().use<tamsel::Globals>(); }
  std::string scene() { return rt().scenes().currentName(); }

  // Goes to the host scene of a catalogue id (as the gallery's button does) and lets it settle.
  void open(const std::string& id) {
    rt().scenes().gotoScene(scenes::gallery::hostSceneName(id));
    rt().advance(50);
  }
  void key(const std::string& name) {
    rt().key(name, platform::KeyPhase::Down);
    rt().key(name, platform::KeyPhase::Up);
  }
  // One finger event through the real dispatcher (content units).
  void touch(platform::TouchPhase phase, float x, float y, int finger = 1) {
    rt().input().touch(phase, finger, x, y, rt().now());
  }
  void tap(float x, float y, int finger = 1) {
    touch(platform::TouchPhase::Began, x, y, finger);
    touch(platform::TouchPhase::Ended, x, y, finger);
  }
  // The first object on the stage with that name, depth first, or nullptr.
  platform::DisplayObject* find(const std::string& name) { return find(stage(), name); }
  static platform::DisplayObject* find(platform::DisplayObject& o, const std::string& name) {
    if (o.name == name) return &o;
    if (auto* g = o.asGroup())
      for (auto& c : g->children())
        if (auto* hit = find(*c, name)) return hit;
    return nullptr;
  }
  // Every object below `root` whose name starts with `prefix`.
  static void collect(platform::DisplayObject& o, const std::string& prefix, std::vector<platform::DisplayObject*>& out) {
    if (o.name.rfind(prefix, 0) == 0) out.push_back(&o);
    if (auto* g = o.asGroup())
      for (auto& c : g->children()) collect(*c, prefix, out);
  }
  // The centre of an object's content bounds.
  static platform::Point centre(const platform::DisplayObject& o) {
    auto b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }

  testing_support::RunFixture f;
};

}  // namespace gallery_testing
