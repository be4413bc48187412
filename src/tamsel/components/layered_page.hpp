#pragma once
// tamsel.components.layered_page (`LayeredPage`): the shape the framework's older pages share
// (the pause panel, the settings page). Constructed with a name, a record of callbacks and the
// layout options of UIManager, a page lays its sheet out at once, binds every layer by its name
// as it is created and files it in `layers`; destroy takes it all off the screen again.
//
// An open page is kept by the popup hooks until destroy, so an opener may drop its handle.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/run.hpp"
#include "tamsel/scripts/ui/UIManager.hpp"

namespace tamsel::components {

using scripts::ui::UIManager;
using TouchCallback = std::function<void(platform::Event&)>;

// The opener's functions, all optional.
struct PageCallbacks {
  std::function<void()> resume, quit, destroy;
  // By a layer's whole name: runs with the touch event when a touch that began on that layer
  // ends over it, beside whatever the page itself binds to the layer.
  std::map<std::string, TouchCallback> layers;
};

class LayeredPage : public std::enable_shared_from_this<LayeredPage> {
 public:
  virtual ~LayeredPage() = default;
  LayeredPage(const LayeredPage&) = delete;
  LayeredPage& operator=(const LayeredPage&) = delete;

  std::string name;  // kept, never shown
  PageCallbacks callbacks;
  UIManager::Options options;  // its callbacks.handleLayer is the page's own binder
  // Every layer by its name ("uiBackground" for the blocker of blockTouch), and what the page
  // adds of its own (the settings page's buttons).
  std::map<std::string, platform::ObjectPtr> layers;

  // Binds one layer: the opener's callback of that whole name, then the page's own bindings.
  void handleLayer(const platform::ObjectPtr& image, const std::string& layer);
  // Plays the swish, removes every object of `layers` and empties it, then runs the destroy
  // callback. A page destroyed already is left alone.
  virtual void destroy();
  bool isOpen() const { return open_; }

 protected:
  // logTag names the page in its log lines ("Pause", "Settings").
  LayeredPage(platform::Run& run, std::string name, PageCallbacks callbacks, UIManager::Options options,
              std::string logTag);
  // Plays the swish and lays the sheet out; throws AssertionError (leaving nothing on the
  // screen) when the layout is missing.
  void open();
  // The page's own bindings of one layer.
  virtual void bindLayer(const platform::ObjectPtr& image, const std::string& layer) = 0;
  // Runs action when a touch that began on the image ends over it (the toolkit's focus-tracking
  // touch handler). Actions bound to one image run in binding order on the same touch.
  void onRelease(const platform::ObjectPtr& image, std::function<void(LayeredPage&, platform::Event&)> action);
  template <class T>
  void onRelease(const platform::ObjectPtr& image, void (T::*method)()) {
    onRelease(image, [method](LayeredPage& p, platform::Event&) { (static_cast<T&>(p).*method)(); });
  }

  // Sound on or off: stored first, so the click that follows is heard only when switched on.
  void toggleSoundSetting(const platform::ObjectPtr& indicator);
  // Music on or off: the click first, then the setting, then the tune started or stopped.
  void toggleMusicSetting(const platform::ObjectPtr& indicator);
  bool musicAvailable();
  // Whether the state value is a true value (absent counts as off).
  bool settingOn(const std::string& key);
  static void showIndicator(const platform::ObjectPtr& indicator, bool on);

  platform::Run& run_;
  std::string tag_;

 private:
  using Action = std::function<void(LayeredPage&, platform::Event&)>;
  std::map<const platform::DisplayObject*, std::shared_ptr<std::vector<Action>>> actions_;
  bool open_ = false;
};

}  // namespace tamsel::components
