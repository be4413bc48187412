/*
 * Keeps the waiting timers in a list and fires the due ones from update(), which also moves the
 * clock that new delays count from. Callbacks may add or cancel timers freely, because update()
 * works on its own list of due timers and checks the cancelled flag before each one.
 */
#include "platform/timers.hpp"

#include <limits>

#include <algorithm>

#include "platform/display/object.hpp"

namespace platform {

std::uint64_t Timers::performWithDelay(double delayMs, Callback fn, int iterations, std::weak_ptr<DisplayObject> owner) {
  auto t = std::make_shared<Timer>();
  t->id = next_++;
  t->delay = std::max(0.0, delayMs);
  t->due = now_ + t->delay;
  t->iterations = iterations;
  t->fn = std::move(fn);
  // Remembered apart, since an empty weak pointer alone cannot tell a timer without an owner from
  // one whose owner is gone.
  t->owned = !owner.expired();
  t->owner = std::move(owner);
  timers_.push_back(t);
  return t->id;
}

bool Timers::cancel(std::uint64_t id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->cancelled = true;
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

void Timers::cancelAll() {
  for (auto& t : timers_) t->cancelled = true;
  timers_.clear();
}

bool Timers::pending(std::uint64_t id) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](auto& t) { return t->id == id; });
}

double Timers::nextDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (auto& t : timers_)
    if (!t->cancelled) next = std::min(next, t->due);
  return next;
}

void Timers::update(double now, const std::function<void(const std::function<void()>&)>& invoke) {
  now_ = now;
  // Fire in due order; timers added by callbacks wait for the next frame.
  std::vector<std::shared_ptr<Timer>> due;
  for (auto& t : timers_)
    if (t->due <= now + 1e-6) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due < b->due; });
  for (auto& t : due) {
    // An earlier callback in this pass may have cancelled it.
    if (t->cancelled) continue;
    if (t->owned) {
      auto o = t->owner.lock();
      if (!o || o->isRemoved()) {
        cancel(t->id);
        continue;
      }
    }
    ++t->count;
    bool last = t->iterations > 0 && t->count >= t->iterations;
    // Ended before its callback runs, so pending() is already false inside it.
    if (last) cancel(t->id);
    else t->due += std::max(t->delay, 1e-3);
    TimerEvent ev{t->count, t->id};
    auto fn = t->fn;
    invoke([&] { fn(ev); });
  }
}

}  // namespace platform
