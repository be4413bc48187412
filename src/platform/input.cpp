/*
 * Turns raw finger and key input into events and finds who receives them. A touch goes to the
 * observers first, then either to the object holding its focus or, by hit testing, to the objects
 * under the point and last to the runtime listeners. An ended touch that stayed within tapSlop
 * also produces a tap. Listeners and observers are called through invoke_. Each touch remembers
 * the scene generation it began in, and once that has changed it no longer reaches the scene
 * layer.
 */
#include "platform/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/container.hpp"

namespace platform {

Input::Input(Display& display, ListenerList& runtimeListeners,
             std::function<bool(const std::function<bool()>&)> invoke)
    : display_(display), runtimeListeners_(runtimeListeners), invoke_(std::move(invoke)) {}

void Input::setFocus(const ObjectPtr& obj, int touchId) {
  if (obj) focus_[touchId] = obj;
  else focus_.erase(touchId);
}

bool Input::isTouchActive(int touchId) const {
  for (auto& [finger, t] : touches_)
    if (t.id == touchId) return true;
  return false;
}

ListenerId Input::addTouchObserver(std::function<void(const Event&)> fn) {
  ListenerId id = nextListenerId();
  // Shared, so the copy that touch() iterates keeps a function alive even if it removes itself
  // while running.
  observers_.emplace_back(id, std::make_shared<std::function<void(const Event&)>>(std::move(fn)));
  return id;
}

void Input::removeTouchObserver(ListenerId id) {
  std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

DisplayObject* Input::focusOf(int touchId) const {
  auto it = focus_.find(touchId);
  // The entry under id 0 serves touches that have no entry of their own. An expired or removed
  // object yields null, and the event falls back to hit testing.
  if (it == focus_.end()) it = focus_.find(0);
  if (it == focus_.end()) return nullptr;
  auto o = it->second.lock();
  return o && !o->isRemoved() ? o.get() : nullptr;
}

bool Input::deliverTo(DisplayObject& o, Event& e) {
  if (!o.hasEventListener(e.name)) return false;
  e.target = o.weak_from_this();
  return invoke_([&] { return o.dispatchEvent(e); });
}

// Appends the listening objects under the point, front to back and children before their group. t
// maps the object's own coordinates to those of x and y.
bool Input::collect(DisplayObject& o, const Affine& t, float x, float y, EventType type, bool stale,
                    bool groupListens, std::vector<DisplayObject*>& out) {
  bool hidden = !o.shown();
  if (hidden && !o.isHitTestable) return false;
  if (stale && &o == &display_.sceneLayer()) return false;
  bool listens = o.hasEventListener(type);
  if (auto g = o.asGroup()) {
    if (o.clipsChildren()) {
      Bounds lb = o.localBounds();
      auto inv = t.inverse();
      // A zero scale has no inverse, and nothing can be hit in it.
      if (!inv) return false;
      Point l = inv->apply(x, y);
      if (!lb.contains(l.x, l.y)) return false;
    }
    bool hit = false;
    const auto& kids = g->children();
    // Later children are drawn on top, so they are asked first.
    for (size_t i = kids.size(); i-- > 0;) {
      DisplayObject& c = *kids[i];
      if (collect(c, t * c.localTransform(), x, y, type, stale, groupListens || listens, out)) hit = true;
    }
    // A group is under the point when one of its children is, listening or not.
    if (hit && listens) out.push_back(&o);
    return hit;
  }
  // A leaf nobody listens for, neither it nor a group around it, need not be tested.
  if (!listens && !groupListens) return false;
  auto inv = t.inverse();
  if (!inv) return false;
  Point l = inv->apply(x, y);
  bool hit = o.hitTestLocal(l.x, l.y);
  if (hit && listens) out.push_back(&o);
  return hit;
}

bool Input::deliver(Event& e, bool stale) {
  std::vector<DisplayObject*> hits;
  collect(display_.stage(), display_.stage().localTransform(), e.x, e.y, e.name, stale, false, hits);
  // Keep the candidates alive while their listeners run.
  std::vector<ObjectPtr> keep;
  keep.reserve(hits.size());
  for (auto* h : hits) keep.push_back(h->shared_from_this());
  for (auto& o : keep) {
    // An earlier listener may have removed this object.
    if (o->isRemoved() && o.get() != &display_.stage()) continue;
    if (deliverTo(*o, e)) return true;
  }
  e.target.reset();
  return invoke_([&] { return runtimeListeners_.dispatch(e); });
}

void Input::touch(TouchPhase phase, int finger, float x, float y, double timeMs) {
  if (phase == TouchPhase::Began) {
    // A second "began" for a finger first cancels the running touch, so its listeners still see an
    // end.
    if (touches_.count(finger)) touch(TouchPhase::Cancelled, finger, x, y, timeMs);
    touches_[finger] = TouchState{nextId_++, x, y, timeMs, sceneGeneration_};
  }
  auto it = touches_.find(finger);
  if (it == touches_.end()) return;  // a phase without its "began"
  // A copy, still needed after the entry is erased below.
  TouchState t = it->second;
  // Stays set: a finger that wanders off and comes back is not a tap.
  if (std::hypot(x - t.xStart, y - t.yStart) > tapSlop) it->second.moved = true;
  bool stale = t.generation != sceneGeneration_;
  Event e;
  e.name = EventType::Touch;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.xStart = t.xStart;
  e.yStart = t.yStart;
  e.id = t.id;
  e.time = timeMs;
  // A copy: an observer may add or remove observers.
  auto observers = observers_;
  for (auto& [id, fn] : observers)
    invoke_([&, fn = fn] {
      (*fn)(e);
      return false;
    });
  // Looked up after the observers ran, so a focus they set already applies to this event. The
  // focused object is the sole receiver, even when it does not handle the event.
  if (DisplayObject* f = focusOf(t.id)) {
    auto keep = f->shared_from_this();
    deliverTo(*f, e);
  } else {
    deliver(e, stale);
  }
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    bool moved = it->second.moved;
    // Touch and focus are gone before the tap is sent, so its listeners find the touch inactive.
    touches_.erase(finger);
    focus_.erase(t.id);
    // The generation is compared again because the listeners just called may have changed it.
    if (phase == TouchPhase::Ended && !moved) tap(t, x, y, timeMs, stale || t.generation != sceneGeneration_);
  }
}

// Moves a running touch to another object, which gets a "began" of its own starting at the current
// point, as if the finger had just landed there.
void Input::handOver(const Event& event, const ObjectPtr& target) {
  if (!target) return;
  focus_.erase(event.id);
  setFocus(target, event.id);
  Event e = event;
  e.phase = TouchPhase::Began;
  e.xStart = event.x;
  e.yStart = event.y;
  deliverTo(*target, e);
}

void Input::tap(const TouchState& t, float x, float y, double timeMs, bool stale) {
  // Each tap is measured against the one before: taps on one spot at 1000, 1300 and 1700 ms count
  // 1, 2 and 1, as the last gap of 400 is too long.
  if (timeMs - lastTapTime_ < 350 && std::hypot(x - lastTapX_, y - lastTapY_) < 2 * tapSlop) ++tapCount_;
  else tapCount_ = 1;
  lastTapTime_ = timeMs;
  lastTapX_ = x;
  lastTapY_ = y;
  Event e;
  e.name = EventType::Tap;
  e.x = x;
  e.y = y;
  e.xStart = t.xStart;
  e.yStart = t.yStart;
  e.id = t.id;
  e.time = timeMs;
  e.numTaps = tapCount_;
  deliver(e, stale);
}

bool Input::key(const std::string& keyName, KeyPhase phase, double timeMs) {
  Event e;
  e.name = EventType::Key;
  e.keyName = keyName;
  e.keyPhase = phase;
  e.time = timeMs;
  // With stopOnTrue false a handled key still reaches the remaining listeners; the answer tells
  // whether any handled it.
  return invoke_([&] { return runtimeListeners_.dispatch(e, false); });
}

}  // namespace platform
