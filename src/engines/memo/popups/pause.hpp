#pragma once
// engines.memo.popups.pause: the popup of the pause button, titled "PAUSE", whose CLOSE calls
// the same callback as PLAY.
#include "engines/memo/popups/base.hpp"

namespace engines::memo::popups {

class PausePopup {
 public:
  static constexpr const char* TAG = "PAUSE";
  explicit PausePopup(platform::Run& run) : run_(run) {}
  platform::GroupPtr create(const PopupCallbacks& callbacks);

 private:
  platform::Run& run_;
};

}  // namespace engines::memo::popups
