#pragma once
// Helper threads that draw a software frame's bands of rows side by side. The bands of a frame
// touch disjoint rows, so each pixel still sees its drawings in queue order whatever thread
// draws it, and the frame is the same as one drawn band after band on one thread. The game
// itself stays on one thread: a frame's drawing has ended, on every helper, before run()
// returns. Between frames the helpers sleep (after a moment awake, in case more work follows),
// so a still screen costs nothing; a frame that will need them rouses them as it begins, and
// they wait for its runs awake.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/pixels/workers.hpp"

namespace platform {

class BandWorkers : public pixels::Workers {
 public:
  // `helpers` threads besides the one that calls run().
  explicit BandWorkers(unsigned helpers);
  ~BandWorkers() override;
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  unsigned helpers() const override { return static_cast<unsigned>(threads_.size()); }
  // Calls job(i, worker) once for each i below count, on this thread (worker 0) and the helpers
  // (workers 1 to helpers()), each taking the next i as it becomes free, and returns once every
  // call has returned. A helper that wakes after the work is all taken does nothing.
  void run(size_t count, const std::function<void(size_t, unsigned)>& job) override;

  // Wakes the helpers as a frame that will need them begins, as waking a sleeping thread takes
  // longer than a run can wait: they then wait for its runs awake, until rest() (or a couple of
  // milliseconds without work).
  void rouse();
  void rest();

  // The helpers worth having on this machine: one fewer than its processors, at most `most`.
  static unsigned suggested(unsigned most = 3);

 private:
  void work(unsigned worker);
  void loop(unsigned worker);
  // Under mutex_: whether a sleeping helper is still to be told to wake (it is then counted as
  // told; the caller wakes it once it has let go of the mutex).
  bool wakeOne();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  // Changed under mutex_; read without it by threads looking for work before they sleep.
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<std::uint64_t> rouse_{0};
  std::atomic<bool> awake_{false};  // between rouse() and rest()
  std::atomic<bool> stop_{false};
  bool open_ = false;              // whether helpers may still join the current run
  std::atomic<unsigned> active_{0};  // helpers inside the current run
  unsigned sleeping_ = 0;          // helpers asleep (or about to be) on wake_
  unsigned waking_ = 0;            // of those, the ones told to wake that have not woken yet
  const std::function<void(size_t, unsigned)>* job_ = nullptr;
  size_t count_ = 0;
  std::atomic<size_t> next_{0};
};

}  // namespace platform
