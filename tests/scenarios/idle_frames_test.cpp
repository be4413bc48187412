/*
 * Plays a scenario that stays untouched on its start scene for seven seconds and checks how many
 * frames the runtime draws. A hook after rendering notes the time with the running count, and the
 * checks compare counts across time windows. The rectangle added at 5000 ms is the one change the
 * test makes.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/display/shapes.hpp"
#include "scenario.hpp"

namespace {

// Frames drawn, as (time, count of frames drawn so far), noted after every frame the run takes.
struct FrameLog {
  std::vector<std::pair<double, std::uint64_t>> notes;
  // Subtracts the last count noted before `from` from the last one noted up to `to`, so the notes
  // must be in time order. Notes (4890, 12) and (5010, 13) give 1 for 4900 to 6900.
  std::uint64_t drawnBetween(double from, double to) const {
    std::uint64_t first = 0, last = 0;
    bool seen = false;
    for (auto& [t, n] : notes) {
      if (t < from) first = n;
      if (t <= to) last = n, seen = true;
    }
    return seen ? last - first : 0;
  }
};

}  // namespace

TEST(IdleFrames, AStillMenuDrawsNothingForASecondAndOneChangeDrawsOneFrame) {
  testing_support::RunOptions o;
  o.renderDirtyFrames = true;
  scenario::Scenario s(o);
  FrameLog log;
  s.play(R"(
{"at": 7000, "quit": true}
)",
         [&](platform::Run& run) {
           auto& rt = run.runtime();
           rt.addFrameHook(platform::Runtime::Phase::AfterRender,
                           [&log, &rt](double now, double) { log.notes.emplace_back(now, rt.framesDrawn()); });
           rt.timers().performWithDelay(5000, [&rt](platform::TimerEvent&) {
             platform::newRect(&rt.display().stage(), 10, 10, 20, 20);
           });
         });
  ASSERT_EQ(s.scenes().front().first, "scenes.menu");
  EXPECT_GT(log.drawnBetween(0, 1000), 0u) << "the menu's entry is drawn";
  EXPECT_EQ(log.drawnBetween(3500, 4500), 0u) << "a still menu draws nothing for a whole second";
  EXPECT_EQ(log.drawnBetween(4900, 6900), 1u) << "one change draws exactly one frame";
}
