#pragma once
// engines.memo.popups.start: the popup over a new board, titled "MEMO", without CLOSE.
#include "engines/memo/popups/base.hpp"

namespace engines::memo::popups {

class StartPopup {
 public:
  static constexpr const char* TAG = "START";
  explicit StartPopup(platform::Run& run) : run_(run) {}
  platform::GroupPtr create(const PopupCallbacks& callbacks);

 private:
  platform::Run& run_;
};

}  // namespace engines::memo::popups
