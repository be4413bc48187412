/*
 * Animates object properties from start to end values on the run's clock. Tweens wait in a list;
 * each update() begins those whose delay has passed, sets the eased values, and repeats or ends
 * them. The list holds targets weakly, so a tween does not keep its object alive. Callbacks may
 * add or cancel tweens, which is why update() walks a copy and checks the dead flag.
 */
#include "platform/tweens.hpp"

#include <algorithm>
#include <stdexcept>

namespace platform {

std::uint64_t Tweens::add(const ObjectPtr& target, TweenParams p, bool fromMode) {
  auto t = std::make_shared<Tween>();
  t->id = next_++;
  t->target = target;
  t->ease = p.easingFn ? p.easingFn : easingByName(p.easing);
  t->fromMode = fromMode;
  t->start = now_ + std::max(0.0, p.delay);
  t->p = std::move(p);
  if (fromMode && target) {
    // The object shows the "from" values at once, and animates back to what it had.
    t->endValues.clear();
    // All end values are read before any property is set, in case setting one affects another.
    // With delta, x = 100 and a value of -30 show 70 at once and animate back to 100.
    for (auto& [prop, v] : t->p.props) t->endValues.push_back(target->get(prop));
    for (auto& [prop, v] : t->p.props) target->set(prop, t->p.delta ? target->get(prop) + v : v);
  }
  tweens_.push_back(t);
  return t->id;
}

std::uint64_t Tweens::to(const ObjectPtr& target, TweenParams p) { return add(target, std::move(p), false); }
std::uint64_t Tweens::from(const ObjectPtr& target, TweenParams p) { return add(target, std::move(p), true); }

// Start values are read when the delay is over, not when the tween is added, so changes made
// meanwhile count. From 100, a value of 50 ends at 150 with delta and at 50 without; a "from"
// tween keeps the end values add() stored.
void Tweens::begin(Tween& t, DisplayObject& o) {
  t.startValues.clear();
  for (auto& [prop, v] : t.p.props) t.startValues.push_back(o.get(prop));
  if (!t.fromMode) {
    t.endValues.clear();
    for (size_t i = 0; i < t.p.props.size(); ++i)
      t.endValues.push_back(t.p.delta ? t.startValues[i] + t.p.props[i].second : t.p.props[i].second);
  }
  t.begun = true;
}

bool Tweens::cancel(std::uint64_t id) {
  for (auto it = tweens_.begin(); it != tweens_.end(); ++it) {
    if ((*it)->id == id) {
      auto t = *it;
      // The flag stops an update() under way, whose copy of the list still holds this tween.
      t->dead = true;
      tweens_.erase(it);
      if (t->p.onCancel)
        if (auto o = t->target.lock()) t->p.onCancel(*o);
      return true;
    }
  }
  return false;
}

int Tweens::cancel(const DisplayObject* target) {
  // Ids are gathered first, because cancel() changes the list and may run a callback that does
  // too.
  std::vector<std::uint64_t> ids;
  for (auto& t : tweens_)
    if (t->target.lock().get() == target) ids.push_back(t->id);
  for (auto id : ids) cancel(id);
  return static_cast<int>(ids.size());
}

int Tweens::cancelTag(const std::string& tag) {
  // An empty tag means untagged, and would otherwise match every tween without one.
  if (tag.empty()) return 0;
  std::vector<std::uint64_t> ids;
  for (auto& t : tweens_)
    if (t->p.tag == tag) ids.push_back(t->id);
  for (auto id : ids) cancel(id);
  return static_cast<int>(ids.size());
}


void Tweens::update(double now, const std::function<void(const std::function<void()>&)>& invoke) {
  now_ = now;
  auto snapshot = tweens_;
  for (auto& t : snapshot) {
    if (t->dead) continue;
    auto o = t->target.lock();
    if (!o || o->isRemoved()) {
      // A removed object's tweens end silently.
      t->dead = true;
      tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), t), tweens_.end());
      continue;
    }
    if (now + 1e-6 < t->start) continue;
    if (!t->begun) {
      begin(*t, *o);
      if (t->p.onStart) invoke([&] { t->p.onStart(*o); });
      if (t->dead) continue;
    }
    // A tween without duration goes straight to its end. Otherwise, start 200, time 400 and now
    // 300 give 0.25, which moves a linear 10 to 50 tween to 20.
    double p = t->p.time <= 0 ? 1.0 : (now - t->start) / t->p.time;
    if (p < 1.0) {
      // The tolerance above can let a tween in just before its start, hence the lower bound.
      double e = t->ease(std::max(0.0, p));
      for (size_t i = 0; i < t->p.props.size(); ++i)
        o->set(t->p.props[i].first, static_cast<float>(t->startValues[i] + (t->endValues[i] - t->startValues[i]) * e));
      continue;
    }
    for (size_t i = 0; i < t->p.props.size(); ++i) o->set(t->p.props[i].first, t->endValues[i]);
    ++t->iteration;
    bool endless = t->p.iterations <= 0;
    if (endless || t->iteration < t->p.iterations) {
      // Advances by the duration instead of restarting at now, so repeats keep their rhythm. Each
      // repeat returns to the same start values, so delta does not accumulate.
      t->start += std::max(t->p.time, 1.0);
      for (size_t i = 0; i < t->p.props.size(); ++i) o->set(t->p.props[i].first, t->startValues[i]);
      continue;
    }
    // Ended before onComplete runs, so cancelling it there finds nothing and onCancel is not
    // called.
    t->dead = true;
    tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), t), tweens_.end());
    if (t->p.onComplete) invoke([&] { t->p.onComplete(*o); });
  }
}

TaggedTweens::TaggedTweens(Tweens& tweens, std::string tag) : tweens_(&tweens), tag_(std::move(tag)) {
  // cancelTag() ignores an empty tag, so such an owner could not cancel its tweens by tag.
  if (tag_.empty()) throw std::invalid_argument("a tween owner needs a tag");
}

std::uint64_t TaggedTweens::to(const ObjectPtr& target, TweenParams p) {
  // Replaces any tag the caller set.
  p.tag = tag_;
  return tweens_->to(target, std::move(p));
}

std::uint64_t TaggedTweens::from(const ObjectPtr& target, TweenParams p) {
  p.tag = tag_;
  return tweens_->from(target, std::move(p));
}

}  // namespace platform
