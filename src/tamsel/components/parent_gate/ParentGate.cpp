/*
 * Shows a panel that asks an equation and takes a single key press as the answer. create builds
 * the object and runs init, which lays out the sheet; handleLayer then turns the named layers into
 * the equation text, the answer keys and the close button. A press goes to solve, which compares
 * the key with solution and runs one of the two callbacks through answer, and destroy clears the
 * screen. The layers map ties these steps together: handleLayer fills it, isOpen reads it and
 * destroy empties it.
 */
#include "tamsel/components/parent_gate/ParentGate.hpp"

#include <set>

#include "platform/display/text.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/popups/gate_question.hpp"
#include "tamsel/popups/popup_hooks.hpp"

namespace tamsel::components::parent_gate {

namespace gate = popups::gate;
using platform::Json;

std::shared_ptr<ParentGate> ParentGate::create(platform::Run& run, std::string name, PopupCallbacks callbacks,
                                               UIManager::Options options) {
  // init calls weak_from_this and shared_from_this, which need a shared_ptr that already owns the
  // object, so it cannot run inside the constructor.
  auto g = std::make_shared<ParentGate>(run, std::move(name), std::move(callbacks), std::move(options));
  g->init();
  return g;
}

ParentGate::ParentGate(platform::Run& run, std::string name, PopupCallbacks callbacks, UIManager::Options options)
    : name(std::move(name)), callbacks(std::move(callbacks)), options(std::move(options)), run_(run) {}

void ParentGate::init() {
  auto& hooks = run_.use<popups::PopupHooks>();
  hooks.soundFile(kSwish);
  std::weak_ptr<ParentGate> weak = weak_from_this();
  // options is a member, so a shared pointer captured here would make the gate own itself and
  // never be freed. The weak one finds it only while something else holds it.
  options.callbacks.handleLayer = [weak](const platform::ObjectPtr& image, const std::string& layer) {
    if (auto self = weak.lock()) self->handleLayer(image, layer, self->name);
  };
  options.descriptionName = kDescription;
  options.imageSheetName = kImage;
  // Handed over before the layout starts, so that both ways out, destroy and the catch block
  // below, have a matching release.
  hooks.keep(shared_from_this());
  try {
    UIManager::createSheet(run_, options);
  } catch (...) {
    // What handleLayer stored before the throw is taken off the screen here. This does not go
    // through destroy, which would play the swish again for a gate that never opened.
    for (auto& [entry, object] : layers) object->removeSelf();
    layers.clear();
    hooks.release(this);
    throw;
  }
}

void ParentGate::onRelease(const platform::ObjectPtr& image, std::function<void(ParentGate&, platform::Event&)> action) {
  std::weak_ptr<ParentGate> weak = weak_from_this();
  platform::Run* run = &run_;
  popups::PopupHooks::pressOnPlate(image);
  image->addEventListener(platform::EventType::Touch, [weak, run, action = std::move(action)](platform::Event& e) {
    // The locked pointer keeps the gate alive until the action returns, even when that action is
    // solve or destroy and the hooks release the gate midway.
    auto self = weak.lock();
    if (!self) return false;
    return run->use<popups::PopupHooks>().buttonTouch(e, [&](platform::Event& released) { action(*self, released); });
  });
}

void ParentGate::handleLayer(const platform::ObjectPtr& image, const std::string& layer,
                             const std::string& instanceName) {
  run_.runtime().console("handleLayer " + layer + " in class " + instanceName);
  // Stored before anything else is made from it, so a throw further down still leaves the image
  // where the clean-up in init finds it.
  layers[layer] = image;
  if (layer == "TextBackground") {
    createEquationTextObject(image);
  } else if (gate::isKeyName(layer)) {
    createKeyPad(layer, image);
    // The listener is the same for all keys, so the image itself carries its key name; solve reads
    // it back from this field.
    image->fields["keypad"] = layer;
    onRelease(image, [](ParentGate& g, platform::Event& e) { g.solve(e); });
  } else if (layer == "CloseButton") {
    onRelease(image, [](ParentGate& g, platform::Event&) {
      g.run_.runtime().console(g.name + " close button");
      g.destroy();
    });
  }
}

// Text and answer come from one draw. A further call replaces solution, so its text must also be
// the one on the screen.
std::string ParentGate::createEquation() {
  gate::Equation e = gate::createEquation(run_.runtime().random());
  solution = e.solution;
  return e.text;
}

void ParentGate::createEquationTextObject(const platform::ObjectPtr& image) {
  auto& fonts = run_.use<fonts::Fonts>();
  int size = gate::equationFontSize(fonts, image->width(), image->height());
  layers["equationText"] = platform::newText(&run_.runtime().display().stage(), createEquation(), image->x, image->y,
                                             fonts.defaultFont, static_cast<float>(size));
}

void ParentGate::createKeyPad(const std::string& text, const platform::ObjectPtr& image) {
  run_.runtime().console("Creating keypad with text " + text);
  auto& fonts = run_.use<fonts::Fonts>();
  int size = gate::keyFontSize(fonts, image->width(), image->height());
  // The label goes on the stage at the image's position, under its own entry: a key layer "7"
  // would get "7text". Without that entry destroy would leave the label behind.
  layers[text + "text"] = platform::newText(&run_.runtime().display().stage(), text, image->x, image->y,
                                            fonts.defaultFont, static_cast<float>(size));
}

void ParentGate::solve(platform::Event& event) {
  auto target = event.target.lock();
  const Json* keypad = target ? platform::member(target->fields, "keypad") : nullptr;
  std::string key = keypad && keypad->is_string() ? keypad->get<std::string>() : std::string();
  run_.runtime().console(" keypad pressed: " + key);
  // An empty key means the target is gone or has no keypad name, and it counts as a wrong answer.
  // There is no second try, since both branches end in destroy.
  if (!key.empty() && key == solution) completed();
  else failed();
}

// The callback is taken by value, so it stays whole if it changes the gate's callbacks while
// running. The gate is still open at that moment: layers is emptied only afterwards, and isOpen
// answers true inside the callback.
void ParentGate::answer(std::function<void()> callback) {
  try {
    if (callback) callback();
  } catch (...) {
    destroy();
    throw;
  }
  destroy();
}

void ParentGate::completed() {
  run_.runtime().console("ParentGate:completed");
  answer(callbacks.completed);
}

void ParentGate::failed() {
  run_.runtime().console("ParentGate:failed");
  answer(callbacks.failed);
}

void ParentGate::destroy() {
  auto& console = run_.runtime();
  console.console("ParentGate:destroy");
  run_.use<popups::PopupHooks>().soundFile(kSwish);
  auto& stage = run_.runtime().display().stage();
  std::set<platform::Group*> parents;
  for (auto& [entry, object] : layers) {
    console.console("ParentGate:destroy: Destroying " + entry);
    // Parents are noted before removeSelf detaches the object. The stage is left out because the
    // text objects sit directly on it and it must outlive the gate.
    if (object->parent() && object->parent() != &stage) parents.insert(object->parent());
    object->removeSelf();
  }
  layers.clear();
  // The page builder's group of layers is left empty: take it off the screen as well.
  for (auto* group : parents)
    if (group->numChildren() == 0) group->removeSelf();
  // Last on purpose: the hooks may hold the final reference, so no member is touched after this
  // call.
  run_.use<popups::PopupHooks>().release(this);
}

}  // namespace tamsel::components::parent_gate
