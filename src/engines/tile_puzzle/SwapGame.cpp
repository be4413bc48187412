/*
 * Runs the swap variant by exchanging the positions of two pieces. init deals the slot positions
 * out at random, attaches the drag callbacks and places the pieces that happen to be home. After a
 * drag, onEnd looks for an unplaced piece under the release point, swaps the two or sends the
 * dragged one back, then tries complete on both. Once allPlaced holds, completeBoard reports the
 * win; the picture then consists of the slot images, as the background stays transparent.
 */
#include "engines/tile_puzzle/SwapGame.hpp"

#include <algorithm>
#include <cmath>

#include "engines/tile_puzzle/support.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/buttons/DragButton.hpp"

namespace engines::tile_puzzle {

void SwapGame::init(const Options& options, const platform::GroupPtr&, const std::vector<PiecePtr>& slots, float,
                    float, const std::shared_ptr<platform::Image>& boardBg) {
  bg_ = boardBg;
  if (bg_) bg_->alpha = 0;
  callbacks_ = options.callbacks;
  pieces_ = slots;
  selected_.reset();

  std::vector<platform::Point> places;
  for (auto& piece : pieces_) places.push_back({piece->targetX, piece->targetY});
  // Shuffling the list of targets gives each slot to exactly one piece, with no gaps or doubles.
  std::shuffle(places.begin(), places.end(), run_.runtime().random());
  auto& drag = run_.use<tamsel::ui::buttons::DragButton>();
  size_t next = 0;
  for (auto& piece : pieces_) {
    piece->isCompleted = false;
    if (piece->base) piece->base->alpha = 0;
    if (auto picture = piece->sprite()) picture->fillEffect = platform::FillEffect{kGrayscaleEffect};
    piece->x = places[next].x;
    piece->y = places[next].y;
    ++next;
    std::weak_ptr<TilePiece> weak = piece;
    tamsel::ui::buttons::DragSettings settings;
    settings.onStart = [this, weak](platform::DisplayObject&, platform::Event&) {
      if (auto p = weak.lock()) up(*p);
    };
    settings.onEnd = [this, weak](platform::DisplayObject&, platform::Event& e) {
      if (auto p = weak.lock()) onEnd(p, e);
    };
    piece->touchListener = drag.addBehavior(piece, std::move(settings));
    // Comes after addBehavior, so that a piece already home has a listener id for complete to
    // remove.
    complete(*piece);
  }
  // Checked after the loop, when all pieces have a position. The empty test is needed because
  // allPlaced is true for no pieces. A board of one piece completes right here, since its only
  // possible slot is its own.
  if (!pieces_.empty() && allPlaced()) completeBoard();
}

void SwapGame::up(TilePiece& piece) {
  addShadow(run_, piece);
  if (auto picture = piece.sprite()) {
    picture->strokeColor = platform::Color{1, 1, 1, 1};
    picture->strokeWidth = 1;
  }
  piece.toFront();
}

void SwapGame::down(TilePiece& piece) { removeShadow(piece); }

bool SwapGame::isWithinBounds(const TilePiece& piece, float x, float y) {
  platform::Bounds b = piece.contentBounds();
  return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}

void SwapGame::onEnd(const PiecePtr& piece, platform::Event& e) {
  down(*piece);
  // The start of the drag is read from the piece's fields; without them the current position
  // serves, and a failed drop then leaves the piece where it lies.
  piece->markX = piece->fields.value("markX", piece->x);
  piece->markY = piece->fields.value("markY", piece->y);
  PiecePtr partner;
  // The release point decides, not the centre of the dragged piece. The loop runs to the end, so
  // if several pieces contain the point, the last in pieces_ becomes the partner.
  for (auto& other : pieces_)
    if (other != piece && !other->isCompleted && isWithinBounds(*other, e.x, e.y)) partner = other;
  if (!partner) {
    piece->x = piece->markX;
    piece->y = piece->markY;
    return;
  }
  run_.use<tamsel::Logger>().log(TAG, "swap", piece->frame, partner->frame);
  // The partner's position must be read before it is overwritten. A piece dragged from (100, 50)
  // onto one at (300, 50) ends at (300, 50), and the partner goes to (100, 50).
  piece->x = partner->x;
  piece->y = partner->y;
  partner->x = piece->markX;
  partner->y = piece->markY;
  complete(*piece);
  complete(*partner);
  if (allPlaced()) completeBoard();
}

bool SwapGame::complete(TilePiece& piece) {
  if (piece.isCompleted) return false;
  // An offset of 0.5 on both axes counts as home; an offset of 1 on either axis does not.
  if (std::fabs(piece.x - piece.targetX) >= kTolerance || std::fabs(piece.y - piece.targetY) >= kTolerance) return false;
  piece.isCompleted = true;
  if (piece.touchListener) piece.removeEventListener(piece.touchListener);
  piece.touchListener = 0;
  if (piece.baseLabel) piece.baseLabel->removeSelf();
  if (auto picture = piece.sprite()) picture->fillEffect.reset();
  piece.removeSelf();
  if (piece.base) {
    piece.base->fillEffect.reset();
    piece.base->alpha = 1;
  }
  return true;
}

bool SwapGame::allPlaced() const {
  return std::all_of(pieces_.begin(), pieces_.end(), [](const PiecePtr& p) { return p->isCompleted; });
}

void SwapGame::completeBoard() {
  run_.use<tamsel::Logger>().log(TAG, "completed");
  for (auto& piece : pieces_) {
    // Removes the outlines of the slot images so that they join into one picture.
    if (piece->base) piece->base->strokeWidth = 0;
    piece->removeSelf();
  }
  if (callbacks_.onWin) callbacks_.onWin();
}

void SwapGame::select(const PiecePtr& piece) {
  if (!selected_) {
    selected_ = piece;
    return;
  }
  // Selecting the same piece twice only clears the selection. With two different pieces both are
  // tried for placement after the swap.
  if (selected_ != piece) {
    PiecePtr other = selected_;
    float x = piece->x, y = piece->y;
    piece->x = other->x;
    piece->y = other->y;
    other->x = x;
    other->y = y;
    complete(*piece);
    complete(*other);
  }
  selected_.reset();
}

void SwapGame::move(const PiecePtr& piece, float x, float y) {
  piece->x = x;
  piece->y = y;
  if (selected_ == piece) selected_.reset();
}

void SwapGame::help(bool on) {
  helpOn_ = on;
  for (auto& piece : pieces_) {
    // Home is an exact match here, unlike the tolerance in complete, and a piece at home keeps the
    // label state it has.
    bool home = piece->x == piece->targetX && piece->y == piece->targetY;
    if (piece->label && !home) piece->label->alpha = on ? 1.0f : 0.0f;
  }
}

}  // namespace engines::tile_puzzle
