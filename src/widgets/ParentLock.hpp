#pragma once
// widgets.ParentLock: a parental gate in a modal widget-kit window captioned "Parent Gate": the
// sum of two numbers from 1 to 4, and the numbers 1 to 9 as buttons in three rows. Any number
// closes the window; the right one then runs parentLockCallback. One try, no timeout.
//
// First load: selects the kit's stock theme (the copy in widgets/themes), publishes the
// globals isTablet (a screen side of 1024 device pixels or more) and GUIScale (0.5 on
// tablets, else 1), and lets the kit's windows follow all four orientations.
#include <functional>
#include <string>

#include "platform/run.hpp"

namespace widgets {

class ParentLock {
 public:
  static constexpr const char* kWindow = "WIN_SAMPLE";
  static constexpr const char* kThemeFolder = "widgets/themes";

  explicit ParentLock(platform::Run& run);

  // The action after a right answer; the opener sets it before create(). Unset: a right
  // answer only closes the window.
  std::function<void()> parentLockCallback;
  bool isTablet = false;
  float GUIScale = 1;

  // Opens a new window. A second one while the first is open is refused by the kit (logged).
  void create();
  // The sum the open window asks for; 0 when none is open.
  int answer() const { return answer_; }

 private:
  void onNumber(int number);
  platform::Run& run_;
  int answer_ = 0;
};

}  // namespace widgets
