#pragma once
// engines.tile_puzzle.PuzzleGame: the drag variant. The pieces wait, shuffled, in a scrolling
// tray right of the picture; the player drags each onto its slot, where it is placed when it
// lands less than TARGET_DISTANCE from the slot on both axes. The key "f" completes the board
// in play while it is on screen.
#include <memory>
#include <vector>

#include "engines/tile_puzzle/Board.hpp"
#include "platform/tweens.hpp"
#include "tamsel/widgets/VerticalBar.hpp"

namespace engines::tile_puzzle {

class PuzzleGame : public Variant {
 public:
  explicit PuzzleGame(platform::Run& run);
  ~PuzzleGame() override;

  static constexpr float TARGET_DISTANCE = 10;
  static constexpr float kGap = 5;  // between the picture's right edge and the tray
  static constexpr const char* kBarColour = "#343434";
  // The tray's width on a screen `h` high.
  static float barWidth(float h) { return h / 6 + 10; }

  void init(const Options& options, const platform::GroupPtr& board, const std::vector<PiecePtr>& slots,
            float tileWidth, float tileHeight, const std::shared_ptr<platform::Image>& boardBg) override;
  void help(bool on) override;
  bool isHelpOn() const override { return helpOn_; }

  bool inPlay() const { return inPlay_; }
  const std::shared_ptr<tamsel::widgets::VerticalTray>& bar() const { return bar_; }
  // The key handler: "f" down completes the board in play while it is on screen.
  bool onKeyEvent(platform::Event& e);

 private:
  void touch(const PiecePtr& piece, platform::Event& e);
  void removeFromBar(const PiecePtr& piece);
  void complete(TilePiece& piece);
  void completeBoard();

  platform::Run& run_;
  platform::TaggedTweens tweens_;
  platform::ListenerId keyListener_ = 0;
  std::shared_ptr<platform::Image> bg_;
  std::weak_ptr<platform::Group> board_;
  std::vector<PiecePtr> pieces_;
  std::shared_ptr<tamsel::widgets::VerticalTray> bar_;
  Callbacks callbacks_;
  float tileHeight_ = 0;
  bool helpOn_ = false, inPlay_ = false;
};

}  // namespace engines::tile_puzzle
