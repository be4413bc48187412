#pragma once
// tamsel.widgets.popup_settings: a settings popup drawn with plain shapes, in the style of the
// code-drawn gate: a dimmed screen, the popup background, a close button and a column of four
// text buttons, the toggles "sound" and "parent gate" and the actions "privacy policy" and
// "rate". The gate toggle (only to switch off) and the actions (while the gate setting is on)
// pass the code-drawn gate first. Log tag "SETTINGS".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace tamsel::widgets {

class PopupSettings {
 public:
  static constexpr const char* kSound = "assets/sounds/swish2.mp3";
  static constexpr const char* kTag = "SETTINGS";

  // Takes the button sizes from the screen globals of this moment; they stay for the run.
  explicit PopupSettings(platform::Run& run);

  // Builds a popup at the top of the stage and answers its group. Throws AssertionError when a
  // picture is missing.
  platform::GroupPtr openSettings();

  // One button of the column.
  struct Button {
    std::string label;
    bool toggle = false;
    bool requiresGate = false;
    bool on = false;                 // toggles only
    std::function<void()> onAction;  // a toggle's on action, an action button's action
    std::function<void()> offAction;
    platform::GroupPtr group;        // its shape first, then its label
  };
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
  platform::GroupPtr popup() const { return popup_; }

  float buttonWidth() const { return buttonW_; }
  float buttonHeight() const { return buttonH_; }
  float labelSize() const { return labelSize_; }

 private:
  std::shared_ptr<Button> addButton(platform::Group& parent, std::string label, bool toggle, bool requiresGate,
                                    bool on, std::function<void()> onAction, std::function<void()> offAction,
                                    float y);
  void act(const std::shared_ptr<Button>& button);
  void paint(Button& button);
  void openLink(const std::string& what, const std::optional<std::string>& link);
  void openGate(std::function<void()> onRight);

  platform::Run& run_;
  float buttonW_, buttonH_, labelSize_;
  platform::GroupPtr popup_;
  std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace tamsel::widgets
