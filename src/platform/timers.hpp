#pragma once
// Timers on the run's clock. A timer bound to an object does nothing once that object is
// removed or gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class DisplayObject;

struct TimerEvent {
  int count = 0;  // how many times the timer has fired, this one included
  std::uint64_t id = 0;
};

class Timers {
 public:
  using Callback = std::function<void(TimerEvent&)>;
  // Fires after delay ms, `iterations` times (0 or -1: endlessly), every delay ms; answers a
  // handle for cancel(). A delay below one frame fires at the next frame.
  std::uint64_t performWithDelay(double delayMs, Callback fn, int iterations = 1,
                                 std::weak_ptr<DisplayObject> owner = {});
  // Cancels a timer; false when it had already ended or never was.
  bool cancel(std::uint64_t id);
  void cancelAll();
  bool pending(std::uint64_t id) const;
  size_t size() const { return timers_.size(); }
  // The due time (ms) of the earliest timer; infinity when none is waiting.
  double nextDue() const;

  // Fires the timers due at `now` (ms), in order of due time. `invoke` runs each callback (the
  // runtime's guard that reports exceptions).
  void update(double now, const std::function<void(const std::function<void()>&)>& invoke);
  void setNow(double now) { now_ = now; }

 private:
  struct Timer {
    std::uint64_t id;
    double due, delay;
    int iterations, count = 0;
    Callback fn;
    std::weak_ptr<DisplayObject> owner;
    bool owned;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<Timer>> timers_;
  double now_ = 0;
  std::uint64_t next_ = 1;
};

}  // namespace platform
