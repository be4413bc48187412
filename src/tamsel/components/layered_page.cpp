/*
 * Runs the life of a popup page built from a layout sheet, from opening through touch handling to
 * removal. open hands the sheet builder a handler that sends each created layer through
 * handleLayer, which binds its touch actions and files it in the layers map. Both ways down, the
 * one after a failed layout and destroy, work from that map. The popup hooks hold the page between
 * open and destroy, while its listeners refer to it weakly.
 */
#include "tamsel/components/layered_page.hpp"

#include <set>

#include "tamsel/configuration/state.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/popups/popup_hooks.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::components {

LayeredPage::LayeredPage(platform::Run& run, std::string name, PageCallbacks callbacks, UIManager::Options options,
                         std::string logTag)
    : name(std::move(name)), callbacks(std::move(callbacks)), options(std::move(options)), run_(run),
      tag_(std::move(logTag)) {}

// Needs a shared_ptr to own the page already, since shared_from_this throws without one, so a
// constructor cannot call it.
void LayeredPage::open() {
  auto& hooks = run_.use<popups::PopupHooks>();
  hooks.sound("effects", "swish");
  std::weak_ptr<LayeredPage> weak = weak_from_this();
  // Replaces any handler the opener put in the options. The page stores these options itself, so a
  // strong handle captured here would make it keep itself alive.
  options.callbacks.handleLayer = [weak](const platform::ObjectPtr& image, const std::string& layer) {
    if (auto self = weak.lock()) self->handleLayer(image, layer);
  };
  hooks.keep(shared_from_this());
  open_ = true;
  try {
    UIManager::createSheet(run_, options);
  } catch (...) {
    // The sheet may have failed half way: the layers filed so far are removed, and clearing open_
    // makes a later destroy do nothing, so the destroy callback stays silent for a page that did
    // not open.
    for (auto& [entry, object] : layers) object->removeSelf();
    layers.clear();
    actions_.clear();
    open_ = false;
    hooks.release(this);
    throw;
  }
}

void LayeredPage::handleLayer(const platform::ObjectPtr& image, const std::string& layer) {
  if (auto it = callbacks.layers.find(layer); it != callbacks.layers.end() && it->second) {
    onRelease(image, [fn = it->second](LayeredPage&, platform::Event& e) { fn(e); });
  }
  bindLayer(image, layer);
  layers[layer] = image;
}

void LayeredPage::onRelease(const platform::ObjectPtr& image, std::function<void(LayeredPage&, platform::Event&)> action) {
  // One listener per layer runs every action bound to it: a second listener would never see
  // the touch that the first one takes the focus for.
  auto& bound = actions_[image.get()];
  if (bound) {
    bound->push_back(std::move(action));
    return;
  }
  bound = std::make_shared<std::vector<Action>>();
  bound->push_back(std::move(action));
  std::weak_ptr<LayeredPage> weak = weak_from_this();
  // Held weakly, so once destroy clears actions_ the listener finds no list and answers false.
  std::weak_ptr<std::vector<Action>> list = bound;
  platform::Run* run = &run_;
  image->addEventListener(platform::EventType::Touch, [weak, list, run](platform::Event& e) {
    auto self = weak.lock();
    auto actions = list.lock();
    if (!self || !actions) return false;
    return run->use<ui::UI>().handleTouchEvent(e, [&](platform::Event& released) {
      auto due = *actions;  // an action may destroy the page
      // The local handle and the copy outlast the loop: when the first of two actions destroys the
      // page, the second still runs, on a page whose layers are already empty.
      for (auto& a : due) a(*self, released);
    });
  });
}

void LayeredPage::destroy() {
  if (!open_) return;
  // Cleared before anything else runs, so a destroy called again from the callback returns at
  // once.
  open_ = false;
  auto& hooks = run_.use<popups::PopupHooks>();
  hooks.sound("effects", "swish");
  auto& stage = run_.runtime().display().stage();
  std::set<platform::Group*> parents;
  for (auto& [entry, object] : layers) {
    // Parents are noted before removeSelf detaches the layer; the stage is left out because it
    // must stay.
    if (object->parent() && object->parent() != &stage) parents.insert(object->parent());
    object->removeSelf();
  }
  layers.clear();
  actions_.clear();
  // The page builder's group of layers is left empty: take it off the screen as well.
  for (auto* group : parents)
    if (group->numChildren() == 0) group->removeSelf();
  auto keep = shared_from_this();  // the hooks may hold the last handle
  hooks.release(this);
  if (callbacks.destroy) {
    run_.use<Logger>().log(tag_, "Calling destroy callback");
    callbacks.destroy();
  }
}

bool LayeredPage::settingOn(const std::string& key) {
  return platform::truthy(run_.use<configuration::State>().get(key));
}

bool LayeredPage::musicAvailable() { return run_.use<popups::PopupHooks>().musicAvailable(); }

void LayeredPage::showIndicator(const platform::ObjectPtr& indicator, bool on) {
  if (indicator) indicator->alpha = on ? 1.0f : 0.0f;
}

void LayeredPage::toggleSoundSetting(const platform::ObjectPtr& indicator) {
  bool on = !settingOn(configuration::State::Keys::SOUND);
  run_.use<configuration::State>().set(configuration::State::Keys::SOUND, on);
  showIndicator(indicator, on);
  run_.use<popups::PopupHooks>().sound("clicks", "click");
}

void LayeredPage::toggleMusicSetting(const platform::ObjectPtr& indicator) {
  auto& hooks = run_.use<popups::PopupHooks>();
  hooks.sound("clicks", "click");
  bool on = !settingOn(configuration::State::Keys::MUSIC);
  run_.use<configuration::State>().set(configuration::State::Keys::MUSIC, on);
  showIndicator(indicator, on);
  if (on) hooks.playMusic();
  else hooks.haltMusic();
}

}  // namespace tamsel::components
