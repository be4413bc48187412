#pragma once
// tamsel.popups.SheetPopup (`SheetPopup`): the shape every popup type of the popup manager
// has. A picture built from a sheet layout's layers, whose layers become buttons by their
// names: a layer named in the callbacks runs that callback when released, the close layer
// closes the popup, and each type gives its own layers their behaviour.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/run.hpp"
#include "tamsel/popups/popup_hooks.hpp"

namespace tamsel::popups {

// The named callbacks a caller hands to a popup.
struct PopupCallbacks {
  std::function<void()> completed;  // parental gate: the right key, before the gate closes
  std::function<void()> failed;     // parental gate: a wrong key, before the gate closes
  // By a layer's full name ("RateButton", "OkButton", "09_CloseButton_", ...): runs with the
  // touch event when that layer is released. A name that no layer has is never called.
  std::map<std::string, TouchCallback> layers;

  // The callback of a layer, or nullptr.
  const TouchCallback* forLayer(const std::string& layer) const;
};

class SheetPopup : public std::enable_shared_from_this<SheetPopup> {
 public:
  // Draws nothing. layoutModule is a description's load name, layoutImage its packed image in
  // the resource folder.
  SheetPopup(platform::Run& run, std::string name, PopupCallbacks callbacks, std::string layoutModule,
             std::string layoutImage);
  virtual ~SheetPopup() = default;
  SheetPopup(const SheetPopup&) = delete;
  SheetPopup& operator=(const SheetPopup&) = delete;

  static constexpr const char* kSwish = "tamsel/popups/audio/swish2.mp3";

  std::string name;           // names the instance; changes nothing
  PopupCallbacks callbacks;
  std::shared_ptr<platform::Rect> background;  // the dimming layer, handed over by the wrapper
  platform::GroupPtr popupObject;              // one image per layer, made by show
  platform::GroupPtr imageGrp;                 // texts over the layers (the parental gate)

  // Plays the swish and lays the layout out at the top of the screen in a box of w x h
  // centred on (cx, cy), each layer passed through handleLayer. Throws AssertionError when
  // the layout or its image is missing or the box is empty; nothing is left on the screen then. A popup already
  // shown is left as it is (with a warning).
  virtual void show(float popupWidth, float popupHeight, float popupCenterX, float popupCenterY);
  // Plays the swish and removes the layers, the dimming layer and imageGrp; again and again
  // safe (each call plays the swish).
  virtual void hide();
  bool isShown() const { return popupObject && !popupObject->isRemoved(); }

  // Binds the layer to the callback held under its name (released -> callback(event)).
  void setCallback(const platform::ObjectPtr& image, const std::string& layer);
  // Per layer while show builds: the callback binding, the close layer, then the type's own.
  void handleLayer(const platform::ObjectPtr& image, const std::string& layer);

  const std::string& layoutModule() const { return layoutModule_; }
  const std::string& layoutImage() const { return layoutImage_; }

 protected:
  // Whether the layer closes the popup when released.
  virtual bool isCloseLayer(const std::string& layer) const { return layer == "CloseButton"; }
  // The type's own layers.
  virtual void handleOwnLayer(const platform::ObjectPtr&, const std::string&) {}
  // Types that log their box at DUMP level when shown (rate popup, reward notice).
  virtual bool logsBox() const { return false; }

  // A button listener on the layer: action(popup, event) on release (the button rule of
  // hooks()); actions bound to one layer run in the order they were bound.
  void onRelease(const platform::ObjectPtr& image, std::function<void(SheetPopup&, platform::Event&)> action);
  template <class T>
  void onRelease(const platform::ObjectPtr& image, void (T::*method)()) {
    onRelease(image, [method](SheetPopup& p, platform::Event&) { (static_cast<T&>(p).*method)(); });
  }
  template <class T>
  void onRelease(const platform::ObjectPtr& image, void (T::*method)(platform::Event&)) {
    onRelease(image, [method](SheetPopup& p, platform::Event& e) { (static_cast<T&>(p).*method)(e); });
  }

  PopupHooks& hooks();
  platform::Run& run_;

 private:
  using Action = std::function<void(SheetPopup&, platform::Event&)>;
  std::string layoutModule_, layoutImage_;
  std::map<const platform::DisplayObject*, std::shared_ptr<std::vector<Action>>> actions_;
};

}  // namespace tamsel::popups
