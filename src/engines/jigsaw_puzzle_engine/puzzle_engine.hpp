#pragma once
// engines.jigsaw_puzzle_engine.puzzle_engine (`PuzzleEngine`): the jigsaw engine module. Its
// table `difficulties` lists the piece counts the jigsaw offers, each with its display name
// (columns first: "5 x 4" is 4 rows of 5). The level lists add `id` (the row's position) to
// these very rows.
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::jigsaw_puzzle_engine {

class PuzzleEngine {
 public:
  explicit PuzzleEngine(platform::Run& run);

  // Nine rows {name, pieces} from 6 to 100 pieces.
  platform::Json difficulties;
};

}  // namespace engines::jigsaw_puzzle_engine
