#pragma once
// engines.tile_puzzle.RotateGame: the rotate variant. Every piece lies on its own slot turned
// by 90, 180 or 270 degrees; each push turns it by another 90, and a piece standing upright is
// placed. The key "f" completes the board in play while it is on screen.
#include <memory>
#include <vector>

#include "engines/tile_puzzle/Board.hpp"
#include "platform/tweens.hpp"

namespace engines::tile_puzzle {

class RotateGame : public Variant {
 public:
  explicit RotateGame(platform::Run& run);
  ~RotateGame() override;

  static constexpr const char* TAG = "ROTATE";
  static constexpr float kTurn = 90;

  void init(const Options& options, const platform::GroupPtr& board, const std::vector<PiecePtr>& slots,
            float tileWidth, float tileHeight, const std::shared_ptr<platform::Image>& boardBg) override;
  void help(bool on) override;
  bool isHelpOn() const override { return helpOn_; }

  // Places the piece when it stands upright; answers whether it did.
  bool complete(TilePiece& piece);
  bool isComplete() const { return completed_; }
  bool onKeyEvent(platform::Event& e);

 private:
  void onPush(const PiecePtr& piece);
  void completeBoard();

  platform::Run& run_;
  platform::TaggedTweens tweens_;
  platform::ListenerId keyListener_ = 0;
  std::shared_ptr<platform::Image> bg_;
  std::weak_ptr<platform::Group> board_;
  std::vector<PiecePtr> pieces_;
  Callbacks callbacks_;
  bool helpOn_ = false, completed_ = true;
};

}  // namespace engines::tile_puzzle
