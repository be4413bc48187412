/*
 * Turns touches on an object into taps, panning of one object, pinch zoom of another and a slide
 * that reports each object the finger passes. newTouch ties a record to the touched object and a
 * state to the pan object, and its listener sends events through onTouch to touchDown, move and
 * lift. touchDown may also start a timer that ends in hold, which switches to sliding unless a
 * move, a lift or cancel stops it first. Objects with the same pan object share its state, so a
 * slide begun on one continues on the others.
 */
#include "tamsel/gestures.hpp"

#include <algorithm>
#include <cmath>

#include "tamsel/logger.hpp"

namespace tamsel::gestures {

namespace {

constexpr const char* kTag = "gestures";

platform::Point centreOf(const TouchRecord& r) {
  platform::Point c;
  // Without fingers the mean below would divide by zero.
  if (r.dots.empty()) return c;
  for (auto& [id, f] : r.dots) {
    c.x += f.x;
    c.y += f.y;
  }
  c.x /= static_cast<float>(r.dots.size());
  c.y /= static_cast<float>(r.dots.size());
  return c;
}

void track(TouchRecord& r, platform::Point c) {
  for (auto& [id, f] : r.dots) {
    // The old distance moves to prevDistance before the new one is stored, so pinchScale must
    // follow a track call to see the latest step.
    f.prevDistance = f.distance;
    f.distance = std::hypot(f.x - c.x, f.y - c.y);
  }
}

// The mean ratio of each finger's distance to the centre over its previous one. A finger that
// had no previous distance, or a zero one (two fingers on one point), counts as 1: dividing by
// it would put an infinite or undefined scale into the zoom object.
float pinchScale(TouchRecord& r) {
  if (r.dots.empty()) return 1;
  double sum = 0;
  for (auto& [id, f] : r.dots) {
    if (!f.prevDistance) f.prevDistance = f.distance;
    float d = f.distance.value_or(0), prev = f.prevDistance.value_or(0);
    // Two fingers going from 100 to 120 apart are each 60 from the centre instead of 50, so both
    // ratios and their mean are 1.2.
    sum += prev > 0 ? d / prev : 1.0;
  }
  return static_cast<float>(sum / static_cast<double>(r.dots.size()));
}

// Touches arrive in content coordinates while x and y of an object count in its parent's, so
// points are converted before they are mixed.
platform::Point inParent(const platform::DisplayObject& o, platform::Point content) {
  return o.parent() ? o.parent()->contentToLocal(content.x, content.y) : content;
}

}  // namespace

// Matching goes through lock, so a new object that happens to get a dead one's address does not
// inherit its value.
template <class T>
std::shared_ptr<T> Gestures::lookup(const std::vector<Slot<T>>& slots, const platform::DisplayObject* o) {
  for (auto& s : slots)
    if (auto owner = s.owner.lock(); owner && owner.get() == o) return s.value;
  return nullptr;
}

// Drops the slots of dead objects, then returns the object's existing value or a new one, so an
// object has at most one value per list.
template <class T>
std::shared_ptr<T> Gestures::attach(std::vector<Slot<T>>& slots, const platform::ObjectPtr& o) {
  slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot<T>& s) { return s.owner.expired(); }), slots.end());
  if (auto found = lookup(slots, o.get())) return found;
  slots.push_back({o, std::make_shared<T>()});
  return slots.back().value;
}

void Gestures::newTouch(const Settings& settings) {
  if (!settings.object || !settings.panObject) {
    run_.use<Logger>().error(kTag, "newTouch needs an object and a pan object");
    return;
  }
  auto record = attach(records_, settings.object);
  record->onTap = settings.onTap;
  record->panObject = settings.panObject;
  record->zoomObject = settings.zoomObject;
  auto pan = attach(pans_, settings.panObject);
  // Only ever switched on here: one object asking for slide enables it for all that share the pan
  // object.
  if (settings.slide) pan->slideEnabled = true;
  // The object keeps this listener, so a strong pointer to the object inside it would be a cycle
  // that keeps it alive.
  std::weak_ptr<TouchRecord> weakRecord = record;
  std::weak_ptr<platform::DisplayObject> weakObject = settings.object;
  settings.object->addEventListener(platform::EventType::Touch, [this, weakRecord, weakObject](platform::Event& e) {
    auto r = weakRecord.lock();
    auto o = weakObject.lock();
    return r && o && onTouch(*o, *r, e);
  });
}

bool Gestures::onTouch(platform::DisplayObject& object, TouchRecord& r, platform::Event& e) {
  auto panObject = r.panObject.lock();
  auto pan = panObject ? lookup(pans_, panObject.get()) : nullptr;
  if (!pan) return false;
  if (e.phase == platform::TouchPhase::Began) {
    touchDown(object, r, *pan, *panObject, e);
    return true;
  }
  bool lifted = e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled;
  if (r.hasFocus) {
    if (e.phase == platform::TouchPhase::Moved) move(r, *pan, *panObject, e);
    else if (lifted) lift(object, r, *pan, e);
  } else if (pan->type == "slide") {
    if (e.phase == platform::TouchPhase::Moved) {
      // Later moves reach whatever lies under the finger, so each object it passes reports.
      releaseFocus();
      if (r.onTap) r.onTap(object, e.x, e.y);
    } else if (lifted) {
      // The finger may lift over another object than the one it started on, so the shared slide
      // state is ended from whichever object gets the event.
      pan->type.clear();
      r.touchState.clear();
      forgetTimer(*pan);
      releaseFocus();
    }
  }
  return false;
}

void Gestures::touchDown(platform::DisplayObject& object, TouchRecord& r, PanState& pan,
                         platform::DisplayObject& panObject, platform::Event& e) {
  // A finger whose touch ended elsewhere (a slide lifted over another object) never reached
  // this object's end handler; left recorded it would make every later touch a second finger.
  auto& input = run_.runtime().input();
  for (auto it = r.dots.begin(); it != r.dots.end();) {
    if (!input.isTouchActive(std::stoi(it->first))) it = r.dots.erase(it);
    else ++it;
  }
  r.dots[std::to_string(e.id)] = Finger{e.x, e.y, std::nullopt, std::nullopt};
  // One timer per pan object: a second finger does not start another while the number is set.
  if (pan.slideEnabled && !pan.slideTimer) {
    std::weak_ptr<platform::DisplayObject> weakObject = object.weak_from_this();
    std::weak_ptr<TouchRecord> weakRecord = lookup(records_, &object);
    std::weak_ptr<PanState> weakPan = lookup(pans_, &panObject);
    // Copied because the timer runs after this event has been handled.
    float x = e.x, y = e.y;
    pan.slideTimer = run_.runtime().timers().performWithDelay(
        kHoldMs, [this, weakObject, weakRecord, weakPan, x, y](platform::TimerEvent&) {
          hold(weakObject, weakRecord, weakPan, x, y);
        }, 1, weakObject);
  }
  platform::Point c = centreOf(r);
  // A new finger moves the centre without any motion: fingers at 100 and 200 shift it from 100 to
  // 150. Storing it here keeps the next zoom step from moving the object by 50.
  r.prevCentre = c;
  track(r, c);
  if (r.dots.size() == 1) {
    input.setFocus(object.shared_from_this(), 0);
    r.hasFocus = true;
    r.touchState = "tap";
    // Panning adds the finger's whole travel to this mark, so the position does not build up from
    // small steps.
    pan.markX = panObject.x;
    pan.markY = panObject.y;
  } else if (r.hasFocus) {
    // Three or more fingers neither tap, pan nor zoom.
    r.touchState = r.dots.size() == 2 ? "zoom" : "none";
  }
}

void Gestures::move(TouchRecord& r, PanState& pan, platform::DisplayObject& panObject, platform::Event& e) {
  if (auto it = r.dots.find(std::to_string(e.id)); it != r.dots.end()) {
    it->second.x = e.x;
    it->second.y = e.y;
  }
  platform::Point c = centreOf(r);
  auto zoom = r.zoomObject.lock();
  if (r.touchState == "zoom" && zoom) {
    forgetTimer(pan);
    track(r, c);
    float scale = pinchScale(r);
    // The zoom handler runs inside this call, before the position below is corrected.
    applyScaling(*zoom, scale);
    platform::Point now = inParent(*zoom, c), before = inParent(*zoom, r.prevCentre);
    zoom->x += now.x - before.x;
    zoom->y += now.y - before.y;
    // The object has already followed the centre; now its distance from the centre grows with the
    // scale. With the centre going from 90 to 100, scale 1.2 and x 30, x becomes 40, then 100 +
    // (40 - 100) * 1.2 = 28.
    zoom->x = now.x + (zoom->x - now.x) * scale;
    zoom->y = now.y + (zoom->y - now.y) * scale;
  } else {
    float dx = e.x - e.xStart, dy = e.y - e.yStart;
    if (std::fabs(dx) > kPanThreshold || std::fabs(dy) > kPanThreshold) {
      // Only a tap can become a pan, so a finger left over from a zoom does not drag the pan
      // object. Once panning, the object also follows moves back inside the threshold.
      if (r.touchState == "tap") r.touchState = "pan";
      forgetTimer(pan);
    }
    if (r.touchState == "pan") {
      panObject.x = pan.markX + dx;
      panObject.y = pan.markY + dy;
    }
  }
  r.prevCentre = c;
}

void Gestures::lift(platform::DisplayObject& object, TouchRecord& r, PanState& pan, platform::Event& e) {
  forgetTimer(pan);
  // Still "tap" means that no pan began and no second finger landed.
  if (r.touchState == "tap" && r.onTap) r.onTap(object, e.x, e.y);
  r.dots.erase(std::to_string(e.id));
  platform::Point c = centreOf(r);
  r.prevCentre = c;
  track(r, c);
  // The remaining finger keeps the focus with an empty state, so it does nothing until it lifts or
  // another finger makes it a zoom again.
  if (r.dots.size() < 2 && r.touchState == "zoom") {
    r.touchState.clear();
  } else if (r.dots.empty()) {
    r.touchState.clear();
    releaseFocus();
    r.hasFocus = false;
  }
}

void Gestures::hold(const std::weak_ptr<platform::DisplayObject>& object, const std::weak_ptr<TouchRecord>& record,
                    const std::weak_ptr<PanState>& pan, float x, float y) {
  auto o = object.lock();
  auto r = record.lock();
  auto p = pan.lock();
  if (!o || !r || !p) return;
  p->type = "slide";
  // Without hasFocus, onTouch sends this touch's later events down its slide branch.
  r->hasFocus = false;
  r->touchState.clear();
  if (r->onTap) r->onTap(*o, x, y);
}

// Stops the slide timer and empties the state, so the finger already down no longer pans or taps.
void Gestures::cancel(platform::DisplayObject& target) {
  auto r = lookup(records_, &target);
  if (!r) return;
  if (auto panObject = r->panObject.lock())
    if (auto pan = lookup(pans_, panObject.get())) {
      pan->type.clear();
      forgetTimer(*pan);
    }
  releaseFocus();
  r->touchState.clear();
}

void Gestures::applyScaling(platform::DisplayObject& object, float scale) {
  object.xScale *= scale;
  object.yScale *= scale;
  // A slot can hold an empty function, set to switch the handler off, so both the slot and its
  // content are tested.
  if (auto handler = lookup(zoomHandlers_, &object); handler && *handler) (*handler)(object);
}

void Gestures::setOnZoom(const platform::ObjectPtr& object, std::function<void(platform::DisplayObject&)> onZoom) {
  if (!object) return;
  *attach(zoomHandlers_, object) = std::move(onZoom);
}

const TouchRecord* Gestures::record(const platform::DisplayObject& object) const {
  // The slot keeps the record alive after this temporary pointer goes, until attach clears it once
  // the object is gone.
  return lookup(records_, &object).get();
}

const PanState* Gestures::panState(const platform::DisplayObject& panObject) const {
  return lookup(pans_, &panObject).get();
}

void Gestures::forgetTimer(PanState& pan) {
  // Zero stands for no timer; resetting it lets the next touch start one.
  if (pan.slideTimer) run_.runtime().timers().cancel(pan.slideTimer);
  pan.slideTimer = 0;
}

void Gestures::releaseFocus() { run_.runtime().input().setFocus(nullptr, 0); }

}  // namespace tamsel::gestures
