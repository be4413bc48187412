#include "engines/scratch/progress_rule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engines::scratch::ProgressRule;

TEST(ProgressRule, TheWinComesWithTheCellThatCrossesThePhaseThreshold) {
  struct Step {
    int cells;
    const char* phase;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int winningCell;  // 0: no win
  };
  const Case cases[] = {
      {"moving alone wins with the 85th cell", {{100, "moved"}}, 85},
      {"touching down alone wins with the 75th cell", {{100, "began"}}, 75},
      {"80 by moving, then a touch down wins at once", {{80, "moved"}, {1, "began"}}, 81},
      {"74 by touching down, then moving still needs the 85th", {{74, "began"}, {20, "moved"}}, 85},
      {"84 by moving is not enough", {{84, "moved"}}, 0},
      {"74 touch downs are not enough", {{74, "began"}}, 0},
      {"ended and cancelled phases mark nothing", {{60, "ended"}, {60, "cancelled"}, {84, "moved"}}, 0},
  };
  for (auto& c : cases) {
    ProgressRule rule;
    int wonAt = 0, wins = 0;
    for (auto& s : c.steps) {
      for (int i = 0; i < s.cells; ++i) {
        auto out = rule.onCell(s.phase);
        EXPECT_EQ(out.marks, std::string(s.phase) == "began" || std::string(s.phase) == "moved") << c.what;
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
  for (int i = 0; i < 90; ++i) rule.onCell("moved");
  ASSERT_TRUE(rule.won());
  rule.reset();
  EXPECT_EQ(rule.marked(), 0);
  EXPECT_FALSE(rule.won());
  for (int i = 0; i < 74; ++i) EXPECT_FALSE(rule.onCell("began").wins);
  EXPECT_TRUE(rule.onCell("began").wins);
}
