/*
 * Plays whole memo boards by tapping cards and moving time on. A tapped card reports when it
 * lands, TimerManager keeps it as the first of a pair, and the second landing judges both: a hit
 * marks them matched, a miss turns them back a second later. The last hit completes the board.
 * Cards exist only after create, which replaces any earlier set, so each test creates its board
 * before asking for pairs.
 */
#include "engines/memo/engine.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engines/memo/config.hpp"
#include "engines/memo/timer_manager.hpp"
#include "memo_fixture.hpp"
#include "tamsel/configuration/state.hpp"

using engines::memo::Config;
using engines::memo::TimerManager;
using memo_testing::appWithMemo;
using memo_testing::Json;
using memo_testing::kClick;
using memo_testing::kMatch;
using memo_testing::kNotMatch;
using memo_testing::MemoRun;

TEST(MemoEngine, ABoardHasTwoNamedCardsPerObjectSquareAndCentredOnTheScreen) {
  MemoRun m;
  m.create();
  auto& cards = m.engine().cards();
  ASSERT_EQ(cards.size(), 6u);
  std::map<std::string, int> perId;
  // Two cards at the same spot would fall into one entry, so six entries mean six separate places.
  std::set<std::pair<float, float>> places;
  for (auto& c : cards) {
    ++perId[c->getId().get<std::string>()];
    places.insert({c->card()->x, c->card()->y});
    EXPECT_EQ(c->card()->parent(), m.board.get());
  }
  EXPECT_EQ(perId.size(), 3u);
  for (auto& [id, n] : perId) EXPECT_EQ(n, 2) << id;
  EXPECT_EQ(places.size(), 6u);
  EXPECT_EQ(cards[0]->getName(), "CARD " + cards[0]->getId().get<std::string>() + " [1]");
  // The two cards of an object follow each other in the list, numbered 1 and 2.
  EXPECT_EQ(cards[1]->getName(), "CARD " + cards[0]->getId().get<std::string>() + " [2]");
  // A portrait phone: the side space above and below, 10 free at the sides, three columns of gap 10.
  auto& g = m.r.globals();
  // 20 is the free space at both sides and 30 is one gap for each of the three columns. A width of
  // 320 would give (320 - 50) / 3 = 90.
  const float side = (g.w - 20 - 30) / 3;
  // Makes sure the width is what limits the cards here; if the height of two rows were tighter,
  // the side expected above would not apply.
  ASSERT_LT(side, (g.h - 2 * (g.w / 8 + 20) - 20) / 2);
  auto b = cards[0]->front().back;
  EXPECT_NEAR(b->width() + b->strokeWidth, side, 0.01);
  auto bounds = m.board->contentBounds();
  EXPECT_NEAR((bounds.xMin + bounds.xMax) / 2, g.centerX, 0.5);
  EXPECT_NEAR((bounds.yMin + bounds.yMax) / 2, g.centerY, 0.5);
}

TEST(MemoEngine, AMissTurnsBothBackAfterASecondAndNoThirdCardTurnsMeanwhile) {
  MemoRun m;
  m.create();
  auto [a, a2] = m.pair(0);
  auto [b, b2] = m.pair(1);
  auto [c, c2] = m.pair(2);
  m.tap(*a->card());
  m.advance(100);
  m.tap(*b->card());  // while the first still hops: accepted
  const double tb = m.rt().now();
  EXPECT_EQ(m.count(kClick), 2);
  m.advance(320);     // b landed 300 ms after its tap: the pair is judged then
  // The time at which the sound began; the check below stops the test if it was not played.
  const double miss = m.startedAt(kNotMatch);
  ASSERT_GE(miss, 0);
  EXPECT_NEAR(miss - tb, 300, 20);
  EXPECT_EQ(m.count(kMatch), 0);
  EXPECT_TRUE(m.run().use<TimerManager>().flipBackPending());
  m.tap(*c->card());
  EXPECT_EQ(m.count(kClick), 2);
  // Turning back starts 1000 ms after the miss and takes 300, so this stops halfway through it.
  m.advance(miss + 1000 + 150 - m.rt().now());  // turning back: still face up
  EXPECT_TRUE(a->isFlipping() && b->isFlipping());
  m.tap(*c->card());
  EXPECT_EQ(m.count(kClick), 2);
  // Now 1350 ms after the miss: both cards have landed and the board takes taps again.
  m.advance(200);
  EXPECT_FALSE(a->isFlipping() || b->isFlipping());
  m.tap(*c->card());
  EXPECT_EQ(m.count(kClick), 3);
  // A hit: the match sound at the second landing, matched colours, the next tap taken at once.
  m.advance(50);
  m.tap(*c2->card());
  m.advance(400);
  EXPECT_TRUE(c->isMatched() && c2->isMatched());
  EXPECT_FALSE(m.run().use<TimerManager>().flipBackPending());
  EXPECT_EQ(m.count(kMatch), 1);
  m.tap(*a->card());
  // Clicks 3 and 4 came from the pair just matched; the fifth shows that a hit leaves no waiting
  // time.
  EXPECT_EQ(m.count(kClick), 5);
  EXPECT_EQ(m.completed, 0);
}

TEST(MemoEngine, TheLastPairCompletesTheBoardOnceAfterItsMatchSound) {
  MemoRun m;
  std::vector<std::string> order;
  engines::memo::EngineCallbacks cb;
  cb.onComplete = [&] {
    ++m.completed;
    // The sounds are counted at the moment of the call, so the text shows whether the third one
    // came first.
    order.push_back("complete after " + std::to_string(m.count(kMatch)) + " matches");
  };
  m.engine().create(m.board, cb);
  for (size_t i = 0; i < 3; ++i) {
    auto [x, y] = m.pair(i);
    m.tap(*x->card());
    m.tap(*y->card());
    m.advance(400);
  }
  EXPECT_EQ(m.completed, 1);
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], "complete after 3 matches");
  // A tap on a matched card must not judge the pair again and complete the board a second time.
  m.tap(*m.pair(0).first->card());
  m.advance(400);
  EXPECT_EQ(m.completed, 1);
}

TEST(MemoEngine, ToddlerModeShowsEveryFaceAndAPairStillTakesTwoTaps) {
  MemoRun m;
  // Set before create, so that the cards are built with the mode already on.
  m.run().use<tamsel::configuration::State>().set("toddlerMode", true);
  m.create();
  for (auto& c : m.engine().cards()) EXPECT_EQ(c->back().group->alpha, 0) << c->getName();
  auto [x, y] = m.pair(0);
  m.tap(*x->card());
  m.advance(400);
  EXPECT_FALSE(x->isMatched());
  m.tap(*y->card());
  m.advance(400);
  EXPECT_TRUE(x->isMatched() && y->isMatched());
  m.engine().changeToddlerMode(false);
  // Pair 1 was never tapped, so its cards are face down and get their backs again.
  EXPECT_EQ(m.pair(1).first->back().group->alpha, 1);
}

TEST(MemoEngine, AShortObjectListUsesEveryObjectAndCentresTheCardsItHas) {
  MemoRun m(appWithMemo([](Json& e) {
    e["objects"] = Json::array({{{"id", "cat"}, {"image", "cat/thumb.png"}}, {{"id", "dog"}, {"image", "dog/thumb.png"}}});
  }));
  m.run().use<Config>().setBoard(12);
  m.create();
  // A board of 12 wants six objects but has two, which gives 2 x 2 cards. Centring must go by
  // these four, not by the full grid.
  ASSERT_EQ(m.engine().cards().size(), 4u);
  auto bounds = m.board->contentBounds();
  auto& g = m.r.globals();
  EXPECT_NEAR((bounds.xMin + bounds.xMax) / 2, g.centerX, 0.5);
  EXPECT_NEAR((bounds.yMin + bounds.yMax) / 2, g.centerY, 0.5);
}

TEST(MemoEngine, ARebuildMidHopLeavesTheOldCardsOutOfTheNewPair) {
  MemoRun m;
  m.create();
  // These hold shared ownership, so the old card can still be asked about its state after the
  // rebuild.
  auto [a, b] = m.pair(0);
  m.tap(*a->card());
  m.advance(100);
  m.create();  // SIZE while the card hops
  EXPECT_TRUE(a->isDestroyed());
  m.advance(400);
  auto& timers = m.run().use<TimerManager>();
  // The old hop would have landed by now; had it reported, a destroyed card would be waiting as
  // the first of the next pair.
  EXPECT_FALSE(timers.card1());
  auto [x, y] = m.pair(1);
  m.tap(*x->card());
  m.advance(400);
  EXPECT_EQ(timers.card1(), x);
  EXPECT_FALSE(timers.isReady());
}

TEST(MemoEngine, AFlipBackDueAfterTheBoardWentDoesNothing) {
  MemoRun m;
  m.create();
  auto [a, a2] = m.pair(0);
  auto [b, b2] = m.pair(1);
  m.tap(*a->card());
  m.tap(*b->card());
  m.advance(400);
  ASSERT_TRUE(m.run().use<TimerManager>().flipBackPending());
  m.board->removeSelf();  // the scene's view went with HOME
  // Longer than the 1000 ms delay and the 300 ms turn together, so a flip back that still ran
  // would be over.
  m.advance(1500);
  EXPECT_FALSE(m.run().use<TimerManager>().flipBackPending());
  EXPECT_TRUE(a->isFlipping());  // nothing was turned back on the removed board
}

TEST(MemoEngine, TheIconShowsTwoDifferentObjectsOnTiltedCards) {
  MemoRun m;
  // The objects are picked at random, so one round could show two different pictures by luck; five
  // make that less likely.
  for (int i = 0; i < 5; ++i) {
    auto icon = m.engine().createEngineIcon();
    ASSERT_EQ(icon->numChildren(), 2u);
    auto first = icon->childAt(0)->asGroup(), second = icon->childAt(1)->asGroup();
    EXPECT_EQ(first->rotation, -25);
    EXPECT_EQ(second->rotation, 25);
    EXPECT_LT(first->x, 0);
    EXPECT_GT(second->x, 0);
    // Child 0 is the card's base and child 1 the picture; the cast gives null if that child is not
    // an image.
    auto* p1 = dynamic_cast<platform::Image*>(first->childAt(1).get());
    auto* p2 = dynamic_cast<platform::Image*>(second->childAt(1).get());
    ASSERT_TRUE(p1 && p2);
    EXPECT_NE(p1->file, p2->file);
  }
}
