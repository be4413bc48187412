#pragma once
// Worker threads that decode picture files side by side. A job is taken by the first of a
// worker and the thread that needs its pixels: whoever waits for a job nobody has started
// decodes it itself, so a wait never depends on a free worker.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/texture.hpp"

namespace platform {

class DecodeJob {
 public:
  explicit DecodeJob(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  // Decodes the file here unless a worker has already taken it, then waits until it is done.
  void finish();
  // After finish(): whether the direct decoder read the file, its pixels and their opacity.
  bool ok() const { return ok_; }
  bool opaque() const { return opaque_; }
  Texture& pixels() { return out_; }

 private:
  friend class DecodePool;
  bool claim() {
    int expected = kQueued;
    return state_.compare_exchange_strong(expected, kRunning);
  }
  void run();  // on the thread that claimed it

  static constexpr int kQueued = 0, kRunning = 1, kDone = 2;
  std::string path_;
  Texture out_;
  bool ok_ = false, opaque_ = false;
  std::atomic<int> state_{kQueued};
  std::mutex mutex_;
  std::condition_variable done_;
};

class DecodePool {
 public:
  // `threads` workers (at least one), started at once.
  explicit DecodePool(int threads);
  ~DecodePool();
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  std::shared_ptr<DecodeJob> submit(std::string path);
  // Workers for this machine: one fewer than its cores (the main thread decodes too while it
  // waits), at most three.
  static int defaultThreads();

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<DecodeJob>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform
