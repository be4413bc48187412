#pragma once
// tamsel.widgets.popup_parent_gate: a parental gate drawn with plain shapes over a dimmed
// screen: the popup background picture, a close button, the sum of two small numbers and a
// keypad of 1 to 9 in three rows. Any key closes it; only the key of the sum runs the callback
// (before the gate goes, so what it opens lies above the gate). Log tag "PARENT_GATE".
#include <functional>
#include <memory>
#include <string>

#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace tamsel::widgets {

class PopupParentGate {
 public:
  static constexpr const char* kBackground = "assets/popup_background.png";
  static constexpr const char* kClose = "assets/close.png";
  static constexpr const char* kSound = "assets/sounds/swish2.mp3";
  static constexpr const char* kTag = "PARENT_GATE";

  explicit PopupParentGate(platform::Run& run);

  // Builds a gate at the top of the stage and answers its group, which the opener may insert
  // into a group of its own. While a gate is open no second one is made: the open gate's group
  // is answered and its callback stays. Throws AssertionError when a picture is missing.
  platform::GroupPtr openParentGate(std::function<void()> callback);
  // Whether a gate is on the screen.
  bool isOpen() const;

  // The open gate's question and right answer (2 to 9).
  const std::string& question() const { return question_; }
  int answer() const { return answer_; }
  float keyLabelSize() const { return labelSize_; }

 private:
  void close();
  void press(int number);
  platform::GroupPtr makeKey(platform::Group& parent, int number, float side, float x, float y);

  platform::Run& run_;
  int answer_ = 0;
  std::string question_;
  std::function<void()> callback_;
  platform::GroupPtr group_;
  float labelSize_ = 0;
};

}  // namespace tamsel::widgets
