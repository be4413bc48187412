/*
 * Asks a sum and takes a single key press as the answer. During show, the "TextBackground" layer
 * receives the equation and each key layer its label and a release action. Solving compares the
 * pressed key's name with the stored solution, runs the matching callback and hides the popup.
 */
#include "tamsel/popups/ParentGatePopup.hpp"

#include "platform/display/text.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/popups/gate_question.hpp"

namespace tamsel::popups {

using platform::Json;

ParentGatePopup::ParentGatePopup(platform::Run& run, std::string name, PopupCallbacks callbacks)
    : SheetPopup(run, std::move(name), std::move(callbacks), "tamsel.popups.ParentGatePopup.parent_gate_popup",
                 "tamsel/popups/ParentGatePopup/parent_gate_popup.png") {}

// Each call replaces solution, so the text drawn last must be the one on screen.
std::string ParentGatePopup::createEquation() {
  gate::Equation e = gate::createEquation(run_.runtime().random());
  solution = e.solution;
  return e.text;
}

void ParentGatePopup::createEquationTextObject(const platform::ObjectPtr& image) {
  auto& fonts = run_.use<fonts::Fonts>();
  int size = gate::equationFontSize(fonts, image->width(), image->height());
  platform::newText(imageGrp.get(), createEquation(), image->x, image->y, fonts.defaultFont, static_cast<float>(size));
}

void ParentGatePopup::createKeyPad(const std::string& text, const platform::ObjectPtr& image) {
  auto& fonts = run_.use<fonts::Fonts>();
  int size = gate::keyFontSize(fonts, image->width(), image->height());
  platform::newText(imageGrp.get(), text, image->x, image->y, fonts.defaultFont, static_cast<float>(size));
}

void ParentGatePopup::handleOwnLayer(const platform::ObjectPtr& image, const std::string& layer) {
  // Texts go into a group of their own on the stage, which hide removes separately from the
  // layers.
  if (!imageGrp) imageGrp = platform::newGroup(&run_.runtime().display().stage());
  if (layer == "TextBackground") {
    createEquationTextObject(image);
  } else if (gate::isKeyName(layer)) {
    createKeyPad(layer, image);
    // The layer name serves as label and as answer, read back from the touched image in solve.
    image->fields["keypad"] = layer;
    onRelease(image, &ParentGatePopup::solve);
  }
}

void ParentGatePopup::solve(platform::Event& event) {
  auto target = event.target.lock();
  const Json* keypad = target ? platform::member(target->fields, "keypad") : nullptr;
  std::string key = keypad && keypad->is_string() ? keypad->get<std::string>() : std::string();
  run_.runtime().console(" keypad pressed: " + key + " (correct answer is " + solution + ")");
  // Both sides are text: for "3 + 4" only the key "7" matches. A target without a keypad field
  // gives an empty key and fails.
  if (!key.empty() && key == solution) completed();
  else failed();
}

void ParentGatePopup::answer(std::function<void()> callback) {
  try {
    if (callback) callback();
  } catch (...) {
    // Hiding before the rethrow closes the gate even when the callback throws.
    hide();
    throw;
  }
  hide();
}

void ParentGatePopup::completed() { answer(callbacks.completed); }

void ParentGatePopup::failed() { answer(callbacks.failed); }

}  // namespace tamsel::popups
