#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"

namespace engines::jigsaw_puzzle_engine {

PuzzleEngine::PuzzleEngine(platform::Run&)
    : difficulties(platform::Json::array({
          {{"name", "3 x 2"}, {"pieces", 6}},
          {{"name", "3 x 3"}, {"pieces", 9}},
          {{"name", "4 x 3"}, {"pieces", 12}},
          {{"name", "4 x 4"}, {"pieces", 16}},
          {{"name", "5 x 4"}, {"pieces", 20}},
          {{"name", "6 x 5"}, {"pieces", 30}},
          {{"name", "8 x 7"}, {"pieces", 56}},
          {{"name", "9 x 8"}, {"pieces", 72}},
          {{"name", "10 x 10"}, {"pieces", 100}},
      })) {}

}  // namespace engines::jigsaw_puzzle_engine
