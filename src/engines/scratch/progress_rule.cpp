/*
 * Counts marked cells and reports the one touch that wins.
 */
#include "engines/scratch/progress_rule.hpp"

namespace engines::scratch {

ProgressRule::Outcome ProgressRule::onCell(platform::TouchPhase phase) {
  int threshold = 0;
  if (phase == platform::TouchPhase::Began) threshold = BEGAN_THRESHOLD;
  else if (phase == platform::TouchPhase::Moved) threshold = COMPLETION_THRESHOLD;
  else return {};
  ++marked_;
  Outcome out{true, false};
  // The comparison is strict: the 75th cell can win on Began, the 85th on Moved. won_ holds back
  // further wins until reset().
  if (marked_ > threshold && !won_) {
    won_ = true;
    out.wins = true;
  }
  return out;
}

}  // namespace engines::scratch
