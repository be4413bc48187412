#pragma once
// engines.memo.popups.win: the popup after a completed board: no title, no CLOSE, and three
// stars that fly in, each with its sound and a glitter burst, then the "badge" sound. The
// stars' tweens and the badge timer belong to the stars group: removing the popup ends them.
#include "engines/memo/popups/base.hpp"

namespace engines::memo::popups {

class WinPopup {
 public:
  static constexpr const char* TAG = "WIN";
  static constexpr double STAR_DELAY = 200, STAR_STEP = 500, STAR_TIME = 200, BADGE_DELAY = 400;  // ms
  static constexpr float STAR_START_SCALE = 4;

  explicit WinPopup(platform::Run& run) : run_(run) {}
  platform::GroupPtr create(const PopupCallbacks& callbacks);
  // The stars group, inserted into the popup above its controls.
  void showStars(platform::Group& popup);

 private:
  void starLanded(const platform::GroupPtr& stars, int i, float x, float y);
  platform::Run& run_;
};

}  // namespace engines::memo::popups
