/*
 * Keeps scene objects by name and moves between them, running each phase through the invoke_
 * guard. A scene object is built on first entry, and its view is made whenever it is entered
 * without one. Requests made during a change are queued, and removed scenes are kept in graveyard_
 * until the change ends, so pointers held by change() stay valid.
 */
#include "platform/scenes.hpp"

#include <stdexcept>

namespace platform {

Scenes::Scenes(GroupPtr layer, std::function<void()> onChange, std::function<void(const std::function<void()>&)> invoke)
    : layer_(std::move(layer)), onChange_(std::move(onChange)), invoke_(std::move(invoke)) {}

// Registering a name again affects the next object built; a scene that already exists stays as it
// is.
void Scenes::registerScene(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

Scene* Scenes::getScene(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

Json Scenes::getVariable(const std::string& key) const {
  auto it = vars_.find(key);
  return it == vars_.end() ? Json() : it->second;
}

void Scenes::gotoScene(const std::string& name, Json params) {
  if (!factories_.count(name)) throw std::runtime_error("module '" + name + "' not found: no scene of that name");
  if (changing_) {
    queued_.emplace_back(name, std::move(params));
    return;
  }
  changing_ = true;
  change(name, std::move(params));
  // Also picks up requests queued by the changes run here, each entered in full and in order.
  while (!queued_.empty()) {
    auto next = std::move(queued_.front());
    queued_.pop_front();
    change(next.first, std::move(next.second));
  }
  changing_ = false;
  graveyard_.clear();
}

void Scenes::change(const std::string& name, Json params) {
  if (onChange_) onChange_();
  Scene* out = current_.empty() ? nullptr : getScene(current_);
  std::string outName = current_;
  if (out && outName == name) {
    // Going to the current scene again re-runs its hide and show.
  }
  SceneEvent ev;
  // One event object serves the hide and show calls, so the outgoing scene sees the new scene's
  // parameters, and a handler's edits reach the later phases.
  ev.params = params.is_null() ? Json::object() : params;
  if (out) {
    ev.phase = ScenePhase::Will;
    invoke_([&] { out->hide(ev); });
  }
  auto& slot = scenes_[name];
  if (!slot) {
    slot = factories_[name]();
    slot->sceneName = name;
  }
  Scene* in = slot.get();
  if (!in->view) {
    in->view = std::make_shared<Group>();
    in->view->name = name;
    // Hidden until create has filled it, and already in the layer when create runs.
    in->view->isVisible = false;
    layer_->insert(in->view);
    SceneEvent ce;
    ce.params = ev.params;
    invoke_([&] { in->create(ce); });
  }
  in->view->isVisible = true;
  in->view->toFront();
  previous_ = outName;
  // Set before show, so from here on removeScene() refuses the new scene and accepts the old one.
  current_ = name;
  if (onEnter) onEnter(name);
  ev.phase = ScenePhase::Will;
  invoke_([&] { in->show(ev); });
  if (out && out != in) {
    ev.phase = ScenePhase::Did;
    invoke_([&] { out->hide(ev); });
    // The old scene may have lost its view by now through a removeScene() call in one of the
    // phases.
    if (out->view) out->view->isVisible = false;
  }
  ev.phase = ScenePhase::Did;
  invoke_([&] { in->show(ev); });
  if (out && out != in && recycleOnSceneChange && current_ == name) destroyView(*out);
}

void Scenes::destroyView(Scene& s) {
  if (!s.view) return;
  SceneEvent ev;
  invoke_([&] { s.destroy(ev); });
  // Tested again because destroy may have cleared the view itself.
  if (s.view) s.view->removeSelf();
  s.view.reset();
}

void Scenes::removeScene(const std::string& name, bool shouldRecycle) {
  if (name == current_) return;
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  destroyView(*it->second);
  if (!shouldRecycle) {
    graveyard_.push_back(std::move(it->second));
    scenes_.erase(it);
    if (!changing_) graveyard_.clear();
  }
}

void Scenes::removeHidden(bool shouldRecycle) {
  // The names are collected first because removeScene() can erase entries from the map being
  // walked.
  std::vector<std::string> names;
  for (auto& [n, s] : scenes_)
    if (n != current_) names.push_back(n);
  for (auto& n : names) removeScene(n, shouldRecycle);
}

}  // namespace platform
