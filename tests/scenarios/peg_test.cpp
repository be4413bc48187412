// The peg puzzle, its overlay menu and the paged menus through their gallery hosts, played by
// the program headless on the phone profile. Probes read the display tree and post fingers as a
// player would, on the run's own clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/display/image.hpp"
#include "scenario.hpp"

using scenario::Json;
using scenario::Scenario;
using scenario::Script;

namespace {

// The program enters its first scene 500 ms after it starts (the Android start-up wait); every
// time below counts from the start.
testing_support::RunOptions on(const std::string& host) {
  testing_support::RunOptions o;
  o.startScene = "scenes.gallery." + host;
  return o;
}

platform::DisplayObject* named(platform::DisplayObject& root, const std::string& name) {
  if (root.name == name) return &root;
  if (auto* g = root.asGroup())
    for (auto& c : g->children())
      if (auto* hit = named(*c, name)) return hit;
  return nullptr;
}

platform::DisplayObject* inHost(platform::Run& run, const std::string& host, const std::string& name) {
  auto& stage = run.runtime().display().stage();
  auto* view = named(stage, "scenes.gallery." + host);
  return view ? named(*view, name) : nullptr;
}

// The opaque pixel of a piece nearest its centre, in content units.
platform::Point onShape(const platform::DisplayObject& o) {
  auto& image = static_cast<const platform::Image&>(o);
  auto tex = image.texture();
  auto frame = image.frame();
  float best = 1e30f, bx = frame.w / 2.0f, by = frame.h / 2.0f;
  for (int y = 0; y < frame.h; y += 2)
    for (int x = 0; x < frame.w; x += 2)
      if (tex->pixel(frame.x + x, frame.y + y)[3] > 200) {
        float d = std::pow(x - frame.w / 2.0f, 2.0f) + std::pow(y - frame.h / 2.0f, 2.0f);
        if (d < best) best = d, bx = x + 0.5f, by = y + 0.5f;
      }
  return image.localToContent((bx / frame.w - 0.5f) * image.width(), (by / frame.h - 0.5f) * image.height());
}

// A finger that takes the piece on its shape and lets go with the piece's centre at `to`.
void drag(platform::Runtime& rt, platform::DisplayObject& piece, platform::Point to, float jump) {
  auto at = onShape(piece);
  float dx = to.x - (piece.x + jump), dy = to.y - piece.y;
  rt.post(platform::RawTouch{platform::TouchPhase::Began, 3, at.x, at.y});
  rt.post(platform::RawTouch{platform::TouchPhase::Moved, 3, at.x + dx, at.y + dy});
  rt.post(platform::RawTouch{platform::TouchPhase::Ended, 3, at.x + dx, at.y + dy});
}

double firstStart(const Scenario& s, const std::string& file) {
  for (auto& [f, t] : s.started())
    if (f == file) return t;
  return -1;
}

int consoleCount(const Scenario& s, const std::string& line) {
  int n = 0;
  for (auto& e : s.events("console")) n += e.value("line", "") == line;
  return n;
}

const std::vector<std::string> kCatPieces{"head", "tail", "feet", "front", "back"};

}  // namespace

TEST(PegScenario, TheCatBreaksApartAfterASecondSnapsAndEndsWithTheTurningShine) {
  Scenario s(on("peg_puzzle"));
  std::map<std::string, platform::Point> places;
  std::vector<float> shine;
  s.play(Script().dump(1400, "whole.json").dump(2100, "apart.json").shot(6500, "peg_phone.png").quit(6600).text,
         [&](platform::Run& run) {
           auto& rt = run.runtime();
           // While the picture is whole the pieces stand at their places (still in the layout's
           // group on the stage).
           rt.timers().performWithDelay(1000, [&](platform::TimerEvent&) {
             for (auto& n : kCatPieces)
               if (auto* p = named(rt.display().stage(), n)) places[n] = {p->x, p->y};
           });
           // Every piece dragged onto its place, one after another.
           for (size_t i = 0; i < kCatPieces.size(); ++i)
             rt.timers().performWithDelay(2200 + 300.0 * i, [&, i](platform::TimerEvent&) {
               if (auto* p = inHost(run, "peg_puzzle", kCatPieces[i]))
                 drag(rt, *p, places[kCatPieces[i]], -0.08f * 320);
             });
           for (double t : {4300.0, 6300.0})
             rt.timers().performWithDelay(t, [&](platform::TimerEvent&) {
               if (auto* p = inHost(run, "peg_puzzle", "radialShine")) shine.push_back(p->rotation);
             });
         });
  ASSERT_EQ(places.size(), 5u);
  for (auto& [n, p] : places) EXPECT_GT(p.x, 0) << n;
  double entered = s.scenes().at(0).second;
  double domino = firstStart(s, "assets/sounds/domino.mp3");
  EXPECT_GE(domino - entered, 1000);
  EXPECT_LE(domino - entered, 1000 + 2 * platform::Runtime::kFrameMs);
  // The whole picture without shadows, then the pieces apart and the shadows shown.
  Json whole = s.dump("whole.json"), apart = s.dump("apart.json");
  ASSERT_TRUE(scenario::find(whole, "head-shadow"));
  EXPECT_EQ(scenario::find(whole, "head-shadow")->value("alpha", -1.0), 0);
  EXPECT_EQ(scenario::find(apart, "head-shadow")->value("alpha", -1.0), 1);
  EXPECT_NE(scenario::centre(*scenario::find(whole, "head")), scenario::centre(*scenario::find(apart, "head")));

  int placed = 0;
  for (auto& [f, t] : s.started()) placed += f == "assets/sounds/piecePlaced.mp3";
  EXPECT_EQ(placed, 5);
  EXPECT_GT(firstStart(s, "assets/sounds/completed.mp3"), 0);
  EXPECT_EQ(consoleCount(s, "gallery peg_puzzle: puzzle completed"), 1);
  ASSERT_EQ(shine.size(), 2u);
  EXPECT_NEAR(std::fmod(shine[1] - shine[0] + 360, 360), 90, 3);  // 2 s of an 8 s turn
}

TEST(PegScenario, TheDuckWithFewerSpotsFadesItsPiecesInAndReportsAllTouchedOnce) {
  Scenario s(on("peg_puzzle"));
  std::set<std::string> touched;
  const std::vector<std::string> pieces{"crest", "face", "tail", "wing", "side", "body"};
  s.play(Script().tapOn(1000, {"peg_level_duck"}).dump(1300, "duck.json").quit(5000).text, [&](platform::Run& run) {
    auto& rt = run.runtime();
    // Every 300 ms one shown piece not yet touched is put aside below the picture.
    rt.timers().performWithDelay(
        300,
        [&](platform::TimerEvent&) {
          for (auto& n : pieces) {
            auto* p = inHost(run, "peg_puzzle", n);
            if (!p || touched.count(n) || p->alpha < 1) continue;
            touched.insert(n);
            drag(rt, *p, {160, 520}, -0.08f * 320);
            return;
          }
        },
        16);
  });
  EXPECT_EQ(touched.size(), 6u);
  EXPECT_EQ(firstStart(s, "assets/sounds/domino.mp3"), -1);
  Json duck = s.dump("duck.json");
  int shown = 0;
  for (auto& n : pieces)
    if (auto* p = scenario::find(duck, n)) shown += p->value("alpha", 0.0) > 0.99;
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(consoleCount(s, "gallery peg_puzzle: all pieces touched"), 1);
}

namespace {

bool insideScreen(const Json* node) {
  if (!node) return false;
  auto [x, y] = scenario::centre(*node);
  return x > 0 && x < 320 && y > 0 && y < 569;
}

}  // namespace

TEST(PegScenario, TheMenuSlidesInTurnsItsPagesBySwipesAndOpensTheChosenPuzzle) {
  Scenario s(on("peg_menu"));
  std::vector<std::pair<double, float>> column;
  // The swipes start on the level page's lower row, right of the middle.
  float x = 230, y = 400;
  Script script;
  script.tapOn(900, {"pegMenuLevels"}).dump(1300, "page1.json");
  script.touch(1500, "began", x, y).touch(1520, "moved", x - 15, y).dump(1540, "held15.json");
  script.touch(1600, "ended", x - 15, y).dump(2000, "after15.json");
  script.touch(2500, "began", x, y).touch(2520, "moved", x - 16, y).dump(2540, "held16.json");
  script.tapOn(2600, {"rightNavButton"}).touch(2610, "ended", x - 16, y).dump(3100, "page2.json");
  script.shot(3100, "peg_menu_phone.png").tapOn(3300, {"level_frog"}).dump(3800, "puzzle.json").quit(3900);
  s.play(script.text, [&](platform::Run& run) {
    run.runtime().timers().performWithDelay(
        platform::Runtime::kFrameMs,
        [&](platform::TimerEvent&) {
          if (auto* c = named(run.runtime().display().stage(), "pegMenuColumn"))
            column.emplace_back(run.runtime().now(), c->x);
        },
        60);
  });
  ASSERT_FALSE(column.empty());
  EXPECT_LT(column.front().second, 0);
  double in = -1;
  for (auto& [t, cx] : column)
    if (cx == 0 && in < 0) in = t;
  // The slide starts with the frame after the column is made.
  EXPECT_GE(in - column.front().first, 150);
  EXPECT_LE(in - column.front().first, 150 + 2 * platform::Runtime::kFrameMs + 1);

  Json page1 = s.dump("page1.json");
  auto* dots = scenario::find(page1, "pagesNavCircles");
  ASSERT_TRUE(dots);
  EXPECT_EQ(dots->at("children").size(), 2u);  // seven levels: two pages
  for (auto* n : {"level_cat", "level_horse", "level_chicken", "level_pig", "level_dog", "level_rabbit"})
    EXPECT_TRUE(insideScreen(scenario::find(page1, n))) << n;
  EXPECT_FALSE(scenario::find(page1, "level_frog"));
  EXPECT_FALSE(scenario::find(s.dump("held15.json"), "level_frog"));
  EXPECT_FALSE(scenario::find(s.dump("after15.json"), "level_frog"));
  EXPECT_TRUE(scenario::find(s.dump("held16.json"), "level_frog"));  // the page turns with the finger down
  Json page2 = s.dump("page2.json");
  EXPECT_TRUE(insideScreen(scenario::find(page2, "level_frog")));
  EXPECT_FALSE(insideScreen(scenario::find(page2, "level_cat")));  // the arrow's tap during the slide did nothing
  EXPECT_EQ(consoleCount(s, "gallery peg_menu: level frog"), 1);
  Json puzzle = s.dump("puzzle.json");
  EXPECT_TRUE(scenario::find(puzzle, "head-shadow"));
  EXPECT_FALSE(scenario::find(puzzle, "pegMenuColumn"));
}

TEST(PegScenario, ARememberedSecondPageOpensAOnePageMenuOnItsFirst) {
  Scenario s(on("peg_menu"));
  Script script;
  script.tapOn(900, {"pegMenuLevels"}).tapOn(1300, {"rightNavButton"}).dump(1800, "peg.json");
  script.tapOn(3000, {"pond"}).dump(3500, "pond.json").shot(3500, "paged_phone.png").quit(3600);
  s.play(script.text, [&](platform::Run& run) {
    run.runtime().timers().performWithDelay(
        2000, [&run](platform::TimerEvent&) { run.runtime().scenes().gotoScene("scenes.gallery.paged_menus"); });
  });
  EXPECT_TRUE(insideScreen(scenario::find(s.dump("peg.json"), "level_frog")));
  Json pond = s.dump("pond.json");
  EXPECT_FALSE(scenario::find(pond, "pagesNavCircles"));
  EXPECT_TRUE(insideScreen(scenario::find(pond, "level_frog")));
  EXPECT_TRUE(insideScreen(scenario::find(pond, "level_duck")));
}
