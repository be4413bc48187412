#pragma once
// Threads that pixel work may be split over: a job of `count` independent parts, run side by side.
#include <cstddef>
#include <functional>

namespace platform::pixels {

class Workers {
 public:
  virtual ~Workers() = default;
  // Threads besides the caller's.
  virtual unsigned helpers() const = 0;
  // Calls job(i, worker) once for each i below count (worker: 0 for the caller's thread, up to
  // helpers()) and returns once every call has returned.
  virtual void run(size_t count, const std::function<void(size_t, unsigned)>& job) = 0;
};

}  // namespace platform::pixels
