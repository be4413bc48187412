#include <gtest/gtest.h>

#include <filesystem>

#include "engines/scratch/Manager.hpp"
#include "engines/scratch/scenes/game.hpp"
#include "game_flow.hpp"
#include "tamsel/globals.hpp"

using namespace scenario;
using engines::scratch::Manager;

namespace {

const std::string kVoice = "assets/game/levels/cat/voice_cat.mp3";
const std::string kName = "assets/game/levels/cat/cat.mp3";

double startOf(const std::vector<std::pair<std::string, double>>& sounds, const std::string& file) {
  for (auto& [f, t] : sounds)
    if (f == file) return t;
  return -1;
}

int liveParticles(const Json& dump) {
  auto* layer = find(dump, "particles");
  return layer ? layer->value("live", 0) : -1;
}

// The first time a frame saw the surface won.
struct WinWatch {
  double wonAt = -1;
  void watch(platform::Run& run) {
    run.runtime().addFrameHook(platform::Runtime::Phase::AfterRender, [this, &run](double now, double) {
      if (wonAt < 0 && run.use<Manager>().isWon()) wonAt = now;
    });
  }
};

}  // namespace

TEST(ScratchGame, AMovingStrokeWinsAtThe85thCellThenTitleVoiceNameSoundAndShow) {
  Scenario s;
  PictureBox box = firstPictureBox(s);
  ASSERT_GT(box.right - box.left, 100);
  Script script;
  enterGame(script).dump(kInGame + 300, "covered.json");
  const double start = 4500;
  double last = rub(script, box, start, 85);
  double beforeWin = start + 17 * 83;  // 84 cells marked: one short of the win
  script.dump(beforeWin + 8, "almost.json");
  script.touch(last + 17, "ended", box.right + 20, box.bottom + 20);
  script.dump(last + 300, "won.json").dump(last + 450, "quiet.json").dump(last + 2500, "show.json");
  script.dump(last + 3900, "waiting.json").dump(last + 4400, "navigation.json").quit(last + 4600);
  WinWatch win;
  s.play(script.text, [&](platform::Run& run) { win.watch(run); });

  // Before any win the arrows are hidden and the cover is whole.
  auto covered = s.dump("covered.json");
  EXPECT_EQ(alphaOf(covered, "previous"), 0);
  EXPECT_EQ(alphaOf(covered, "next"), 0);
  EXPECT_EQ(alphaOf(covered, "home"), 1);
  EXPECT_EQ(s.run().use<tamsel::Globals>().scratchId, 1);
  EXPECT_EQ(s.scenes().back().first, "engines.scratch.scenes.game");
  // The scrape loop played from the finger's first touch on the picture.
  EXPECT_GE(startOf(s.started(), "engines/scratch/Swipe4.wav"), start);

  auto almost = s.dump("almost.json");
  std::vector<const Json*> covers;
  collect(almost, [](const Json& n) { return n.value("type", "") == "snapshot"; }, covers);
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ((*covers[0])["alpha"], 1);

  // The 85th cell won: the move that reached it is the last one of the stroke.
  ASSERT_GT(win.wonAt, 0);
  EXPECT_NEAR(win.wonAt, last, 34);  // a step is delivered in the frame after its time
  auto won = s.dump("won.json");
  covers.clear();
  collect(won, [](const Json& n) { return n.value("type", "") == "snapshot"; }, covers);
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ((*covers[0])["alpha"], 0);
  std::vector<const Json*> titles;
  collect(won, [](const Json& n) { return n.value("text", "") == "CAT"; }, titles);
  EXPECT_EQ(titles.size(), 2u);  // the title and its shadow
  EXPECT_EQ(alphaOf(won, "home"), 0);  // faded out over 250 ms
  EXPECT_EQ(alphaOf(won, "restart"), 0);
  EXPECT_EQ(alphaOf(won, "effect"), 0);

  // The voice 500 ms after the win, the name sound when it ends, and the show with it.
  auto sounds = s.started();
  double voice = startOf(sounds, kVoice), name = startOf(sounds, kName);
  EXPECT_NEAR(voice - win.wonAt, 500, 17);
  ASSERT_GT(name, voice);
  EXPECT_EQ(liveParticles(s.dump("quiet.json")), 0);
  EXPECT_GT(liveParticles(s.dump("show.json")), 0);

  // The arrows (only "next" for the first picture) and the corner buttons come back after 4 s.
  auto waiting = s.dump("waiting.json");
  EXPECT_EQ(alphaOf(waiting, "next"), 0);
  auto navigation = s.dump("navigation.json");
  EXPECT_EQ(alphaOf(navigation, "next"), 1);
  EXPECT_EQ(alphaOf(navigation, "previous"), 0);
  EXPECT_EQ(alphaOf(navigation, "home"), 1);
}

TEST(ScratchGame, ArrowsLeadToTheNeighboursAndStopAtTheListsEnds) {
  Scenario s;
  // Picture 1: the debug key wins it; only "next" is offered, and it leads to picture 2.
  Script first;
  enterGame(first).key(4000, "f").dump(8400, "first.json").tap(8500, 284, 285).key(8600, "f");
  first.dump(13000, "second.json").tap(13100, 36, 285).dump(13200, "back.json").quit(13300);
  s.play(first.text);
  auto& g = s.run().use<tamsel::Globals>();
  auto one = s.dump("first.json");
  EXPECT_EQ(alphaOf(one, "previous"), 0);
  EXPECT_EQ(alphaOf(one, "next"), 1);
  auto two = s.dump("second.json");
  EXPECT_EQ(alphaOf(two, "previous"), 1);
  EXPECT_EQ(alphaOf(two, "next"), 1);
  // Each arrow stands beside the picture: 28 from its edge.
  auto* prev = find(two, "previous");
  PictureBox shown = pictureIn(s.dump("back.json"));
  EXPECT_NEAR(centre(*prev).first, shown.left - 28, 1.5);
  EXPECT_EQ(g.scratchId, 1);
  auto back = s.dump("back.json");
  EXPECT_EQ(alphaOf(back, "previous"), 0);
  EXPECT_EQ(alphaOf(back, "next"), 0);
  // The last picture: the chooser scrolled to its end, the last thumbnail chosen.
  auto lastTile = [&] {
    Script probe;
    probe.tapPlay(kTapPlay).dump(kTapPlay + 1700, "chooser.json").quit(kTapPlay + 1800);
    s.play(probe.text, [](platform::Run& run) {
      auto& globals = run.use<tamsel::Globals>();
      globals.scrollPositionX = -1e6;  // beyond the grid: kept within it
      globals.scrollPositionY = 0;
    });
    auto chooser = s.dump("chooser.json");
    auto* tile = find(chooser, "picture_14");
    return tile ? centre(*tile) : std::pair<float, float>{-1, -1};
  }();
  ASSERT_GT(lastTile.first, 0);
  ASSERT_LT(lastTile.first, 320);
  Script last;
  last.tapPlay(kTapPlay).tap(kTapPlay + 1700, lastTile.first, lastTile.second - 40);
  last.key(5500, "f").dump(9900, "last.json").quit(10000);
  s.play(last.text, [](platform::Run& run) {
    auto& globals = run.use<tamsel::Globals>();
    globals.scrollPositionX = -1e6;
    globals.scrollPositionY = 0;
  });
  EXPECT_EQ(s.run().use<tamsel::Globals>().scratchId, 14);
  auto end = s.dump("last.json");
  EXPECT_EQ(alphaOf(end, "previous"), 1);
  EXPECT_EQ(alphaOf(end, "next"), 0);
}

TEST(ScratchGame, RestartRebuildsThePictureAndTheEffectButtonCyclesEveryCover) {
  Scenario s;
  PictureBox box = firstPictureBox(s);
  Script script;
  enterGame(script);
  double t = rub(script, box, 4000, 20);
  script.touch(t + 17, "ended", box.right + 20, box.bottom + 20);
  const float right = 320.62f - 24;
  script.tap(t + 200, right, 24);  // restart
  std::vector<std::string> effects;
  std::vector<int> marked;
  for (int i = 0; i < 7; ++i) script.tap(t + 400 + 200 * i, right, 68);  // cover effect
  script.key(t + 2000, "f").tap(t + 6300, right, 24).dump(t + 6400, "restarted.json").quit(t + 6500);
  s.play(script.text, [&](platform::Run& run) {
    run.runtime().addFrameHook(platform::Runtime::Phase::AfterRender, [&](double, double) {
      auto& m = run.use<Manager>();
      if (!m.picture()) return;
      if (effects.empty() || effects.back() != m.effectName()) effects.push_back(m.effectName());
      if (marked.empty() || marked.back() != m.markedCount()) marked.push_back(m.markedCount());
    });
  });
  EXPECT_EQ(effects, (std::vector<std::string>{"solidColor", "blackAndWhite", "swirl", "opTile", "bulge", "crystallize",
                                               "invert", "solidColor"}));
  // Rubbing counted cells; the restart started the count again at 0.
  ASSERT_GE(marked.size(), 2u);
  EXPECT_EQ(*std::max_element(marked.begin(), marked.end()), 20);
  EXPECT_EQ(marked.back(), 0);
  // After a win and its navigation, a restart hides the arrows again.
  auto restarted = s.dump("restarted.json");
  EXPECT_EQ(alphaOf(restarted, "next"), 0);
  EXPECT_EQ(alphaOf(restarted, "home"), 1);
  int navigation = 0;
  for (auto& [f, at] : s.started()) navigation += f == "assets/sounds/navigation.mp3";
  EXPECT_EQ(navigation, 9);
}

TEST(ScratchGame, ResumeRebuildsThePictureAndCancelsEveryPendingNavigation) {
  Scenario s;
  PictureBox box = firstPictureBox(s);
  Script script;
  enterGame(script);
  double t = rub(script, box, 4000, 30);
  script.touch(t + 17, "ended", box.right + 20, box.bottom + 20);
  script.system(t + 100, "suspend").system(t + 300, "resume").dump(t + 400, "resumed.json");
  // Two wins by the debug key start two navigation timers; the resume cancels both.
  const double w1 = t + 600, w2 = t + 1600;
  script.key(w1, "f").key(w2, "f").system(w2 + 1000, "resume").dump(w2 + 1050, "after.json");
  script.dump(w1 + 4300, "one.json").dump(w2 + 4300, "two.json").quit(w2 + 4400);
  std::vector<int> marked;
  bool savedOnSuspend = false;
  s.play(script.text, [&](platform::Run& run) {
    std::string state = run.runtime().files().folderPath(platform::Folder::ApplicationSupport) + "/state.json";
    run.runtime().listeners().add(platform::EventType::System, [&, state](platform::Event& e) {
      if (e.type == platform::SystemEvent::ApplicationResume && !savedOnSuspend) savedOnSuspend = std::filesystem::exists(state);
      return false;
    });
    run.runtime().addFrameHook(platform::Runtime::Phase::AfterRender, [&](double, double) {
      int n = run.use<Manager>().markedCount();
      if (marked.empty() || marked.back() != n) marked.push_back(n);
    });
  });
  EXPECT_TRUE(savedOnSuspend);
  // Rubbed to 30 cells, then rebuilt by the resume.
  ASSERT_GE(marked.size(), 2u);
  EXPECT_EQ(marked[marked.size() - 2], 30);
  EXPECT_EQ(marked.back(), 0);
  auto resumed = s.dump("resumed.json");
  EXPECT_EQ(alphaOf(resumed, "home"), 1);
  EXPECT_EQ(alphaOf(resumed, "next"), 0);
  // The corner buttons are back at once after a resume in the four seconds after a win.
  EXPECT_EQ(alphaOf(s.dump("after.json"), "home"), 1);
  EXPECT_EQ(alphaOf(s.dump("one.json"), "next"), 0);
  EXPECT_EQ(alphaOf(s.dump("two.json"), "next"), 0);
  EXPECT_EQ(s.run().use<Manager>().markedCount(), 0);
}

TEST(ScratchGame, AResumeDuringAButtonFadeShowsThePlayingButtonsAtOnce) {
  // Resumes during the corner buttons' fade-out after a win, and during the arrows' fade-in
  // at the navigation four seconds later.
  const double win = kInGame + 300;
  struct Case {
    double resumeAfterWin;
  } cases[] = {{100}, {4000 + 100}};
  for (auto& c : cases) {
    Scenario s;
    Script script;
    enterGame(script);
    double resume = win + c.resumeAfterWin;
    script.key(win, "f").system(resume, "resume").dump(resume + 34, "now.json").dump(resume + 600, "later.json");
    script.quit(resume + 700);
    s.play(script.text);
    for (auto* file : {"now.json", "later.json"}) {
      auto dump = s.dump(file);
      for (auto* corner : {"home", "restart", "effect"}) EXPECT_EQ(alphaOf(dump, corner), 1) << corner << " " << file << " " << c.resumeAfterWin;
      for (auto* arrow : {"previous", "next"}) EXPECT_EQ(alphaOf(dump, arrow), 0) << arrow << " " << file << " " << c.resumeAfterWin;
    }
  }
}

TEST(ScratchGame, APressThatSlidesOntoThePictureDoesNotLockTheCornerButtons) {
  Scenario s;
  PictureBox box = firstPictureBox(s);
  Script script;
  enterGame(script);
  const float right = 320.62f - 24;
  // Finger 1 presses restart and slides onto the picture, rubbing, and lifts there.
  script.touch(4000, "began", right, 24, 1);
  auto [cx, cy] = box.cell(2, 8);
  script.touch(4100, "moved", cx, cy, 1);
  auto [dx, dy] = box.cell(3, 5);
  script.touch(4200, "moved", dx, dy, 1);
  script.touch(4300, "ended", dx, dy, 1);
  // While finger 2 holds the effect button, finger 3 cannot press home.
  script.touch(4500, "began", right, 68, 2);
  script.tap(4600, 24, 24);
  script.touch(4800, "ended", right, 68, 2);
  // Once it is lifted, home works.
  script.tap(5000, 24, 24).quit(5600);
  s.play(script.text);
  auto scenes = s.scenes();
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes.back().first, "engines.scratch.scenes.level");
  EXPECT_NEAR(scenes.back().second, 5000, 17);
}

TEST(ScratchGame, HomeDuringTheFadeAfterAWinKeepsTheVoiceFromStartingAndTheBackKeyDoesNothing) {
  Scenario s;
  Script script;
  enterGame(script).line({{"at", 4000}, {"key", "back"}, {"phase", "down"}}).key(4200, "f").tap(4300, 24, 24);
  script.quit(6000);
  s.play(script.text);
  EXPECT_FALSE(s.rt().quitting());
  auto scenes = s.scenes();
  ASSERT_EQ(scenes.size(), 4u);  // menu, chooser, game, chooser
  EXPECT_NEAR(scenes.back().second, 4300, 34);
  EXPECT_EQ(startOf(s.started(), kVoice), -1);
}
