#pragma once
// The win rule of the scratch progress grid: 100 cells over the picture, each counted once when
// a touch first reaches it. A touch that begins on an unmarked cell wins once more than 74
// cells are marked; a moving touch once more than 84 are.
#include "platform/events.hpp"

namespace engines::scratch {

class ProgressRule {
 public:
  static constexpr int COMPLETION_THRESHOLD = 84;  // cells, for a moving touch
  static constexpr int BEGAN_THRESHOLD = 74;       // cells, for a touch that begins on a cell

  struct Outcome {
    bool marks = false;  // the cell is marked now and takes no further touches
    bool wins = false;   // this phase crossed the threshold; the won flag is now set
  };
  // A touch phase reaching a cell that still takes touches.
  Outcome onCell(platform::TouchPhase phase);

  int marked() const { return marked_; }
  bool won() const { return won_; }
  // A new picture: nothing marked, not won.
  void reset() { marked_ = 0; won_ = false; }

 private:
  int marked_ = 0;
  bool won_ = false;
};

}  // namespace engines::scratch
