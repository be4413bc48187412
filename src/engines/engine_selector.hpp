#pragma once
// engines.engine_selector: routes a game-mode type to the first scene of that mode and keeps
// the scene the player came from in the scene variable `previousScene`, so the mode can
// return there.
#include <string>

#include "platform/run.hpp"

namespace engines {

class EngineSelector {
 public:
  static constexpr const char* kPreviousScene = "previousScene";

  explicit EngineSelector(platform::Run& run) : run_(run) {}

  // Stores previousScene, then goes to the mode's first scene ("scratch", "memo"). The modes
  // without a scene yet ("jigsaw", "coloring", "piece_puzzle", "peg_puzzle", "flashcard")
  // throw std::runtime_error with their message after the variable is stored; any other type
  // routes nowhere.
  void select(const std::string& engine, const std::string& previousScene);
  // Does nothing; kept for the modes' shared interface.
  void getEngineImage() {}

 private:
  platform::Run& run_;
};

}  // namespace engines
