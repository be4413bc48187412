#pragma once
// A run configured as the game starts it (config's content area, then the toolkit and a first
// refresh of the screen globals), with helpers to drive fingers through the real dispatcher.
#include <string>
#include <vector>

#include "app/config.hpp"
#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/ui/ui.hpp"

namespace ui_testing {

struct UiFixture {
  explicit UiFixture(testing_support::RunOptions o = {}) : f(std::move(o)) {
    app::runConfig(f.run());
    ui().refreshGlobalScreenCoordinates();
  }
  tamsel::ui::UI& ui() { return f.run().use<tamsel::ui::UI>(); }
  tamsel::Globals& globals() { return f.run().use<tamsel::Globals>(); }
  platform::Runtime& rt() { return f.rt(); }
  platform::Group& stage() { return rt().display().stage(); }
  void touch(platform::TouchPhase phase, float x, float y, int finger = 1) {
    rt().input().touch(phase, finger, x, y, rt().now());
  }
  // A rectangle on the stage whose touch and tap listeners note each phase they see and answer `answer`.
  std::shared_ptr<platform::Rect> recorder(std::vector<std::string>& seen, float x, float y, float w, float h,
                                           bool answer = true) {
    auto r = platform::newRect(&stage(), x, y, w, h);
    r->addEventListener(platform::EventType::Touch, [&seen, answer](platform::Event& e) {
      seen.push_back(std::string(platform::toString(e.phase)));
      return answer;
    });
    r->addEventListener(platform::EventType::Tap, [&seen, answer](platform::Event&) {
      seen.push_back("tap");
      return answer;
    });
    return r;
  }

  testing_support::RunFixture f;
};

}  // namespace ui_testing
