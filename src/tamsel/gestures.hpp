#pragma once
// tamsel.gestures: turns the touches on display objects into a tap, a one-finger pan that
// drags a pan object, a two-finger pinch that zooms a zoom object about the fingers' centre,
// and hold-to-slide, in which the sliding finger reports a tap on every object it passes.
// Several objects may share one pan object (and its slide state) and one zoom object.
//
// A finger pans once it lies more than kPanThreshold units from where it touched down on
// either axis; holding still for kHoldMs starts slide mode (when the pan object allows it).
// Only the touch-down is reported handled; every other phase passes on to what lies beneath.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace tamsel::gestures {

inline constexpr float kPanThreshold = 10;
inline constexpr double kHoldMs = 500;

// Called with a point in content coordinates.
using TapCallback = std::function<void(platform::DisplayObject& object, float x, float y)>;

struct Settings {
  platform::ObjectPtr object;       // receives the touches
  TapCallback onTap;                // optional
  platform::ObjectPtr panObject;    // required: moved by a pan, holds the slide state
  platform::ObjectPtr zoomObject;   // optional: without it two fingers do nothing
  bool slide = false;               // turns hold-to-slide on for the pan object
};

// One finger down on an object.
struct Finger {
  float x = 0, y = 0;                          // last position, content units
  std::optional<float> distance, prevDistance; // to the fingers' centre, latest and previous tracking
};

// What an object with the gesture listener keeps.
struct TouchRecord {
  TapCallback onTap;
  std::weak_ptr<platform::DisplayObject> panObject, zoomObject;
  std::map<std::string, Finger> dots;  // by touch id as text
  platform::Point prevCentre;
  bool hasFocus = false;
  std::string touchState;              // "tap", "pan", "zoom", "none", or empty (idle)
};

// What a pan object keeps, shared by every object that names it.
struct PanState {
  bool slideEnabled = false;
  std::uint64_t slideTimer = 0;  // the hold timer; stays set after it fires until the slide ends
  std::string type;              // "slide" during slide mode
  float markX = 0, markY = 0;    // the pan object's position when the first finger touched down
};

class Gestures {
 public:
  explicit Gestures(platform::Run& run) : run_(run) {}

  // Attaches the gesture listener to settings.object. A missing object or pan object is
  // logged and attaches nothing.
  void newTouch(const Settings& settings);
  // Ends slide mode on the target's pan object, cancels and forgets its hold timer, releases
  // the touch focus and sets the target idle; its finger records and hasFocus stay.
  void cancel(platform::DisplayObject& target);
  // Multiplies the object's scales by `scale`, then calls its onZoom (setOnZoom) when it has one.
  void applyScaling(platform::DisplayObject& object, float scale);
  void setOnZoom(const platform::ObjectPtr& object, std::function<void(platform::DisplayObject&)> onZoom);

  // The state kept for an object or a pan object, or nullptr.
  const TouchRecord* record(const platform::DisplayObject& object) const;
  const PanState* panState(const platform::DisplayObject& panObject) const;

 private:
  template <class T>
  struct Slot {
    std::weak_ptr<platform::DisplayObject> owner;
    std::shared_ptr<T> value;
  };
  template <class T>
  static std::shared_ptr<T> lookup(const std::vector<Slot<T>>& slots, const platform::DisplayObject* o);
  template <class T>
  static std::shared_ptr<T> attach(std::vector<Slot<T>>& slots, const platform::ObjectPtr& o);

  bool onTouch(platform::DisplayObject& object, TouchRecord& r, platform::Event& e);
  void touchDown(platform::DisplayObject& object, TouchRecord& r, PanState& pan, platform::DisplayObject& panObject,
                 platform::Event& e);
  void move(TouchRecord& r, PanState& pan, platform::DisplayObject& panObject, platform::Event& e);
  void lift(platform::DisplayObject& object, TouchRecord& r, PanState& pan, platform::Event& e);
  void hold(const std::weak_ptr<platform::DisplayObject>& object, const std::weak_ptr<TouchRecord>& r,
            const std::weak_ptr<PanState>& pan, float x, float y);
  void forgetTimer(PanState& pan);
  void releaseFocus();

  platform::Run& run_;
  std::vector<Slot<TouchRecord>> records_;
  std::vector<Slot<PanState>> pans_;
  std::vector<Slot<std::function<void(platform::DisplayObject&)>>> zoomHandlers_;
};

}  // namespace tamsel::gestures
