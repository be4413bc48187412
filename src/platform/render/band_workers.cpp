#include "platform/render/band_workers.hpp"

#include <algorithm>
#include <chrono>

namespace platform {

BandWorkers::BandWorkers(unsigned helpers) {
  threads_.reserve(helpers);
  for (unsigned w = 1; w <= helpers; ++w) threads_.emplace_back([this, w] { loop(w); });
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

unsigned BandWorkers::suggested(unsigned most) {
  const unsigned processors = std::thread::hardware_concurrency();
  return processors <= 1 ? 0 : std::min(most, processors - 1);
}

void BandWorkers::work(unsigned worker) {
  for (size_t i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
       i = next_.fetch_add(1, std::memory_order_relaxed))
    (*job_)(i, worker);
}

namespace {

// How long a thread keeps looking for what it waits for before it sleeps: a frame asks its
// helpers several times in a row (large sprites, then the bands), and waking a sleeping thread
// costs more than this.
constexpr auto kSpin = std::chrono::microseconds(40);
// How long a helper roused for a frame stays awake without work, and how long a run waits awake
// for the helpers still in it: about as long as a frame's work.
constexpr auto kRoused = std::chrono::microseconds(2000);

template <class Ready>
bool spinUntil(Ready ready, std::chrono::microseconds patience = kSpin) {
  const auto until = std::chrono::steady_clock::now() + patience;
  for (int n = 0;; ++n) {
    if (ready()) return true;
    if ((n & 63) == 63 && std::chrono::steady_clock::now() > until) return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

}  // namespace

void BandWorkers::run(size_t count, const std::function<void(size_t, unsigned)>& job) {
  if (count == 0) return;
  if (threads_.empty() || count == 1) {
    for (size_t i = 0; i < count; ++i) job(i, 0);
    return;
  }
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    open_ = true;
    generation_.store(generation_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    wake = wakeOne();
  }
  // One sleeping helper is woken here and each one woken wakes the next: waking a thread costs
  // the waker a while, which this thread spends drawing instead.
  if (wake) wake_.notify_one();
  work(0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
  }
  // The helpers still in the run are drawing their last band: this thread waits awake, as
  // falling asleep and being woken would take longer than the band.
  if (!spinUntil([this] { return active_.load(std::memory_order_acquire) == 0; }, kRoused)) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return active_.load(std::memory_order_relaxed) == 0; });
  }
  std::lock_guard<std::mutex> lock(mutex_);
  job_ = nullptr;
}

bool BandWorkers::wakeOne() {
  // A helper already told to wake need not be told again: the call costs the caller a while.
  if (sleeping_ <= waking_) return false;
  ++waking_;
  return true;
}

void BandWorkers::rouse() {
  if (threads_.empty()) return;
  awake_.store(true, std::memory_order_release);
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rouse_.store(rouse_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    wake = wakeOne();
  }
  if (wake) wake_.notify_one();
}

void BandWorkers::rest() { awake_.store(false, std::memory_order_release); }

void BandWorkers::loop(unsigned worker) {
  std::uint64_t seen = 0, roused = 0;
  for (;;) {
    // Awake for a moment after each run, or through the frame the helpers were roused for; then
    // asleep until the next run or frame.
    const bool frame = awake_.load(std::memory_order_acquire);
    spinUntil(
        [&] {
          return generation_.load(std::memory_order_acquire) != seen || stop_.load(std::memory_order_relaxed) ||
                 (frame && !awake_.load(std::memory_order_relaxed));
        },
        frame ? kRoused : kSpin);
    std::unique_lock<std::mutex> lock(mutex_);
    ++sleeping_;
    wake_.wait(lock, [&] {
      return stop_.load(std::memory_order_relaxed) || generation_.load(std::memory_order_relaxed) != seen ||
             rouse_.load(std::memory_order_relaxed) != roused;
    });
    --sleeping_;
    if (waking_ > 0) --waking_;
    if (stop_.load(std::memory_order_relaxed)) return;
    roused = rouse_.load(std::memory_order_relaxed);
    // Each helper woken wakes the next.
    if (generation_.load(std::memory_order_relaxed) == seen) {
      // Roused for a frame: its runs come soon, and are waited for awake.
      const bool more = wakeOne();
      lock.unlock();
      if (more) wake_.notify_one();
      continue;
    }
    seen = generation_.load(std::memory_order_relaxed);
    if (!open_) continue;
    const bool more = wakeOne();
    active_.fetch_add(1, std::memory_order_relaxed);
    lock.unlock();
    if (more) wake_.notify_one();
    work(worker);
    lock.lock();
    if (active_.fetch_sub(1, std::memory_order_acq_rel) == 1) done_.notify_one();
  }
}

}  // namespace platform
