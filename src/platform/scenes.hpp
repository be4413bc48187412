#pragma once
// Named scenes with create, show, hide and destroy phases.
//
// Going from scene A to scene B (no transition), the phases run in this order:
//   A hide "will", B create (when B has no view yet), B show "will", A hide "did", B show "did",
//   then, with recycleOnSceneChange, A destroy and the removal of A's view.
// A gotoScene made while a change is running waits until that change has finished.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display/object.hpp"
#include "platform/events.hpp"
#include "platform/json.hpp"

namespace platform {

class Scenes;

struct SceneEvent {
  ScenePhase phase = ScenePhase::Will;  // show and hide
  Json params = Json::object();
};

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(SceneEvent&) {}
  virtual void show(SceneEvent&) {}
  virtual void hide(SceneEvent&) {}
  virtual void destroy(SceneEvent&) {}
  // The scene's display group; set before create, cleared after destroy.
  GroupPtr view;
  std::string sceneName;
};

class Scenes {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  // `layer` holds the scenes' views; `onChange` runs when a change starts (the input's
  // stale-touch rule); `invoke` guards each phase call.
  Scenes(GroupPtr layer, std::function<void()> onChange, std::function<void(const std::function<void()>&)> invoke);

  void registerScene(const std::string& name, Factory factory);
  bool isRegistered(const std::string& name) const { return factories_.count(name) != 0; }
  // Goes to a registered scene; an unknown name throws std::runtime_error.
  void gotoScene(const std::string& name, Json params = Json::object());
  std::string currentName() const { return current_; }
  std::string previousName() const { return previous_; }
  Scene* getScene(const std::string& name) const;
  // Destroys a scene that is not the current one; with shouldRecycle the scene object stays
  // (only its view goes).
  void removeScene(const std::string& name, bool shouldRecycle = false);
  // Removes every scene but the current one.
  void removeHidden(bool shouldRecycle = false);
  bool recycleOnSceneChange = false;

  // The store of scene variables.
  void setVariable(const std::string& key, Json value) { vars_[key] = std::move(value); }
  Json getVariable(const std::string& key) const;
  // Called with each scene entered (name), for the run's event log.
  std::function<void(const std::string&)> onEnter;

 private:
  void change(const std::string& name, Json params);
  void destroyView(Scene& s);
  GroupPtr layer_;
  std::function<void()> onChange_;
  std::function<void(const std::function<void()>&)> invoke_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> scenes_;
  std::map<std::string, Json> vars_;
  std::string current_, previous_;
  bool changing_ = false;
  std::deque<std::pair<std::string, Json>> queued_;
  // Scenes removed while a change runs live until it ends (one may be running its own phase).
  std::vector<std::unique_ptr<Scene>> graveyard_;
};

}  // namespace platform
