#pragma once
// tamsel.components.parent_gate.ParentGate (`ParentGate`): the older class form of the
// parental gate, used by the older settings page. It asks the same question as the gate popup
// but draws itself at once when made, has no dimming layer (the options' blockTouch asks the
// page builder for an invisible touch-swallowing box instead), keeps every object it made in
// `layers`, and closes with destroy. Layout tamsel.components.parent_gate.parent_gate_popup.
#include <map>
#include <memory>
#include <string>

#include "platform/run.hpp"
#include "tamsel/popups/SheetPopup.hpp"
#include "tamsel/scripts/ui/UIManager.hpp"

namespace tamsel::components::parent_gate {

using popups::PopupCallbacks;
using scripts::ui::UIManager;

class ParentGate : public std::enable_shared_from_this<ParentGate> {
 public:
  static constexpr const char* kSwish = "assets/sounds/swish2.mp3";
  static constexpr const char* kDescription = "tamsel.components.parent_gate.parent_gate_popup";
  static constexpr const char* kImage = "tamsel/components/parent_gate/parent_gate_popup.png";

  // Makes the gate and runs init. options give the box (targetWidth, targetHeight, centerPosX,
  // centerPosY) and blockTouch. Throws AssertionError when the layout is missing, leaving
  // nothing on the screen.
  static std::shared_ptr<ParentGate> create(platform::Run& run, std::string name, PopupCallbacks callbacks,
                                            UIManager::Options options);
  // Draws nothing; create is the way to make one.
  ParentGate(platform::Run& run, std::string name, PopupCallbacks callbacks, UIManager::Options options);

  std::string name;
  PopupCallbacks callbacks;
  UIManager::Options options;  // gains callbacks.handleLayer, descriptionName and imageSheetName
  std::string solution;
  // Every layer under its name, the equation under "equationText", each key label under the
  // key's name followed by "text".
  std::map<std::string, platform::ObjectPtr> layers;

  // Plays the swish and lays the gate out through UIManager.
  void init();
  void handleLayer(const platform::ObjectPtr& image, const std::string& layer, const std::string& instanceName);
  std::string createEquation();
  void createEquationTextObject(const platform::ObjectPtr& image);
  void createKeyPad(const std::string& text, const platform::ObjectPtr& image);
  void solve(platform::Event& event);
  // The callback of that name when given, then destroy (also when the callback throws).
  void completed();
  void failed();
  // Plays the swish, removes every object in layers and empties it; safe to repeat.
  void destroy();
  bool isOpen() const { return !layers.empty(); }

 private:
  void onRelease(const platform::ObjectPtr& image, std::function<void(ParentGate&, platform::Event&)> action);
  void answer(std::function<void()> callback);
  platform::Run& run_;
};

}  // namespace tamsel::components::parent_gate
