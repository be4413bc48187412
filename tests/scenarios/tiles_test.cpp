// The tile puzzle through the simulator's gallery hosts, as a player meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engines/tile_puzzle/Engine.hpp"
#include "scenario.hpp"
#include "tamsel/globals.hpp"

using scenario::Json;
using scenario::Scenario;
using scenario::Script;

namespace {

// The host name is appended to the gallery's scene prefix, so "tiles_drag" starts the run in
// scenes.gallery.tiles_drag with no tap needed to get there.
testing_support::RunOptions at(const std::string& host, const std::string& device = "phone") {
  testing_support::RunOptions o;
  o.startScene = "scenes.gallery." + host;
  o.device = device;
  return o;
}

// Counts by substring, so a caller must pass enough text to be unambiguous: "won (1)" alone would
// match a win line from whichever host printed it. An event without a line counts as empty text.
int linesWith(const Scenario& s, const std::string& part) {
  int n = 0;
  for (auto& e : s.events("console"))
    if (e.value("line", "").find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(TilesScenario, TheDragTrayLiesInsideTheScreenOnEveryShape) {
  for (const char* device : {"phone", "tablet", "landscape"}) {
    SCOPED_TRACE(device);
    Scenario s(at("tiles_drag", device));
    s.play(Script().dump(800, "drag.json").shot(800, "drag.png").quit(1000).text);
    Json tree = s.dump("drag.json");
    const Json* bar = scenario::find(tree, "tile_bar");
    const Json* picture = scenario::find(tree, "tile_background");
    ASSERT_TRUE(bar && picture);
    // The screen edges are read after the run, from the same run that wrote the dump, because they
    // differ between the three devices.
    auto& g = s.f.run().use<tamsel::Globals>();
    auto& b = bar->at("bounds");
    EXPECT_LE(b[2].get<float>(), g.rightSide + 0.01f);
    EXPECT_GE(picture->at("bounds")[0].get<float>(), g.leftSide - 0.01f);
    // The tray has to begin more than 60 units before the right edge; the check on its right side
    // alone would also accept a thin strip there.
    EXPECT_LT(b[0].get<float>(), g.rightSide - 60) << "the tray shows its pieces";
  }
}

// One step down from the starting size must wrap to the largest one. Three places show it: the
// console line, piece 49 (7 x 7) in the dump, and the saved table, which holds 6 where the console
// says 7.
TEST(TilesScenario, SizeDownFromTwoWrapsToSevenAndIsKept) {
  Scenario s(at("tiles_drag"));
  // The exit event comes 100 ms before the quit, and the table is loaded once the run is over.
  s.play(Script().tapOn(600, {"tiles_size_down"}).dump(900, "seven.json").system(1000, "exit").quit(1100).text);
  EXPECT_EQ(linesWith(s, "gallery tiles_drag: size 7"), 1);
  Json tree = s.dump("seven.json");
  EXPECT_TRUE(scenario::find(tree, "tile_piece_49"));
  auto saved = s.f.rt().files().loadTable("TileEngine.json", platform::Folder::ApplicationSupport);
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["size"], 6);
}

TEST(TilesScenario, KeyFWinsOnceAndDoesNothingAfterTheHostHasLeft) {
  for (const char* host : {"tiles_drag", "tiles_rotate"}) {
    SCOPED_TRACE(host);
    Scenario s(at(host));
    // The press at 600 wins. The one at 1100 meets a board already won, and the one at 1800 comes
    // 500 ms after the back key, when the host has been left. Neither may raise the win count to 2
    // or log an error.
    s.play(Script()
               .key(600, "f")
               .shot(1000, "won.png")
               .key(1100, "f")
               .key(1300, "back")
               .key(1800, "f")
               .quit(2000)
               .text);
    EXPECT_EQ(linesWith(s, "gallery " + std::string(host) + ": won (1)"), 1);
    EXPECT_EQ(linesWith(s, "won (2)"), 0);
    EXPECT_EQ(linesWith(s, "ERROR"), 0);
    auto scenes = s.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().first, "scenes.gallery");
  }
}

// A player's fingers on the host's board: each open piece is turned upright (rotate) or dragged
// onto the piece that stands on its slot (swap), through the program's own input.
TEST(TilesScenario, SwapAndRotateBoardsAreFinishedByHand) {
  for (const char* host : {"tiles_swap", "tiles_rotate"}) {
    SCOPED_TRACE(host);
    Scenario s(at(host));
    s.play(Script().shot(3000, "done.png").quit(3200).text, [](platform::Run& run) {
      // The whole board is solved inside this one timer callback, so no frame passes between the
      // gestures.
      run.runtime().timers().performWithDelay(800, [&run](platform::TimerEvent&) {
        auto& rt = run.runtime();
        auto board = run.use<engines::tile_puzzle::Engine>().board();
        int finger = 20;
        auto touch = [&](platform::TouchPhase phase, platform::Point p) { rt.input().touch(phase, finger, p.x, p.y, rt.now()); };
        // The cap of 40 gestures ends the loop even if a gesture completes no piece; the missing
        // win line then fails the test.
        for (int guard = 0; guard < 40; ++guard) {
          // The search starts afresh on each pass, since a single swap may complete two pieces.
          auto open = std::find_if(board->_slots.begin(), board->_slots.end(), [](auto& p) { return !p->isCompleted; });
          if (open == board->_slots.end()) break;
          auto piece = *open;
          auto from = piece->localToContent(0, 0);
          // With no other open piece within 1 unit of the target, the end point stays the start
          // point, and the gesture becomes a tap that turns the piece.
          auto to = from;
          for (auto& q : board->_slots)
            if (q != piece && !q->isCompleted && std::fabs(q->x - piece->targetX) < 1 && std::fabs(q->y - piece->targetY) < 1)
              to = q->localToContent(0, 0);
          touch(platform::TouchPhase::Began, from);
          touch(platform::TouchPhase::Moved, to);
          touch(platform::TouchPhase::Ended, to);
          ++finger;
        }
      });
    });
    EXPECT_EQ(linesWith(s, "gallery " + std::string(host) + ": won (1)"), 1);
    EXPECT_EQ(linesWith(s, "ERROR"), 0);
  }
}
