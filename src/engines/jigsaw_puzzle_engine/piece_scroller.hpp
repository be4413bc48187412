#pragma once
// engines.jigsaw_puzzle_engine.piece_scroller (`PieceScroller`): the jigsaw's piece bar, a
// horizontal tray along the bottom of the screen (the bottom seventh, height h/7 taken when the
// module is first loaded) that holds the pieces not yet on the board. A drag across it pulls a
// piece out: the piece goes back into the piece group at the same screen position with its board
// scale and follows the finger. Log tag "PIECE SCROLLER".
#include <functional>
#include <memory>
#include <vector>

#include "engines/jigsaw_puzzle_engine/puzzle_pieces.hpp"
#include "platform/run.hpp"
#include "tamsel/widgets/HorizontalBar.hpp"

namespace engines::jigsaw_puzzle_engine {

class PieceScroller {
 public:
  static constexpr const char* kTag = "PIECE SCROLLER";
  static constexpr const char* kBarName = "jigsaw_bar";

  // A piece's own touch handling, which the bar forwards touches to while the piece is in it.
  using PieceTouch = std::function<void(const Piece&, platform::Event&)>;
  // Called when a piece has left the bar: it listens for touches with its own handling again.
  using Listen = std::function<void(const Piece&)>;

  explicit PieceScroller(platform::Run& run);

  // Builds the bar in the piece group and puts every new piece into it, in order (each at alpha
  // 1, its board scale kept in targetXScale / targetYScale). With no pieces it does nothing.
  void init(const platform::GroupPtr& pieceGroup, const std::vector<Piece>& pieces, PieceTouch touch, Listen listen);
  // Takes a piece out of the bar into the piece group at the same screen position, with its
  // board scale back, markX / markY at its new position, on top. Nothing for a piece not in it.
  void removeFromBar(const Piece& piece);
  // The bar of the latest init; nullptr before one or when it had no pieces.
  const std::shared_ptr<tamsel::widgets::HorizontalTray>& bar() const { return bar_; }
  float barHeight() const { return barHeight_; }

  void reset() {}
  void add() {}
  void handleTouch() {}

 private:
  platform::Run& run_;
  float barHeight_;
  std::shared_ptr<tamsel::widgets::HorizontalTray> bar_;
  std::weak_ptr<platform::Group> pieceGroup_;
  Listen listen_;
};

}  // namespace engines::jigsaw_puzzle_engine
