/*
 * Decides whether a finger on a tray object scrolls the tray or pulls the object out, and closes
 * the gap an object leaves. add lists an object and attaches a listener that sends its touches to
 * route; route passes them on to the object's own handler or turns them into a scroll. That
 * handler calls purge in the middle of a drag, which unlists the object and slides the later ones
 * up. The focus and drag state lives in the object's fields, where route and the handler both see
 * it. Subclasses supply the placing, the hiding and the work after a shift.
 */
#include "tamsel/widgets/tray.hpp"

#include <algorithm>
#include <cmath>

namespace tamsel::widgets {

namespace {

constexpr const char* kTweenTag = "tamsel.widgets.tray";

int insertionNumber(const platform::DisplayObject& o) { return o.fields.value("objectIndex", 0); }

}  // namespace

Tray::Tray(platform::Run& run, Axis axis, const platform::widgets::ScrollViewOptions& view, TraySettings settings)
    : ScrollView(run.runtime(), view), run_(run), settings_(settings), tweens_(run.runtime().tweens(), kTweenTag),
      axis_(axis) {}

// The listeners capture this, and objects may outlive the tray, so they are taken off here.
Tray::~Tray() {
  for (auto& l : listeners_)
    if (auto o = l.object.lock()) o->removeEventListener(l.id);
}

void Tray::add(const platform::ObjectPtr& obj, ObjectTouch touch) {
  if (!obj) return;
  // Taken before the push, since afterwards back() would be obj itself.
  const platform::DisplayObject* previous = objects_.empty() ? nullptr : objects_.back().get();
  objects_.push_back(obj);
  obj->fields["objectIndex"] = ++nextIndex_;
  place(*obj, previous);
  insert(obj);
  std::weak_ptr<platform::DisplayObject> weak = obj;
  auto id = obj->addEventListener(platform::EventType::Touch, [this, weak, touch = std::move(touch)](platform::Event& e) {
    return route(weak, touch, e);
  });
  listeners_.push_back({obj, id});
  obj->fields["_isInBar"] = true;
  afterAdd(*obj);
}

bool Tray::isInBar(const platform::DisplayObject& obj) const { return obj.fields.value("_isInBar", false); }

bool Tray::route(const std::weak_ptr<platform::DisplayObject>& weak, const ObjectTouch& touch, platform::Event& e) {
  auto o = weak.lock();
  if (!o) return true;
  if (e.phase == platform::TouchPhase::Began) {
    if (touch) touch(e);
    return true;
  }
  // The object's handler sets isFocus on "began"; without it, the later phases of a touch are
  // swallowed unseen.
  if (!o->fields.value("isFocus", false)) return true;
  if (e.phase == platform::TouchPhase::Moved) {
    // Distances count from where the touch began. In a horizontal tray, dx 25 and dy 12 scroll, as
    // the along test comes first; dx 8 and dy 12 set _isDragging, and from then on no sideways
    // distance turns the drag back into a scroll.
    float dx = std::fabs(e.x - e.xStart), dy = std::fabs(e.y - e.yStart);
    float along = axis_ == Axis::Horizontal ? dx : dy, across = axis_ == Axis::Horizontal ? dy : dx;
    bool dragging = o->fields.value("_isDragging", false);
    if (along > kAlongThreshold && !dragging) {
      // The same finger now scrolls the tray: the object sees its touch end.
      if (touch) {
        // A copy, so that takeFocus below still gets the event with its "moved" phase.
        platform::Event end = e;
        end.phase = platform::TouchPhase::Ended;
        touch(end);
      }
      run_.runtime().input().setFocus(nullptr, e.id);
      o->fields["isFocus"] = false;
      takeFocus(e);
      return true;
    }
    if (across > kAcrossThreshold && !dragging) o->fields["_isDragging"] = true;
    if (o->fields.value("isFocus", false) && o->fields.value("_isDragging", false) && touch) touch(e);
  } else if (e.phase == platform::TouchPhase::Cancelled || (e.phase == platform::TouchPhase::Ended && isInBar(*o))) {
    if (touch) touch(e);
  }
  return true;
}

platform::Point Tray::purge(const platform::ObjectPtr& obj) {
  if (!obj) return {};
  // Read before remove() takes the object from its parent, which its content position depends on.
  platform::Point at = obj->localToContent(0, 0);
  auto it = std::find(objects_.begin(), objects_.end(), obj);
  if (it == objects_.end()) return at;
  bool wasLast = std::next(it) == objects_.end();
  // `it` is still used further down, so a beforeRemove override must not change objects_.
  beforeRemove(*obj, wasLast);
  for (auto l = listeners_.begin(); l != listeners_.end();) {
    if (l->object.lock() == obj) {
      obj->removeEventListener(l->id);
      l = listeners_.erase(l);
    } else {
      ++l;
    }
  }
  remove(obj);
  obj->fields["_isInBar"] = false;
  objects_.erase(it);
  logRemoval();
  // The last object gone means nothing to shift: the tray hides, and afterShift is not called.
  if (objects_.empty()) {
    hide();
    return at;
  }
  const bool horizontal = axis_ == Axis::Horizontal;
  const float shift = settings_.margin + (horizontal ? scaledWidth(*obj) : scaledHeight(*obj));
  const int removed = insertionNumber(*obj);
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  for (auto& o : objects_) {
    if (insertionNumber(*o) <= removed) continue;
    // Each object goes to its own place, counted from where its earlier shifts end rather than
    // from where a running shift has got to, so two quick removals cannot leave an overlap.
    float settled = o->fields.value("_settled", horizontal ? o->x : o->y);
    // An object settled at 300 gets the target 195 after a shift of 105. A second removal with a
    // shift of 85 then aims at 195 - 85 = 110, even if the object is still on its way at 250.
    float target = settled - shift;
    o->fields["_settled"] = target;
    // The earlier slide is stopped first, or two tweens would pull the same coordinate to
    // different places.
    if (auto running = o->fields.find("_shiftTween"); running != o->fields.end())
      run_.runtime().tweens().cancel(running->get<std::uint64_t>());
    platform::TweenParams p;
    p.time = kShiftMs;
    p.easing = "inOutBack";
    p.set(horizontal ? platform::Prop::X : platform::Prop::Y, target);
    // The tray may be gone before the slide ends, so it is held weakly and looked up again on
    // completion.
    p.onComplete = [self](platform::DisplayObject&) {
      if (auto tray = std::dynamic_pointer_cast<Tray>(self.lock())) tray->onShiftComplete();
    };
    o->fields["_shiftTween"] = tweens_.to(o, std::move(p));
  }
  afterShift(*obj, wasLast);
  return at;
}

}  // namespace tamsel::widgets
