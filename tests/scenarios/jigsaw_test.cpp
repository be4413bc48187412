// The jigsaw through the mode gallery's host: the bar, a landing with particles and a drop
// elsewhere, progress kept over suspend, leaving, and exit, the finished picture's zoom, every
// piece count on three screens, and the guide setting kept beside the flash cards' state.
#include <gtest/gtest.h>

#include <filesystem>

#include "engines/jigsaw_puzzle_engine/piece_scroller.hpp"
#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"
#include "engines/jigsaw_puzzle_engine/puzzle_piece_persist.hpp"
#include "platform/particles/particles_service.hpp"
#include "scenario.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/levels/levels.hpp"

using engines::jigsaw_puzzle_engine::Piece;
using engines::jigsaw_puzzle_engine::PieceScroller;
using engines::jigsaw_puzzle_engine::PuzzleEngine;
using scenario::Json;
using scenario::Scenario;
using scenario::Script;

namespace {

// Both the progress file and the level settings file keep this test's jigsaw records under this
// key.
constexpr const char* kPkg = "pellomar_base";
constexpr const char* kHost = "scenes.gallery.jigsaw";

testing_support::RunOptions onHost(const std::string& device = "phone") {
  testing_support::RunOptions o;
  o.device = device;
  o.startScene = kHost;
  return o;
}

// The result points into the engine's own list, so the tests keep ids between runs and look the
// piece up anew. It is null when no piece has the id.
const Piece* pieceWithId(platform::Run& run, int id) {
  for (auto& p : run.use<PuzzleEngine>().getAllPieces())
    if (p.image->fields["id"] == id) return &p;
  return nullptr;
}

// Drags a piece through the real input so that its centre ends at (x, y) of the piece group:
// out of the bar with a move up first when it is in the bar.
void drag(platform::Run& run, const Piece& p, float x, float y) {
  auto& input = run.runtime().input();
  const double t = run.runtime().now();
  platform::Point at = p.image->localToContent(0, 0);
  input.touch(platform::TouchPhase::Began, 3, at.x, at.y, t);
  // The flag is read after the touch began; the 15 units upwards take a piece out of the bar
  // before it is carried to its goal.
  if (p.image->fields.value("_isInBar", false)) input.touch(platform::TouchPhase::Moved, 3, at.x, at.y - 15, t);
  // Read after the opening touches, so these are the values they left behind; a piece without
  // marks falls back to its own position.
  const float mx = p.image->fields.value("markX", p.image->x), my = p.image->fields.value("markY", p.image->y);
  // The goal is in the group's coordinates but touches are in content coordinates, so the finger
  // moves by the difference. A touch at 100 with a mark of 50 and a goal of 60 ends at 100 + 60 -
  // 50 = 110.
  const float fx = at.x + x - mx, fy = at.y + y - my;
  input.touch(platform::TouchPhase::Moved, 3, fx, fy, t);
  input.touch(platform::TouchPhase::Ended, 3, fx, fy, t);
}

// At `at` ms, runs fn on the live run (a test's hand on the screen, through the real input).
void at(platform::Run& run, double ms, std::function<void(platform::Run&)> fn) {
  // The callback runs later, so fn is moved into it, while the run is held by reference and must
  // still be alive when the timer fires.
  run.runtime().timers().performWithDelay(ms, [&run, fn = std::move(fn)](platform::TimerEvent&) { fn(run); });
}

// Reads the record from disk, not from the engine's memory, so it shows what was really written. A
// file that can't be read or parsed gives a null Json.
Json pieceProgress(Scenario& s) {
  auto path = s.rt().files().pathForFile(engines::jigsaw_puzzle_engine::PuzzlePiecePersist::FILE,
                                         platform::Folder::ApplicationSupport);
  auto text = platform::readFileBytes(*path);
  auto j = text ? platform::parseJson(*text) : std::nullopt;
  return j ? *j : Json();
}

int alerts(const Scenario& s) { return static_cast<int>(s.events("alert").size()); }

}  // namespace

// One Scenario is played three times, and later plays find the files of earlier ones. The first
// play moves two pieces at 1000 ms, suspends at 2000, leaves and opens the board again at 3500;
// the second moves a third piece and quits without a suspend; the third just opens the board and
// looks.
TEST(JigsawScenario, PiecesLandOrStayAndComeBackAfterSuspendLeavingAndExit) {
  Scenario s(onHost());
  int landedId = 0, droppedId = 0;
  float droppedX = 0, droppedY = 0;
  // Stays 0 when the particle service is not found, which makes the landing check below fail.
  size_t emittersAfterLanding = 0;
  Script script;
  script.tapOn(500, {"jigsaw_level_1"}).dump(900, "board.json");
  script.system(2000, "suspend").system(2100, "resume");
  script.key(2500, "back").tapOn(3500, {"jigsaw_level_1"}).dump(3900, "again.json");
  script.quit(4500);
  s.play(script.text, [&](platform::Run& run) {
    at(run, 1000, [&](platform::Run& r) {
      auto& pieces = r.use<PuzzleEngine>().getAllPieces();
      const Piece& a = pieces[0];
      landedId = a.image->fields["id"];
      // The first piece goes exactly to its own target, so it should land; the second is dropped
      // near the middle of the screen and should stay there uncompleted.
      drag(r, a, a.image->fields["targetX"], a.image->fields["targetY"]);
      const Piece& b = pieces[1];
      droppedId = b.image->fields["id"];
      droppedX = r.use<tamsel::Globals>().centerX;
      droppedY = r.use<tamsel::Globals>().centerY - 40;
      drag(r, b, droppedX, droppedY);
    });
    at(run, 3000, [](platform::Run& r) { r.runtime().scenes().gotoScene(kHost); });
    at(run, 1400, [&](platform::Run& r) {
      if (auto* service = r.runtime().findService<platform::particles::ParticlesService>())
        emittersAfterLanding = service->emitters().size();
    });
  });
  Json board = s.dump("board.json");
  const Json* bar = scenario::find(board, PieceScroller::kBarName);
  ASSERT_TRUE(bar) << "the board shows its piece bar";
  std::vector<const Json*> inBar;
  // The search starts at the bar's node, so pieces elsewhere on the board are not counted. The
  // dump was taken at 900 ms, before the first drag, hence six.
  scenario::collect(*bar, [](const Json& n) { return n.value("name", "").rfind("jigsaw_piece_", 0) == 0; }, inBar);
  EXPECT_EQ(inBar.size(), 6u);
  EXPECT_GE(emittersAfterLanding, 1u) << "the landing shows the pieceCompleted particles";
  EXPECT_EQ(alerts(s), 0);

  const Json saved = pieceProgress(s)[kPkg]["level1"];
  EXPECT_EQ(saved["size"], 6) << "suspend wrote the progress file";
  // Two entries for a board of six: as many as the pieces that were dragged.
  EXPECT_EQ(saved["pieces"].size(), 2u);

  // Left and opened again, the board comes back as it was.
  auto check = [&](platform::Run& run, const std::string& when, size_t inBar) {
    const Piece* landed = pieceWithId(run, landedId);
    const Piece* dropped = pieceWithId(run, droppedId);
    // ASSERT_TRUE returns from the function it stands in, so this lambda must return void, and a
    // failure ends this check but not the test.
    ASSERT_TRUE(landed && dropped) << when;
    EXPECT_EQ(landed->image->fields["isCompleted"], true) << when;
    EXPECT_NEAR(landed->image->x, landed->image->fields["targetX"].get<float>(), 0.01) << when;
    EXPECT_NEAR(dropped->image->x, droppedX, 0.01) << when;
    EXPECT_NEAR(dropped->image->y, droppedY, 0.01) << when;
    EXPECT_EQ(run.use<PieceScroller>().bar()->trayObjects().size(), inBar) << when;
  };
  // Six pieces less the landed and the dropped one leave four in the bar.
  check(s.run(), "after leaving", 4);

  // Moves after the last suspend survive an exit without one.
  int laterId = 0;
  Script more;
  more.tapOn(500, {"jigsaw_level_1"}).quit(2000);
  s.play(more.text, [&](platform::Run& run) {
    at(run, 1000, [&](platform::Run& r) {
      // Ends on the last piece still in the bar; the check above expects four there. Taking one
      // from the bar is what brings the next count down to three.
      const Piece* p = nullptr;
      for (auto& q : r.use<PuzzleEngine>().getAllPieces())
        if (q.image->fields.value("_isInBar", false)) p = &q;
      laterId = p->image->fields["id"];
      drag(r, *p, 60, 150);
    });
  });
  check(s.run(), "after a restart", 3);
  Script last;
  last.tapOn(500, {"jigsaw_level_1"}).quit(1500);
  // Nothing is moved in this play, so the position checked below has to come from the saved
  // record.
  s.play(last.text);
  const Piece* later = pieceWithId(s.run(), laterId);
  ASSERT_TRUE(later);
  EXPECT_NEAR(later->image->x, 60, 0.01) << "the move made just before the exit came back";
}

TEST(JigsawScenario, FinishingClearsTheRecordAndZoomsThePictureOverTheScreen) {
  Scenario s(onHost());
  Script script;
  // The suspend comes after the last piece has landed, so a finished board that was saved again
  // would show up in the file check below.
  script.tapOn(500, {"jigsaw_level_2"}).shot(4200, "win.png").system(4300, "suspend").quit(4500);
  s.play(script.text, [&](platform::Run& run) {
    // The pieces land one by one, 300 ms apart, from 1000 to 2500 ms. The index is captured by
    // value because the callbacks run after the loop has ended.
    for (int i = 0; i < 6; ++i)
      at(run, 1000 + 300 * i, [i](platform::Run& r) {
        auto& p = r.use<PuzzleEngine>().getAllPieces()[static_cast<size_t>(i)];
        drag(r, p, p.image->fields["targetX"], p.image->fields["targetY"]);
      });
  });
  EXPECT_EQ(s.run().use<PuzzleEngine>().getProgress(2, kPkg), std::nullopt);
  EXPECT_FALSE(pieceProgress(s)[kPkg].contains("level2"));
  auto& grey = *s.run().use<PuzzleEngine>().grayscale();
  auto& g = s.run().use<tamsel::Globals>();
  EXPECT_FALSE(grey.fillEffect);
  // Size times scale is the size as shown; half a unit is allowed for rounding.
  EXPECT_GE(grey.width() * grey.xScale, g.w - 0.5f) << "the finished picture covers the screen";
  EXPECT_GE(grey.height() * grey.yScale, g.h - 0.5f);
  EXPECT_TRUE(std::filesystem::exists(s.out.path() + "/win.png"));
}

TEST(JigsawScenario, EveryCountBuildsOnPhoneTabletAndLandscape) {
  const std::vector<int> counts{6, 9, 12, 16, 20, 30, 56, 72, 100};
  for (const char* device : {"phone", "tablet", "landscape"}) {
    Scenario s(onHost(device));
    Script script;
    // Each count gets a slot of 800 ms: choose the count, open the level 200 ms later, dump at
    // 500, shoot at 520 and go back to the list at 600. Nine slots from 500 put the quit at 7700
    // ms.
    double t = 500;
    for (int n : counts) {
      std::string tag = std::string(device) + "_" + std::to_string(n);
      script.tapOn(t, {"jigsaw_pieces_" + std::to_string(n)}).tapOn(t + 200, {"jigsaw_level_3"});
      script.dump(t + 500, tag + ".json").shot(t + 520, tag + ".png").tapOn(t + 600, {"jigsaw_list"});
      t += 800;
    }
    script.quit(t);
    s.play(script.text);
    EXPECT_EQ(alerts(s), 0) << device;
    for (int n : counts) {
      Json dump = s.dump(std::string(device) + "_" + std::to_string(n) + ".json");
      std::vector<const Json*> pieces;
      scenario::collect(dump, [](const Json& j) { return j.value("name", "").rfind("jigsaw_piece_", 0) == 0; }, pieces);
      // Counts pieces in the whole dump, in the bar or out of it.
      EXPECT_EQ(pieces.size(), static_cast<size_t>(n)) << device << " " << n;
    }
  }
}

TEST(JigsawScenario, GuidesCycleAndSurviveARestartBesideTheFlashCardState) {
  Scenario s(onHost());
  // The flash cards' keys of the same file, as an earlier run left them.
  auto file = *s.rt().files().pathForFile("levelState.json", platform::Folder::ApplicationSupport);
  // The file is written before the first play, so its folder may not exist yet.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  testing_support::writeText(file, Json{{"currentLevel", 3}, {"currentSettings", "cards"}}.dump());
  Script script;
  script.tapOn(500, {"jigsaw_level_1"});
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) script.tapOn(1000 + 200 * i, {"jigsaw_settings"});
  script.quit(2200);
  s.play(script.text, [&](platform::Run& run) {
    // The readings at 1100, 1300, 1500 and 1700 ms fall halfway between the taps, so each sees the
    // setting its own tap left.
    for (int i = 0; i < 4; ++i)
      at(run, 1100 + 200 * i, [&seen](platform::Run& r) {
        seen.push_back(platform::textOf(r.use<tamsel::levels::Levels>().getSettings(kPkg)));
      });
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"none", "outline", "grayscale", "only_grayscale"}));

  Script again;
  again.tapOn(500, {"jigsaw_level_1"}).quit(1000);
  s.play(again.text);
  // The fourth tap left this setting, and the second play taps no settings button, so it must have
  // been read back from the file.
  EXPECT_EQ(s.run().use<tamsel::levels::Levels>().getSettings(kPkg), "only_grayscale");
  EXPECT_EQ(s.run().use<PuzzleEngine>().outline()->alpha, 0);
  EXPECT_EQ(s.run().use<PuzzleEngine>().grayscale()->alpha, 1);
  Json doc = *platform::parseJson(testing_support::readText(file));
  EXPECT_EQ(doc["currentLevel"], 3) << "the flash cards' state is still there";
  // The same key name stands at two levels: at the top for the flash cards, and under the package
  // for the jigsaw. Neither may overwrite the other.
  EXPECT_EQ(doc["currentSettings"], "cards");
  EXPECT_EQ(doc[kPkg]["currentSettings"], "only_grayscale");
}
