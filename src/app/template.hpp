#pragma once
// template: the per-game hook module. A game that must follow screen changes sets onResize,
// which main calls after every resize; this game leaves it empty.
#include <functional>

#include "platform/run.hpp"

namespace app {

class Template {
 public:
  explicit Template(platform::Run&) {}
  // Called with no arguments after every resize when set.
  std::function<void()> onResize;
};

}  // namespace app
