/*
 * Decodes picture files on worker threads fed from one queue. submit() queues a job and wakes a
 * worker; work() pops it but runs it only if claim() succeeds, since finish() may have claimed it
 * on another thread. Whichever thread wins, run() fills in the results before it marks the job
 * done.
 */
#include "platform/display/decode_pool.hpp"

#include <algorithm>

#include "platform/display/image_decode.hpp"
#include "platform/pixels/compose.hpp"

namespace platform {

void DecodeJob::run() {
  ok_ = decodeImageFile(path_, out_);
  // The opacity scan is a pass over every pixel: done here, off the thread that draws.
  opaque_ = ok_ && pixels::isOpaque(pixels::ConstView(out_.rgba.data(), out_.width, out_.height,
                                                       static_cast<size_t>(out_.width) * 4));
  {
    // Without the lock the change could fall between a waiter's check and its sleep, and the
    // notification would be lost.
    std::lock_guard<std::mutex> lock(mutex_);
    state_.store(kDone);
  }
  done_.notify_all();
}

void DecodeJob::finish() {
  if (claim()) {
    run();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return state_.load() == kDone; });
}

DecodePool::DecodePool(int threads) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

DecodePool::~DecodePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  // Jobs still queued are finished by whoever waits for them.
}

int DecodePool::defaultThreads() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency() may answer 0, which the clamp turns into one worker; 8 cores give 3.
  return std::clamp(cores - 1, 1, 3);
}

std::shared_ptr<DecodeJob> DecodePool::submit(std::string path) {
  auto job = std::make_shared<DecodeJob>(std::move(path));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

void DecodePool::work() {
  for (;;) {
    std::shared_ptr<DecodeJob> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping wins over a filled queue, so the destructor's join waits only for jobs already
      // taken.
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (job->claim()) job->run();
  }
}

}  // namespace platform
