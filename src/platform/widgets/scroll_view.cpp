/*
 * Scrolls a group of objects inside a clipped view by dragging, gliding or a call. The view holds
 * a background that catches touches and a clip with the content group in it; a position is that
 * group's offset from the padded top left corner, 0 at the start and negative once scrolled on. A
 * touch runs through begin(), drag() and release(), which turns the last motion into a glide()
 * tween on each free axis. A new scroll, by finger or by scrollToPosition(), first cancels the
 * tweens still running on the content.
 */
#include "platform/widgets/scroll_view.hpp"

#include <cmath>

#include "platform/runtime.hpp"

namespace platform::widgets {

namespace {

constexpr double kReturnMs = 300;        // the spring back into range
constexpr double kSampleWindowMs = 100;  // finger motion that counts for the release speed
constexpr float kDeceleration = 0.0025f;  // units per ms per ms while gliding
// At this speed a glide would last 20 ms and cover half a unit, so slower releases just stop.
constexpr float kMinGlideSpeed = 0.05f;   // units per ms
constexpr double kMaxGlideMs = 1200;

// Beyond the range the content follows the finger at half speed.
float elastic(float pos, float lo, float hi) {
  // With hi at 0, a position of 40 becomes 20.
  if (pos > hi) return hi + (pos - hi) / 2;
  if (pos < lo) return lo - (lo - pos) / 2;
  return pos;
}

}  // namespace

ScrollView::ScrollView(Runtime& rt, const ScrollViewOptions& o)
    : Group("scrollView"),
      scrollWidth(o.scrollWidth), scrollHeight(o.scrollHeight),
      topPadding(o.topPadding), bottomPadding(o.bottomPadding), leftPadding(o.leftPadding), rightPadding(o.rightPadding),
      horizontalScrollDisabled(o.horizontalScrollDisabled), verticalScrollDisabled(o.verticalScrollDisabled),
      isLocked(o.isLocked), momentum(o.momentum),
      rt_(&rt), viewW_(std::max(0.0f, o.width)), viewH_(std::max(0.0f, o.height)) {
  // left and top name the view's edge while x and y are its centre: left 10 with a width of 300
  // gives x 160. left wins over x, and top over y.
  x = o.left ? *o.left + viewW_ / 2 : o.x;
  y = o.top ? *o.top + viewH_ / 2 : o.y;
  background_ = std::make_shared<Rect>(viewW_, viewH_);
  if (o.backgroundColor) {
    background_->fill = Paint::solid(*o.backgroundColor);
  } else {
    background_->isVisible = false;
    // Without a colour the background is invisible but must still be hit, or a touch on an empty
    // spot would miss the view.
    background_->isHitTestable = true;
  }
  // The background answers false so that the touch reaches the view itself, which is hit only
  // where something of it with a listener is.
  background_->addEventListener(EventType::Touch, [](Event&) { return false; });
  // Group::insert is named in full because the view's own insert() puts objects into content_,
  // which is not made yet.
  Group::insert(background_);
  clip_ = std::make_shared<Container>(viewW_, viewH_);
  Group::insert(clip_);
  content_ = std::make_shared<Group>();
  clip_->insert(content_);
  content_->x = -viewW_ / 2 + leftPadding;
  content_->y = -viewH_ / 2 + topPadding;
  addEventListener(EventType::Touch, [this](Event& e) { return onTouch(e); });
}

void ScrollView::insert(const ObjectPtr& obj) { content_->insert(obj); }
void ScrollView::insertAt(size_t index, const ObjectPtr& obj) { content_->insertAt(index, obj); }
void ScrollView::remove(const ObjectPtr& obj) { content_->remove(obj); }

Point ScrollView::contentPosition() const {
  return {content_->x - (-viewW_ / 2 + leftPadding), content_->y - (-viewH_ / 2 + topPadding)};
}

void ScrollView::setPosition(float px, float py) {
  content_->x = -viewW_ / 2 + leftPadding + px;
  content_->y = -viewH_ / 2 + topPadding + py;
}

float ScrollView::contentWidth() const {
  Bounds b = content_->localBounds();
  // Only the right edge counts, so objects left of the content's origin add nothing. scrollWidth
  // is a minimum: objects reaching 500 with scrollWidth 300 and 10 of padding on both sides give
  // 520.
  float extent = b.empty() ? 0 : std::max(0.0f, b.xMax);
  return leftPadding + std::max(scrollWidth, extent) + rightPadding;
}

float ScrollView::contentHeight() const {
  Bounds b = content_->localBounds();
  float extent = b.empty() ? 0 : std::max(0.0f, b.yMax);
  return topPadding + std::max(scrollHeight, extent) + bottomPadding;
}

void ScrollView::scrollToPosition(std::optional<float> px, std::optional<float> py, double timeMs,
                                  std::function<void()> onComplete) {
  rt_->tweens().cancel(content_.get());
  Point cur = contentPosition();
  // An absent axis keeps its current place; neither is limited here to the scroll range.
  float tx = px.value_or(cur.x), ty = py.value_or(cur.y);
  if (timeMs <= 0) {
    setPosition(tx, ty);
    if (onComplete) onComplete();
    return;
  }
  TweenParams p;
  p.time = timeMs;
  p.easing = "outQuad";
  // The tween writes the group's raw coordinates, so the origin that setPosition() adds is added
  // here too.
  p.set(Prop::X, -viewW_ / 2 + leftPadding + tx).set(Prop::Y, -viewH_ / 2 + topPadding + ty);
  if (onComplete) p.onComplete = [fn = std::move(onComplete)](DisplayObject&) { fn(); };
  rt_->tweens().to(content_, std::move(p));
}

void ScrollView::takeFocus(const Event& e) {
  rt_->input().handOver(e, shared_from_this());
}

bool ScrollView::onTouch(Event& e) {
  // A move that the objects inside left unhandled starts a scroll as a touch-down would.
  if (e.phase == TouchPhase::Began || (e.phase == TouchPhase::Moved && touchId_ == 0)) {
    begin(e);
    return true;
  }
  if (e.id != touchId_) return touchId_ != 0;
  if (e.phase == TouchPhase::Moved) drag(e);
  else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) release(e);
  return true;
}

void ScrollView::begin(const Event& e) {
  if (isLocked) return;
  rt_->tweens().cancel(content_.get());
  touchId_ = e.id;
  fingerX_ = e.x;
  fingerY_ = e.y;
  startPos_ = contentPosition();
  samples_.assign(1, Sample{e.time, e.x, e.y});
  rt_->input().setFocus(shared_from_this(), e.id);
}

void ScrollView::drag(const Event& e) {
  // Each axis is measured from the touch's start, so the halving beyond the range applies once to
  // the whole distance and does not build up with each event.
  Point pos = contentPosition();
  if (!horizontalScrollDisabled) pos.x = elastic(startPos_.x + (e.x - fingerX_), minX(), 0);
  if (!verticalScrollDisabled) pos.y = elastic(startPos_.y + (e.y - fingerY_), minY(), 0);
  setPosition(pos.x, pos.y);
  // Samples older than 100 ms are dropped, but the last two are kept so that a speed can be worked
  // out.
  samples_.push_back(Sample{e.time, e.x, e.y});
  while (samples_.size() > 2 && e.time - samples_.front().t > kSampleWindowMs) samples_.pop_front();
}

void ScrollView::release(const Event& e) {
  rt_->input().setFocus(nullptr, touchId_);
  touchId_ = 0;
  float vx = 0, vy = 0;
  // A finger that rested 50 ms or more before lifting gives no speed. Otherwise a move from 300 to
  // 220 in 80 ms gives -1 unit per ms.
  if (samples_.size() >= 2 && e.time - samples_.back().t < kSampleWindowMs / 2) {
    double dt = samples_.back().t - samples_.front().t;
    if (dt > 0) {
      vx = static_cast<float>((samples_.back().x - samples_.front().x) / dt);
      vy = static_cast<float>((samples_.back().y - samples_.front().y) / dt);
    }
  }
  samples_.clear();
  Point pos = contentPosition();
  if (!horizontalScrollDisabled) glide(Prop::X, pos.x, minX(), 0, vx);
  if (!verticalScrollDisabled) glide(Prop::Y, pos.y, minY(), 0, vy);
}

// After a release: back into range when beyond it, else on with the finger's speed, slowing
// evenly (an ease-out of the second power) and stopping at the range's end.
void ScrollView::glide(Prop prop, float pos, float lo, float hi, float velocity) {
  float target = pos;
  double time = 0;
  if (pos < lo || pos > hi) {
    target = std::clamp(pos, lo, hi);
    time = kReturnMs;
  } else if (momentum && std::fabs(velocity) >= kMinGlideSpeed) {
    // At speed -1 a full glide lasts 400 ms and covers -200. From -100 with lo at -250 only 150 of
    // it is left, a part of 0.75, and the time is 400 * (1 - sqrt(0.25)) = 200 ms.
    double full = std::min(kMaxGlideMs, static_cast<double>(std::fabs(velocity) / kDeceleration));
    float dist = velocity * static_cast<float>(full) / 2;
    target = std::clamp(pos + dist, lo, hi);
    // Stopped early by the range's end: the time at which the even slowing covers that part.
    double part = dist != 0 ? std::clamp((target - pos) / dist, 0.0f, 1.0f) : 0.0;
    time = full * (1 - std::sqrt(1 - part));
  }
  if (time <= 0 || target == pos) return;
  float origin = prop == Prop::X ? -viewW_ / 2 + leftPadding : -viewH_ / 2 + topPadding;
  // Each axis gets a tween of its own, so that X and Y can end at different times.
  TweenParams p;
  p.time = time;
  p.easing = "outQuad";
  p.set(prop, origin + target);
  rt_->tweens().to(content_, std::move(p));
}

std::shared_ptr<ScrollView> newScrollView(Runtime& rt, const ScrollViewOptions& options, Group* parent) {
  auto v = std::make_shared<ScrollView>(rt, options);
  if (parent) parent->insert(v);
  return v;
}

}  // namespace platform::widgets
