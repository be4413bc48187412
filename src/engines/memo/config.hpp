#pragma once
// engines.memo.config: the "memo" entry of the application configuration and the current
// board. The first load reads the entry, prefixes every object's picture with `paths.objects`,
// drops the boards whose card count the layout table lacks, and makes board 1 current. The
// entry is changed in memory only: objects and back colours are reordered for every board.
//
// Without the entry, or with no usable board, the first load throws an AssertionError naming
// what is missing.
#include <random>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::memo {

using platform::Json;

// The current board: card count, label and place in the board list (from 1).
struct Board {
  int items = 0;
  std::string name;
  int index = 0;
};

class Config {
 public:
  static constexpr const char* TAG = "Memory Engine";

  explicit Config(platform::Run& run);

  // The card type ("image" is the one that builds).
  std::string getType() const;
  // The colours record, after shuffling `back_background` in place and setting `back_color` to
  // its first colour.
  const Json& getColors();
  // Shuffles `objects` in place and answers its first items / 2 (all of them when fewer).
  std::vector<Json*> getCards();
  // The usable boards, in configuration order.
  const Json& getBoards() const { return boards_; }
  // The board before / after the current one, wrapping around at either end.
  void prevBoard();
  void nextBoard();
  // `paths.base` + "/cards.png".
  std::string getCardsImageString() const;
  // Two different objects at random (the generator as it stands; `objects` keeps its order).
  // Fewer when the entry has fewer.
  std::vector<Json> getRandomImages();
  // Does nothing.
  void getObjectString(const Json&) {}
  // Makes the first board of that card count current; the name is not used. A count no board
  // has changes nothing.
  void setBoard(int items, const std::string& name = "");
  const Board& getBoard() const { return current_; }

  // The generator for a board's shuffles: seeded from the clock in whole seconds first, unless
  // the run was given a seed (a repeatable run keeps its own sequence).
  std::mt19937& shuffleGenerator();

 private:
  void setBoardFromIndex(int index);
  int currentPlace() const;
  Json& entry() { return *entry_; }
  const Json& entry() const { return *entry_; }

  platform::Run& run_;
  Json* entry_ = nullptr;  // held by the configuration module, which outlives this one
  Json boards_ = Json::array();
  Board current_;
};

}  // namespace engines::memo
