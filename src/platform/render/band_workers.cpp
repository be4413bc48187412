#include "platform/render/band_workers.hpp"

#include <algorithm>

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

void BandWorkers::run(size_t count, const std::function<void(size_t, unsigned)>& job) {
  if (count == 0) return;
  if (threads_.empty() || count == 1) {
    for (size_t i = 0; i < count; ++i) job(i, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    open_ = true;
    ++generation_;
  }
  wake_.notify_all();
  work(0);
  std::unique_lock<std::mutex> lock(mutex_);
  open_ = false;
  done_.wait(lock, [this] { return active_ == 0; });
  job_ = nullptr;
}

void BandWorkers::loop(unsigned worker) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    if (!open_) continue;
    ++active_;
    lock.unlock();
    work(worker);
    lock.lock();
    if (--active_ == 0) done_.notify_one();
  }
}

}  // namespace platform
