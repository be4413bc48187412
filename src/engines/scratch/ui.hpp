#pragma once
// engines.scratch.ui: the scratch mode's interface module; it has nothing to set up.
#include "platform/run.hpp"

namespace engines::scratch {

class Ui {
 public:
  explicit Ui(platform::Run&) {}
  // Does nothing.
  void init() {}
};

}  // namespace engines::scratch
