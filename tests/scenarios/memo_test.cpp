// The memory game through the whole program: the menu's game-mode row, the start popup over a
// new board, pairs missed and hit, a board won, the popups' controls, and leaving early.
#include <gtest/gtest.h>

#include <map>

#include "engines/memo/timer_manager.hpp"
#include "game_flow.hpp"
#include "tamsel/configuration/state.hpp"

using namespace scenario;

namespace {

constexpr double kTapMemo = 3000, kShowStart = 3300, kTapPlayOnPopup = 3500, kPlaying = 3700;
constexpr const char* kGame = "engines.memo.scenes.game";

// Into the memory game from the menu, PLAY on the start popup, and a dump of the board.
Script& enterMemo(Script& s) {
  s.dump(kTapMemo - 100, "menu.json").tapOn(kTapMemo, {"engine_memo"}).dump(kShowStart, "start.json");
  return s.tapOn(kTapPlayOnPopup, {"PLAY"}).dump(kPlaying, "board.json");
}

// The cards of a dump by name ("CARD cat [1]") with their centres.
std::map<std::string, std::pair<float, float>> cardsIn(const Json& dump) {
  std::vector<const Json*> hits;
  collect(dump, [](const Json& n) { return n.value("name", "").rfind("CARD ", 0) == 0; }, hits);
  std::map<std::string, std::pair<float, float>> out;
  for (auto* n : hits) out[(*n)["name"]] = centre(*n);
  return out;
}

// The ids of a board's pairs, in name order.
std::vector<std::string> pairIds(const std::map<std::string, std::pair<float, float>>& cards) {
  std::vector<std::string> ids;
  for (auto& [name, at] : cards)
    if (name.size() > 4 && name.compare(name.size() - 3, 3, "[1]") == 0) ids.push_back(name.substr(5, name.size() - 9));
  return ids;
}

// Times (ms) at which a file started.
std::vector<double> startsOf(const Scenario& s, const std::string& file) {
  std::vector<double> out;
  for (auto& [f, t] : s.started())
    if (f == file) out.push_back(t);
  return out;
}

bool printedAfter(const Scenario& s, const std::string& part, double from) {
  for (auto& e : s.events("console"))
    if (e["t"].get<double>() >= from && e["line"].get<std::string>().find(part) != std::string::npos) return true;
  return false;
}

// A scenario whose board is known: a first start runs enterMemo and reads the cards.
struct Board {
  explicit Board(testing_support::RunOptions o = {}) : s(std::move(o)) {
    Script probe;
    enterMemo(probe).quit(kPlaying + 100);
    s.play(probe.text);
    cards = cardsIn(s.dump("board.json"));
    ids = pairIds(cards);
  }
  Script& tap(Script& script, double at, const std::string& id, int num) {
    auto [x, y] = cards.at("CARD " + id + " [" + std::to_string(num) + "]");
    return script.tap(at, x, y);
  }
  Scenario s;
  std::map<std::string, std::pair<float, float>> cards;
  std::vector<std::string> ids;
};

}  // namespace

TEST(MemoGame, TheRowOpensTheGameWithSixCardsUnderTheStartPopup) {
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    testing_support::RunOptions o;
    o.device = device;
    Scenario s(o);
    Script script;
    enterMemo(script).quit(kPlaying + 100);
    s.play(script.text);
    auto menu = s.dump("menu.json");
    EXPECT_TRUE(find(menu, "engine_scratch"));
    EXPECT_TRUE(find(menu, "engine_memo"));
    EXPECT_FALSE(find(menu, "playButton"));
    ASSERT_EQ(s.scenes().back().first, kGame);
    EXPECT_EQ(s.rt().scenes().getVariable("previousScene"), "scenes.menu");

    auto start = s.dump("start.json");
    auto* popup = find(start, "memoStartPopup");
    ASSERT_TRUE(popup);
    EXPECT_EQ(find(*popup, "title")->at("text"), "MEMO");
    EXPECT_FALSE(find(*popup, "CLOSE"));
    EXPECT_EQ(cardsIn(start).size(), 6u);
    EXPECT_FALSE(find(menu, "memoStartPopup"));

    // PLAY: the popup goes, the pause button shows, and the run counts as a started game. The
    // first entry asked no interstitial: no game had been started.
    auto board = s.dump("board.json");
    EXPECT_FALSE(find(board, "memoStartPopup"));
    EXPECT_EQ(alphaOf(board, "pause"), 1);
    EXPECT_EQ(s.run().use<tamsel::configuration::State>().get("has_started_game"), true);
    EXPECT_FALSE(printedAfter(s, "show ads", 0));
  }
}

TEST(MemoGame, AMissThenHitsWinTheBoardWithStarsAndBadgeOnTime) {
  Board b;
  ASSERT_EQ(b.ids.size(), 3u);
  const auto &x = b.ids[0], &y = b.ids[1], &z = b.ids[2];
  Script script;
  enterMemo(script);
  b.tap(script, 4000, x, 1);
  b.tap(script, 4400, y, 1);   // lands at about 4700: "not_match"
  b.tap(script, 5000, z, 1);   // refused: two cards face up
  b.tap(script, 6100, x, 1);   // both turned back by 6000
  script.shot(6300, "memo-board.png");
  b.tap(script, 6500, x, 2);   // "match" at about 6800
  b.tap(script, 6900, y, 1);
  b.tap(script, 7300, y, 2);
  b.tap(script, 7700, z, 1);
  b.tap(script, 8100, z, 2);   // the last "match" at about 8400
  script.dump(9000, "completing.json").dump(12900, "win.json").quit(13000);
  b.s.play(script.text);
  auto& s = b.s;

  auto missed = startsOf(s, "assets/sounds/not_match.mp3");
  ASSERT_EQ(missed.size(), 1u);
  EXPECT_NEAR(missed[0], 4700, 40);
  auto clicks = startsOf(s, "assets/sounds/click.mp3");
  EXPECT_EQ(clicks.size(), 8u);  // the refused tap made none
  auto matches = startsOf(s, "assets/sounds/match.mp3");
  ASSERT_EQ(matches.size(), 3u);
  EXPECT_NEAR(matches[0], 6800, 40);
  const double last = matches[2];
  auto complete = startsOf(s, "assets/sounds/complete.mp3");
  ASSERT_EQ(complete.size(), 1u);
  EXPECT_NEAR(complete[0] - last, 400, 20);
  // The win popup 2000 ms after the last pair, with the interstitial request just before it.
  EXPECT_TRUE(printedAfter(s, "show ads", last + 1990));
  EXPECT_EQ(alphaOf(s.dump("completing.json"), "pause"), 0);
  EXPECT_FALSE(find(s.dump("completing.json"), "memoWinPopup"));
  auto win = s.dump("win.json");
  auto* popup = find(win, "memoWinPopup");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(find(*popup, "title"));
  EXPECT_EQ(alphaOf(*popup, "star3"), 1);
  const char* stars[] = {"star_achieved1", "star_achieved2", "star_achieved3", "badge"};
  const double after[] = {900, 1400, 1900, 2300};
  for (int i = 0; i < 4; ++i) {
    auto at = startsOf(s, std::string("assets/sounds/") + stars[i] + ".mp3");
    ASSERT_EQ(at.size(), 1u) << stars[i];
    EXPECT_NEAR(at[0] - (last + 2000), after[i], 40) << stars[i];
  }
}

TEST(MemoGame, SizeRebuildsTheBoardUnderThePopupAndWrapsAround) {
  Scenario s;
  Script script;
  script.tapOn(kTapMemo, {"engine_memo"}).tapOn(kShowStart, {"right"}).dump(kShowStart + 100, "twelve.json");
  for (double t : {3500.0, 3600.0, 3700.0}) script.tapOn(t, {"right"});
  script.dump(3800, "wrapped.json").quit(3900);
  s.play(script.text);
  auto twelve = s.dump("twelve.json");
  EXPECT_EQ(cardsIn(twelve).size(), 12u);
  ASSERT_TRUE(find(twelve, "memoStartPopup"));
  EXPECT_EQ(find(twelve, "count")->at("text"), "12 x ");
  auto wrapped = s.dump("wrapped.json");
  EXPECT_EQ(cardsIn(wrapped).size(), 6u);
  EXPECT_EQ(find(wrapped, "count")->at("text"), "6 x ");
  EXPECT_TRUE(find(wrapped, "memoStartPopup"));
}

TEST(MemoGame, ToddlerModeShowsEveryFaceAndStaysOnAfterARestart) {
  Scenario s;
  Script script;
  script.tapOn(kTapMemo, {"engine_memo"}).tapOn(kShowStart, {"TODDLER MODE"}).dump(kShowStart + 100, "on.json");
  s.play(script.quit(kShowStart + 200).text);
  auto backsHidden = [](const Json& dump) {
    std::vector<const Json*> backs;
    collect(dump, [](const Json& n) { return n.value("name", "") == "back"; }, backs);
    bool all = !backs.empty();
    for (auto* b : backs) all &= (*b)["alpha"] == 0;
    return all;
  };
  EXPECT_TRUE(backsHidden(s.dump("on.json")));
  Script again;
  again.tapOn(kTapMemo, {"engine_memo"}).dump(kShowStart, "again.json").quit(kShowStart + 100);
  s.play(again.text);
  auto dump = s.dump("again.json");
  EXPECT_TRUE(backsHidden(dump));
  auto* toggle = find(dump, "TODDLER MODE");
  ASSERT_TRUE(toggle);
  EXPECT_EQ(find(*toggle, "caption")->at("text"), "TODDLER MODE IS ON");
}

TEST(MemoGame, HomeSoonAfterAMissOrAfterTheThirdStarLeavesNothingBehind) {
  Board b;
  const auto &x = b.ids[0], &y = b.ids[1], &z = b.ids[2];
  // A miss, then pause and HOME half a second after it; then back in and PLAY on the same board.
  Script miss;
  enterMemo(miss);
  b.tap(miss, 4000, x, 1);
  b.tap(miss, 4400, y, 1);
  miss.tapOn(4900, {"pause"}).tapOn(5200, {"HOME"}).dump(5400, "menu.json");
  miss.tapOn(6500, {"engine_memo"}).dump(6800, "back.json").quit(8000);
  b.s.play(miss.text);
  auto& s = b.s;
  auto scenes = s.scenes();
  ASSERT_GE(scenes.size(), 4u);
  EXPECT_EQ(scenes[scenes.size() - 2].first, "scenes.menu");
  EXPECT_EQ(scenes.back().first, kGame);
  EXPECT_FALSE(printedAfter(s, "ERROR", 0));
  EXPECT_FALSE(s.run().use<engines::memo::TimerManager>().flipBackPending());
  EXPECT_TRUE(find(s.dump("back.json"), "memoStartPopup"));
  EXPECT_EQ(cardsIn(s.dump("back.json")).size(), 6u);

  // The board won, and HOME right after the third star: no badge on the menu.
  Script won;
  enterMemo(won);
  double t = 4000;
  for (auto* id : {&x, &y, &z}) {
    b.tap(won, t, *id, 1);
    b.tap(won, t + 400, *id, 2);
    t += 800;
  }
  // The last match at about 6300, the win popup at 8300, its third star at 10200: the badge
  // would come at 10600.
  won.tapOn(10300, {"HOME"}).dump(10500, "menu.json").quit(11500);
  b.s.play(won.text);
  EXPECT_EQ(b.s.scenes().back().first, "scenes.menu");
  EXPECT_EQ(startsOf(b.s, "assets/sounds/star_achieved3.mp3").size(), 1u);
  EXPECT_TRUE(startsOf(b.s, "assets/sounds/badge.mp3").empty());
  // The glitter burst reports each piece whose stars left the screen before it flew: that is
  // the only error leaving may bring.
  for (auto& e : b.s.events("console")) {
    const std::string line = e["line"].get<std::string>();
    EXPECT_TRUE(line.find("ERROR") == std::string::npos || line.find("explosion error") != std::string::npos) << line;
  }
  EXPECT_FALSE(find(b.s.dump("menu.json"), "stars"));
}
