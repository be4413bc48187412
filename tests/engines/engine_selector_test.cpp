/*
 * Calls select() once for each engine type and checks what it leaves behind: the stored previous
 * scene, the scene now showing and the message of a failure. Types fall into three groups: those
 * with a scene, those that throw, and unknown ones that change no scene and raise nothing.
 */
#include "engines/engine_selector.hpp"

#include <gtest/gtest.h>

#include "support/test_run.hpp"

using engines::EngineSelector;
using testing_support::RunFixture;

TEST(EngineSelector, StoresWhereThePlayerCameFromThenRoutesByType) {
  struct Case {
    std::string type;
    std::string scene;  // entered afterwards; "" for none
    std::string error;  // the failure's message; "" for none
  };
  const std::vector<Case> cases = {
      {"scratch", "engines.scratch.scenes.level", ""},
      {"memo", "engines.memo.scenes.game", ""},
      {"jigsaw", "", "Jigsaw engine scene not yet created"},
      {"coloring", "", "coloring engine scene not yet created"},
      {"piece_puzzle", "", "piece_puzzle engine scene not yet created"},
      {"peg_puzzle", "", "peg_puzzle engine scene not yet created"},
      {"flashcard", "", "flashcard engine scene not yet created"},
      {"pixel", "", ""},
      {"Scratch", "", ""},  // types are compared exactly
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A new run for each case, so a previousScene left by the case before cannot satisfy the
    // check.
    RunFixture f;
    auto& scenes = f.rt().scenes();
    // Empty scenes under the real names are enough to observe the routing.
    for (auto name : {"scenes.menu", "engines.scratch.scenes.level", "engines.memo.scenes.game"})
      scenes.registerScene(name, [] { return std::make_unique<platform::Scene>(); });
    scenes.gotoScene("scenes.menu");
    std::string error;
    try {
      f.run().use<EngineSelector>().select(c.type, "scenes.menu");
    } catch (const std::runtime_error& e) {
      // Catching the failure lets the checks below run after it: previousScene must be stored even
      // when select() throws.
      error = e.what();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(scenes.getVariable("previousScene"), "scenes.menu");
    EXPECT_EQ(scenes.currentName(), c.scene.empty() ? "scenes.menu" : c.scene);
  }
}
