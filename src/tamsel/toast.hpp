#pragma once
// tamsel.toast: a short message that slides down from the top edge in a dark band, stays and
// slides back up, without blocking input. Toasts are independent: no queue, later ones on top.
//
// Timeline from show: slide in 0-500 ms, in place until 2000 ms, slide out 2000-2500 ms, removed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

// One toast. Its group lies on the stage above every scene and belongs to none; the group's
// origin is the middle of the band's bottom edge.
class ToastMessage : public std::enable_shared_from_this<ToastMessage> {
 public:
  static constexpr double kSlideMs = 500, kHideAfterMs = 2000;
  static constexpr float kFontSize = 18;
  // The toast's own tween tag: a mode cancelling its tweens never stops a toast's slide.
  static constexpr const char* kTweenTag = "tamsel.toast";
  static constexpr float kMinFontSize = 8, kTextMargin = 8;

  ToastMessage(platform::Run& run, const std::string& message);

  platform::GroupPtr messageGroup;                  // nullptr once removed
  std::shared_ptr<platform::Rect> bg;               // content width x 15 % (10 % with reduceSize) of its height
  std::shared_ptr<platform::Text> messageText;      // default font, one line at size 18 when it fits, else wrapped inside the band
  std::vector<std::uint64_t> transitionStash;       // tweens started, in order
  std::vector<std::uint64_t> timerStash;            // timers started

  // Slides the band in (500 ms, inOutExpo) and starts the 2000 ms timer of hideDialogue.
  void showDialogue();
  // Slides the band back out (500 ms); when done the band, text and group are removed.
  void hideDialogue();
  // Cancels every stored tween and timer and removes what is still there at once.
  void cleanUp();

  // Vertical positions of the group: hidden (band bottom on the screen's top edge) and shown
  // (band bottom its own height below the content area's top).
  float hiddenY() const { return hiddenY_; }
  float shownY() const { return shownY_; }

 private:
  void removeAll();
  std::shared_ptr<platform::Text> fittedText(const std::string& message, const std::string& font, float width,
                                             float height);
  platform::Run& run_;
  float hiddenY_ = 0, shownY_ = 0;
};

class Toast {
 public:
  explicit Toast(platform::Run& run) : run_(run) {}

  // createMessage(text) then showDialogue(); answers the toast. `options` is ignored.
  std::shared_ptr<ToastMessage> show(const std::string& text, const platform::Json& options = platform::Json());
  // A new toast, built on the stage at its hidden position.
  std::shared_ptr<ToastMessage> createMessage(const std::string& message);

 private:
  platform::Run& run_;
};

}  // namespace tamsel
