/*
 * Feeds touch phases cell by cell into the progress rule and checks when a picture is won. Began
 * and Moved cells add to one shared count, but each phase has its own threshold, 75 and 85, which
 * is tested when a cell of that phase arrives. After a win, no second one comes until reset.
 */
#include "engines/scratch/progress_rule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engines::scratch::ProgressRule;
using platform::TouchPhase;

TEST(ProgressRule, TheWinComesWithTheCellThatCrossesThePhaseThreshold) {
  struct Step {
    int cells;
    platform::TouchPhase phase;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int winningCell;  // 0: no win
  };
  // In the third case 80 moved cells stay below 85, and the next Began makes 81, which is past 75.
  // In the fourth, the count passes 75 on a Moved cell, so nothing happens until 85.
  const Case cases[] = {
      {"moving alone wins with the 85th cell", {{100, TouchPhase::Moved}}, 85},
      {"touching down alone wins with the 75th cell", {{100, TouchPhase::Began}}, 75},
      {"80 by moving, then a touch down wins at once", {{80, TouchPhase::Moved}, {1, TouchPhase::Began}}, 81},
      {"74 by touching down, then moving still needs the 85th", {{74, TouchPhase::Began}, {20, TouchPhase::Moved}}, 85},
      {"84 by moving is not enough", {{84, TouchPhase::Moved}}, 0},
      {"74 touch downs are not enough", {{74, TouchPhase::Began}}, 0},
      {"ended and cancelled phases mark nothing", {{60, TouchPhase::Ended}, {60, TouchPhase::Cancelled}, {84, TouchPhase::Moved}}, 0},
  };
  for (auto& c : cases) {
    ProgressRule rule;
    int wonAt = 0, wins = 0;
    for (auto& s : c.steps) {
      for (int i = 0; i < s.cells; ++i) {
        auto out = rule.onCell(s.phase);
        // Cells go on marking after the win, as the 100-cell cases show.
        EXPECT_EQ(out.marks, s.phase == TouchPhase::Began || s.phase == TouchPhase::Moved) << c.what;
        if (out.wins) {
          ++wins;
          wonAt = rule.marked();
        }
      }
    }
    EXPECT_EQ(wonAt, c.winningCell) << c.what;
    EXPECT_EQ(wins, c.winningCell ? 1 : 0) << c.what << ": a picture is won once";
    EXPECT_EQ(rule.won(), c.winningCell != 0) << c.what;
  }
}

TEST(ProgressRule, ResetStartsAnewAndAllowsAnotherWin) {
  ProgressRule rule;
  for (int i = 0; i < 90; ++i) rule.onCell(TouchPhase::Moved);
  ASSERT_TRUE(rule.won());
  rule.reset();
  EXPECT_EQ(rule.marked(), 0);
  EXPECT_FALSE(rule.won());
  for (int i = 0; i < 74; ++i) EXPECT_FALSE(rule.onCell(TouchPhase::Began).wins);
  EXPECT_TRUE(rule.onCell(TouchPhase::Began).wins);
}
