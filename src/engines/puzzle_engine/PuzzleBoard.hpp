#pragma once
// engines.puzzle_engine.PuzzleBoard: the board class of the class-based puzzle skeleton. The
// skeleton never got a board: its operations are kept, and do nothing.
namespace engines::puzzle_engine {

class PuzzleBoard {
 public:
  void init() {}
  void zoomIn() {}
  void zoomOut() {}
};

}  // namespace engines::puzzle_engine
