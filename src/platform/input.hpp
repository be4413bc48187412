#pragma once
// Touch, tap and key dispatch. Touches go to the objects under the point from the top down
// until a listener answers true, then to the runtime's listeners; a focused object receives
// every later phase of its touch alone. Taps are synthesised on release.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/events.hpp"

namespace platform {

class Input {
 public:
  // `runtimeListeners` receives what no object handled ("touch", "tap") and every "key".
  // `invoke` runs each listener call under the runtime's error guard.
  Input(Display& display, ListenerList& runtimeListeners,
        std::function<bool(const std::function<bool()>&)> invoke);

  // A raw finger event in content units. `finger` names the finger (mouse 0, script ids);
  // each "began" gets a fresh touch id.
  void touch(TouchPhase phase, int finger, float x, float y, double timeMs);
  // Key events; answers whether a listener handled it.
  bool key(const std::string& keyName, KeyPhase phase, double timeMs);

  // Stage focus: every later phase of the touch (or of all touches when id is 0) goes to obj
  // alone; nullptr releases.
  void setFocus(const ObjectPtr& obj, int touchId = 0);
  DisplayObject* focusOf(int touchId) const;
  // Hands a touch in progress to another object (a scroll view): it gets focus and receives
  // the event as a new "began".
  void handOver(const Event& event, const ObjectPtr& target);
  // A scene change: touches in progress no longer reach objects of the scene layer.
  void sceneChanged() { ++sceneGeneration_; }
  // Distance in content units within which a release still counts as a tap.
  float tapSlop = 10.0f;
  int activeTouches() const { return static_cast<int>(touches_.size()); }
  // Whether the touch with this id has begun and has not yet ended or been cancelled.
  bool isTouchActive(int touchId) const;
  // Observers see every touch phase just before it is delivered, wherever it lands and
  // whoever takes it (the path a finger travels); they cannot handle it. Answers an id.
  ListenerId addTouchObserver(std::function<void(const Event&)> fn);
  void removeTouchObserver(ListenerId id);

 private:
  struct TouchState {
    int id;
    float xStart, yStart;
    double startTime;
    int generation;
    bool moved = false;
  };
  bool deliver(Event& e, bool stale);
  bool deliverTo(DisplayObject& o, Event& e);
  // Adds the listening objects under the point to `out`, top first; answers whether the point
  // lies on the object (a group: on one of its children).
  bool collect(DisplayObject& o, const Affine& t, float x, float y, EventType type, bool stale,
               bool groupListens, std::vector<DisplayObject*>& out);
  void tap(const TouchState& t, float x, float y, double timeMs, bool stale);

  Display& display_;
  ListenerList& runtimeListeners_;
  std::function<bool(const std::function<bool()>&)> invoke_;
  std::map<int, TouchState> touches_;  // by finger
  std::vector<std::pair<ListenerId, std::shared_ptr<std::function<void(const Event&)>>>> observers_;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;  // by touch id; 0 for all touches
  int nextId_ = 1;
  int sceneGeneration_ = 0;
  double lastTapTime_ = -1e9;
  float lastTapX_ = 0, lastTapY_ = 0;
  int tapCount_ = 0;
};

}  // namespace platform
