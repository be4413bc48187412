/*
 * Supplies the touch behaviour of buttons and scroll tiles, and the rectangles that dim or block
 * the screen. Listeners answer true to consume an event and false to let it go on. Button focus is
 * kept twice, in the input system and in the object's `isFocus` field, and the two must change
 * together. Blocking rectangles are returned without a parent, so the caller has to insert them.
 */
#include <cmath>

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::ui {

using platform::Event;
using platform::ObjectPtr;

namespace {

// The field where addTapEvent remembers its listener, so a later call can replace it.
constexpr const char* kTapListenerField = "_tapEventListener";
// How far a finger may move on either axis before a tile hands its touch to the scroll view.
constexpr float kScrollHandOver = 10;

// An object that was never focused has no such field and counts as unfocused, as does any value
// other than the boolean true.
bool hasFocus(const platform::DisplayObject& o) {
  const platform::Json* f = platform::member(o.fields, "isFocus");
  return f && *f == platform::Json(true);
}

bool swallow(Event&) { return true; }

std::shared_ptr<platform::Rect> screenRect(float x, float y, float w, float h, const std::string& color, float alpha,
                                           Logger& logger) {
  auto rect = platform::newRect(nullptr, x, y, w, h);
  auto c = platform::parseColor(color);
  if (!c) logger.warning(UI::kTag, "not a colour: " + color);
  rect->fill = platform::Paint::solid(c ? *c : platform::Color{0, 0, 0, 1});
  rect->alpha = alpha;
  return rect;
}

}  // namespace

// Once the finger leaves the target, focus is gone and the rest of that touch is refused by the
// hasFocus test, so sliding back and releasing does not fire. A new "began" is needed.
bool UI::handleTouchEvent(Event& event, const TouchCallback& callback) {
  ObjectPtr target = event.target.lock();
  if (!target) return false;
  auto& input = run_.runtime().input();
  if (event.phase == platform::TouchPhase::Began) {
    input.setFocus(target);
    target->fields["isFocus"] = true;
    return true;
  }
  if (!hasFocus(*target)) return false;
  if (event.phase == platform::TouchPhase::Moved && !onTarget(event.x, event.y, *target)) {
    input.setFocus(nullptr);
    target->fields["isFocus"] = false;
    return true;
  }
  // Focus is released before the callback runs, so the callback can remove the object or move the
  // focus itself. A cancelled touch releases focus without calling back.
  if (event.phase == platform::TouchPhase::Ended || event.phase == platform::TouchPhase::Cancelled) {
    input.setFocus(nullptr);
    target->fields["isFocus"] = false;
  }
  if (event.phase == platform::TouchPhase::Ended && callback) callback(event);
  return true;
}

// An origin at x = 100 and a width of 40 accept x between 80 and 120, but not 80 or 120
// themselves.
bool UI::onTarget(float x, float y, const platform::DisplayObject& obj) {
  platform::Point origin = obj.localToContent(0, 0);
  float halfW = obj.width() / 2, halfH = obj.height() / 2;
  return origin.x - halfW < x && x < origin.x + halfW && origin.y - halfH < y && y < origin.y + halfH;
}

bool UI::isTouchOnTarget(const platform::DisplayObject* target, std::optional<float> x, std::optional<float> y) {
  if (!target || !x || !y) {
    run_.use<Logger>().warning(kTag, "Invalid parameters set to isTouchOnTarget");
    return true;
  }
  platform::Bounds b = target->contentBounds();
  return !(*x < b.xMin || *x > b.xMax || *y < b.yMin || *y > b.yMax);
}

// Replaces only the listener whose id an earlier call stored in the field; other touch listeners
// on the object remain. There is no focus check, so a release over the object fires even if the
// press began elsewhere.
void UI::addTapEvent(const ObjectPtr& object, TouchCallback callback, bool passOnEvent) {
  if (!object) return;
  if (const platform::Json* old = platform::member(object->fields, kTapListenerField); old && old->is_number_unsigned())
    object->removeEventListener(old->get<platform::ListenerId>());
  auto id = object->addEventListener(platform::EventType::Touch, [callback = std::move(callback), passOnEvent](Event& e) {
    if (e.phase == platform::TouchPhase::Ended && callback) callback(e);
    return !passOnEvent;
  });
  object->fields[kTapListenerField] = id;
}

void UI::addScrollViewTouch(const ObjectPtr& obj, const ObjectPtr& scrollView, TouchCallback callback) {
  if (!obj) return;
  // Held weakly because the tile normally sits inside this view: a strong handle in the tile's
  // listener would keep both alive.
  std::weak_ptr<platform::DisplayObject> view = scrollView;
  obj->addEventListener(platform::EventType::Touch, [this, view, callback = std::move(callback)](Event& e) {
    if (e.phase == platform::TouchPhase::Moved) {
      float dx = std::fabs(e.x - e.xStart), dy = std::fabs(e.y - e.yStart);
      // A finger that went down at x = 100 still belongs to the tile at 110 and is handed over at
      // 111. Small jitter therefore still ends in the callback.
      if (dx > kScrollHandOver || dy > kScrollHandOver) {
        if (auto self = e.target.lock()) self->fields["isFocus"] = false;
        if (auto v = view.lock()) run_.runtime().input().handOver(e, v);
      }
    } else if (e.phase == platform::TouchPhase::Ended && callback) {
      callback(e);
    }
    return true;
  });
}

// Unset options are filled from Globals at the call, so the rectangle does not follow a later
// screen refresh.
std::shared_ptr<platform::Rect> UI::createBlockingBackground(const BlockingOptions& options) {
  auto& g = run_.use<Globals>();
  auto rect = screenRect(options.x.value_or(g.centerX), options.y.value_or(g.centerY), options.width.value_or(g.w),
                         options.height.value_or(g.h), options.color.value_or("#000000"),
                         options.alpha.value_or(0.9f), run_.use<Logger>());
  rect->isHitTestable = true;
  rect->addEventListener(platform::EventType::Tap, swallow);
  rect->addEventListener(platform::EventType::Touch, swallow);
  return rect;
}

std::shared_ptr<platform::Rect> UI::showFullScreenOverlay(const std::string& color, float opacity, bool blockTouches) {
  auto& g = run_.use<Globals>();
  auto rect = screenRect(g.centerX, g.centerY, g.w, g.h, color, opacity, run_.use<Logger>());
  if (blockTouches) {
    rect->addEventListener(platform::EventType::Tap, swallow);
    rect->addEventListener(platform::EventType::Touch, swallow);
  }
  // Only a weak reference is kept, so the overlay lives as long as its parent or the caller holds
  // it. The latest overlay is the one hideFullScreenOverlay acts on.
  overlay_ = rect;
  return rect;
}

void UI::hideFullScreenOverlay() {
  // If the rectangle has already been destroyed, the lock fails and only the stale reference is
  // cleared.
  if (auto rect = overlay_.lock()) rect->removeSelf();
  overlay_.reset();
}

}  // namespace tamsel::ui
