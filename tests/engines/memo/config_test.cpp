/*
 * Checks how the memo entry of the app is prepared and served: picture paths get their prefix,
 * boards without a grid are dropped, and cards and colours are drawn by shuffling. The preparation
 * happens once per run, on the first use of Config, so each test edits the entry through
 * appWithMemo before its run starts. A board is chosen by its number of cards, and stepping begins
 * at the first board with that number.
 */
#include "engines/memo/config.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "memo_fixture.hpp"
#include "tamsel/assert.hpp"

using engines::memo::Config;
using memo_testing::appWithMemo;
using memo_testing::Json;
using memo_testing::MemoRun;

namespace {

// Boards with equal counts get equal names as well, so tests tell them apart by index.
Json boards(std::initializer_list<int> counts) {
  Json list = Json::array();
  for (int n : counts) list.push_back({{"items", n}, {"name", "b" + std::to_string(n)}});
  return list;
}

}  // namespace

TEST(MemoConfig, PicturesArePrefixedOnceAndBoardsWithoutAGridAreDropped) {
  MemoRun m(appWithMemo([](Json& e) { e["boards"] = boards({6, 8, 12}); }));
  auto& config = m.run().use<Config>();
  m.run().use<Config>();  // a second use is the same module: no second prefix
  const Json& objects = m.run().use<tamsel::configuration::App>().getEngineConfig("memo")->at("objects");
  EXPECT_EQ(objects[0]["image"], "assets/game/levels/cat/thumb.png");
  ASSERT_EQ(config.getBoards().size(), 2u);
  // The board of 8 is gone from between the others, which moves 12 from place 2 to place 1 of the
  // zero-based list.
  EXPECT_EQ(config.getBoards()[1]["items"], 12);
  EXPECT_TRUE(m.printed("memo board left out"));
  EXPECT_EQ(config.getBoard().items, 6);
  // Unlike places in that list, a board's index counts from 1.
  EXPECT_EQ(config.getBoard().index, 1);
  EXPECT_EQ(config.getCardsImageString(), "assets/game/memo/cards.png");
}

TEST(MemoConfig, NoUsableBoardOrNoEntryStopsWithAnAssertionThatNamesIt) {
  // Neither 8 nor 10 has a grid, so no board is left to start on.
  MemoRun noBoard(appWithMemo([](Json& e) { e["boards"] = boards({8, 10}); }));
  try {
    noBoard.run().use<Config>();
    FAIL() << "no assertion";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("memo boards"), std::string::npos) << e.what();
  }
  Json app = memo_testing::gameApp();
  // Relies on the memo entry being the second engine in gameApp.
  app["engines"].erase(1);
  MemoRun noEntry(app);
  EXPECT_THROW(noEntry.run().use<Config>(), tamsel::AssertionError);
}

TEST(MemoConfig, BoardsStepAroundFromThePlaceOfTheFirstBoardOfTheCurrentCount) {
  MemoRun m(appWithMemo([](Json& e) { e["boards"] = boards({6, 12, 12, 20}); }));
  auto& config = m.run().use<Config>();
  // Steps back from board 1, which wraps round to the last of the four.
  config.prevBoard();
  EXPECT_EQ(config.getBoard().items, 20);
  EXPECT_EQ(config.getBoard().index, 4);
  config.nextBoard();
  EXPECT_EQ(config.getBoard().items, 6);
  config.setBoard(12);
  EXPECT_EQ(config.getBoard().index, 2);
  config.nextBoard();  // board 3 has 12 cards too: stepping on from it is stepping from board 2
  EXPECT_EQ(config.getBoard().index, 3);
  config.nextBoard();
  EXPECT_EQ(config.getBoard().index, 3);
  // No board has 99 cards, so the current one stays.
  config.setBoard(99);
  EXPECT_EQ(config.getBoard().items, 12);
}

TEST(MemoConfig, CardsAndColoursComeShuffledInPlace) {
  MemoRun m;
  auto& config = m.run().use<Config>();
  config.setBoard(12);
  auto cards = config.getCards();
  // 12 cards are 6 pairs, and each object supplies one pair.
  ASSERT_EQ(cards.size(), 6u);
  const Json& objects = m.run().use<tamsel::configuration::App>().getEngineConfig("memo")->at("objects");
  EXPECT_EQ(cards[0], &objects[0]);  // the first objects of the shuffled list itself
  const Json& colors = config.getColors();
  // The single back colour is whichever background the shuffle put first, so it changes along with
  // the list.
  EXPECT_EQ(colors["back_color"], colors["back_background"][0]);
  auto two = config.getRandomImages();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NE(two[0]["id"], two[1]["id"]);
  // A board larger than the objects allow takes them all.
  MemoRun few(appWithMemo([](Json& e) { e["objects"] = Json::array({{{"id", "a"}, {"image", "cat/thumb.png"}},
                                                                   {{"id", "b"}, {"image", "dog/thumb.png"}}}); }));
  few.run().use<Config>().setBoard(12);
  // Six objects are wanted but two exist; the count is cut to fit and nothing is repeated.
  EXPECT_EQ(few.run().use<Config>().getCards().size(), 2u);
}

TEST(MemoConfig, ShufflesReseedFromTheClockUnlessTheRunWasGivenASeed) {
  MemoRun clock(memo_testing::gameApp(), "phone", 0);
  auto& rt = clock.rt();
  auto seconds = static_cast<std::uint32_t>(std::floor(rt.epochSeconds()));
  // With 0 passed as the seed, the generator starts from the whole second of the run's clock, so
  // its first draw can be worked out here.
  EXPECT_EQ(clock.run().use<Config>().shuffleGenerator()(), std::mt19937(seconds)());
  EXPECT_EQ(clock.run().use<Config>().shuffleGenerator()(), std::mt19937(seconds)());  // seeded again
  // A run given a seed draws on from its one sequence.
  MemoRun seeded(memo_testing::gameApp(), "phone", 7);
  auto first = seeded.run().use<Config>().shuffleGenerator()();
  auto second = seeded.run().use<Config>().shuffleGenerator()();
  // Seeding again on each call would give the same first number twice.
  EXPECT_NE(first, second);
}
