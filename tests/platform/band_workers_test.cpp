#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "platform/render/band_workers.hpp"

using platform::BandWorkers;

TEST(BandWorkers, EveryIndexRunsOnceAndAllHaveRunWhenRunReturns) {
  // Many runs back to back, small and large, on as many helpers as the tests' machine suggests
  // (and three, and none), with the helpers roused for some and let rest or fall asleep before
  // others: a helper that wakes late must not run a finished run's job, and run() must not
  // return while a call is still going. The pool is let go of while roused.
  for (unsigned helpers : {0u, 3u, BandWorkers::suggested(8)}) {
    BandWorkers workers(helpers);
    EXPECT_EQ(workers.helpers(), helpers);
    std::set<std::thread::id> threads;
    for (int round = 0; round < 300; ++round) {
      if (round % 5 == 0) workers.rouse();
      if (round % 5 == 3) workers.rest();
      if (round % 11 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
      const size_t count = static_cast<size_t>(round % 40);
      std::vector<std::atomic<int>> calls(count);
      std::atomic<unsigned> running{0};
      std::vector<std::thread::id> by(helpers + 1);
      workers.run(count, [&](size_t i, unsigned worker) {
        ASSERT_LT(i, count);
        ASSERT_LE(worker, helpers);
        ++running;
        if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
        ++calls[i];
        by[worker] = std::this_thread::get_id();
        --running;
      });
      EXPECT_EQ(running.load(), 0u);
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(calls[i].load(), 1) << "round " << round << " index " << i;
      for (auto id : by)
        if (id != std::thread::id()) threads.insert(id);
    }
    // Worker 0 is the caller; the others are the helpers' own threads.
    EXPECT_TRUE(threads.count(std::this_thread::get_id()));
    EXPECT_LE(threads.size(), helpers + 1);
    workers.rouse();
  }
}
