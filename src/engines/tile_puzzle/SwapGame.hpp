#pragma once
// engines.tile_puzzle.SwapGame: the swap variant. Every piece lies on the board in a shuffled
// slot; a piece dragged onto another changes places with it, and a piece that reaches its own
// slot is placed. A piece the shuffle leaves on its own slot is placed while the board is
// built, so a board may be complete (and call onWin) before init returns.
#include <memory>
#include <vector>

#include "engines/tile_puzzle/Board.hpp"

namespace engines::tile_puzzle {

class SwapGame : public Variant {
 public:
  explicit SwapGame(platform::Run& run) : run_(run) {}

  static constexpr const char* TAG = "SWAP";
  // A piece is in place when it lies less than this from its slot on each axis.
  static constexpr float kTolerance = 1;

  void init(const Options& options, const platform::GroupPtr& board, const std::vector<PiecePtr>& slots,
            float tileWidth, float tileHeight, const std::shared_ptr<platform::Image>& boardBg) override;
  void help(bool on) override;
  bool isHelpOn() const override { return helpOn_; }

  // The piece operations.
  // Places the piece when it lies within the tolerance of its slot; answers whether it did.
  bool complete(TilePiece& piece);
  // Whether a content point lies within the piece's bounds on the screen, edges included.
  static bool isWithinBounds(const TilePiece& piece, float x, float y);
  // Selects the piece, or swaps it with the selected one (nothing in the game calls these).
  void select(const PiecePtr& piece);
  void move(const PiecePtr& piece, float x, float y);
  const PiecePtr& selected() const { return selected_; }

 private:
  void up(TilePiece& piece);
  void down(TilePiece& piece);
  void onEnd(const PiecePtr& piece, platform::Event& e);
  bool allPlaced() const;
  void completeBoard();

  platform::Run& run_;
  std::shared_ptr<platform::Image> bg_;
  std::vector<PiecePtr> pieces_;
  PiecePtr selected_;
  Callbacks callbacks_;
  bool helpOn_ = false;
};

}  // namespace engines::tile_puzzle
