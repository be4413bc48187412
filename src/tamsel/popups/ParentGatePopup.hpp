#pragma once
// tamsel.popups.ParentGatePopup (`ParentGatePopup`): the parental gate. It shows the sum of two
// small numbers and ten number keys; one key press answers (the right key runs `completed`,
// any other `failed`) and the gate closes either way; the close button closes it with no
// callback. Layout tamsel.popups.ParentGatePopup.parent_gate_popup.
#include "tamsel/popups/SheetPopup.hpp"

namespace tamsel::popups {

class ParentGatePopup : public SheetPopup {
 public:
  ParentGatePopup(platform::Run& run, std::string name, PopupCallbacks callbacks);

  std::string solution;  // the sum as text, drawn by createEquation

  // Draws a new equation, stores its solution and answers its text ("3 + 4").
  std::string createEquation();
  // The equation text in imageGrp at the layer's centre.
  void createEquationTextObject(const platform::ObjectPtr& image);
  // The key's label in imageGrp at the layer's centre.
  void createKeyPad(const std::string& text, const platform::ObjectPtr& image);
  // A released key: the right one runs completed(), any other failed().
  void solve(platform::Event& event);
  // The callback of that name when given, then hide (also when the callback throws).
  void completed();
  void failed();

 protected:
  void handleOwnLayer(const platform::ObjectPtr& image, const std::string& layer) override;

 private:
  void answer(std::function<void()> callback);
};

}  // namespace tamsel::popups
