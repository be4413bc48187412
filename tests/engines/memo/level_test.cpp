/*
 * Runs the board selection scene from its button grid to the game it opens. Going to the scene
 * lays out a button per configured board; a tap on one sets the board in Config, and the game
 * scene then has the engine deal that many cards. A key handler planted before the tap shows what
 * gets cleared on the way out.
 */
#include "engines/memo/scenes/level.hpp"

#include <gtest/gtest.h>

#include "app/scenes.hpp"
#include "engines/memo/config.hpp"
#include "memo_fixture.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"

using engines::memo::scenes::Level;
using memo_testing::MemoRun;

TEST(MemoBoardSelection, OneButtonPerBoardThreeToARowAndATapOpensTheGameOnThatBoard) {
  MemoRun m;
  app::registerScenes(m.run());
  auto& rt = m.rt();
  rt.scenes().gotoScene("engines.memo.scenes.level");
  rt.step();
  auto* level = dynamic_cast<Level*>(rt.scenes().getScene("engines.memo.scenes.level"));
  ASSERT_TRUE(level);
  auto& buttons = level->buttons();
  ASSERT_EQ(buttons.size(), 4u);  // 6, 12, 16, 20
  auto& g = m.r.globals();
  const float bw = 0.8f * (g.w - 30) / 3;
  EXPECT_NEAR(buttons[0]->width(), bw, 0.5);
  EXPECT_NEAR(buttons[1]->x - buttons[0]->x, bw + 5, 0.01);
  EXPECT_NEAR(buttons[3]->y - buttons[0]->y, bw / 2 + 10, 0.01);
  EXPECT_EQ(buttons[3]->x, buttons[0]->x);
  auto block = buttons[0]->parent()->contentBounds();
  EXPECT_NEAR((block.xMin + block.xMax) / 2, g.centerX, 0.5);
  EXPECT_NEAR((block.yMin + block.yMax) / 2, g.centerY, 0.5);
  // The fallback is 0, so reading 6 shows that a board is already stored before any button is
  // tapped.
  EXPECT_EQ(m.run().use<tamsel::configuration::State>().persisted().value("board", 0), 6);

  // A key handler some other mode left behind is removed when the scene hides.
  int keys = 0;
  g.onKeyEvent = [&](platform::Event&) { return ++keys, true; };
  g.onKeyEventListener = rt.listeners().add(platform::EventType::Key, [&](platform::Event& e) { return g.onKeyEvent && g.onKeyEvent(e); });
  m.tap(*buttons[1]);
  rt.step();
  EXPECT_EQ(rt.scenes().currentName(), "engines.memo.scenes.game");
  EXPECT_EQ(m.run().use<engines::memo::Config>().getBoard().items, 12);
  EXPECT_EQ(m.engine().cards().size(), 12u);
  rt.key("a", platform::KeyPhase::Down);
  EXPECT_EQ(keys, 0);
  EXPECT_FALSE(g.onKeyEvent);
  // A cleared function alone would keep keys at 0, so the listener id is checked as well.
  EXPECT_EQ(g.onKeyEventListener, 0u);
}
