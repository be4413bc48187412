/*
 * Runs the drag variant from a shuffled tray to the finished picture. init puts each piece in the
 * tray with touch as its handler; a drag out of the tray goes through removeFromBar, which moves
 * the piece to the board and gives it its own listener. A release close enough to the slot calls
 * complete, and the last placement calls completeBoard. The inPlay_ flag, set by init and cleared
 * by completeBoard, lets a board finish only once, whether by play or by key.
 */
#include "engines/tile_puzzle/PuzzleGame.hpp"

#include <algorithm>
#include <cmath>

#include "engines/tile_puzzle/support.hpp"
#include "tamsel/globals.hpp"

namespace engines::tile_puzzle {

PuzzleGame::PuzzleGame(platform::Run& run) : run_(run), tweens_(run.runtime().tweens(), kTweenTag) {
  // Both registrations capture this, so the destructor has to undo both. If one key press arrives
  // through both, the second call stops at inPlay_ once the first has completed the board.
  keyListener_ = run.runtime().listeners().add(platform::EventType::Key, [this](platform::Event& e) { return onKeyEvent(e); });
  run.use<tamsel::Globals>().onKeyEvent = [this](platform::Event& e) { return onKeyEvent(e); };
}

PuzzleGame::~PuzzleGame() {
  run_.runtime().listeners().remove(keyListener_);
  if (auto* g = run_.find<tamsel::Globals>()) g->onKeyEvent = nullptr;
}

void PuzzleGame::init(const Options& options, const platform::GroupPtr& board, const std::vector<PiecePtr>& slots,
                      float, float tileHeight, const std::shared_ptr<platform::Image>& boardBg) {
  auto& g = run_.use<tamsel::Globals>();
  inPlay_ = true;
  bg_ = boardBg;
  board_ = board;
  callbacks_ = options.callbacks;
  tileHeight_ = tileHeight;

  const float b = barWidth(g.h);
  tamsel::widgets::TrayOptions o;
  o.top = 0;
  float left = boardBg ? boardBg->x + boardBg->width() / 2 + kGap : g.rightSide - b;
  // The tray starts kGap right of the picture but is pulled left when it would pass the screen's
  // right side. At a height of 600 its width is 110, so its left edge is at most rightSide - 110.
  o.left = std::min(left, g.rightSide - b);
  o.width = b;
  o.height = 1.1f * g.h;
  o.backgroundColor = kBarColour;
  o.margin = 5;
  bar_ = run_.use<tamsel::widgets::VerticalBar>().create(o);
  bar_->name = "tile_bar";
  if (options.group) {
    options.group->insert(bar_);
    bar_->toBack();
  }

  pieces_ = slots;
  // Only the variant's own list is shuffled; row, col and the target of each piece stay with the
  // piece.
  std::shuffle(pieces_.begin(), pieces_.end(), run_.runtime().random());
  for (auto& piece : pieces_) {
    piece->isCompleted = false;
    piece->toFront();
    piece->setScaleBasedOnHeight(0.9f * b);
    // The handler holds the piece weakly, because a shared pointer in a callback stored for that
    // piece could keep it alive through a cycle.
    std::weak_ptr<TilePiece> weak = piece;
    bar_->add(piece, [this, weak](platform::Event& e) {
      if (auto p = weak.lock()) touch(p, e);
    });
  }
}

void PuzzleGame::touch(const PiecePtr& piece, platform::Event& e) {
  auto& input = run_.runtime().input();
  if (piece->isCompleted) return;
  if (e.phase == platform::TouchPhase::Began) {
    input.setFocus(piece, e.id);
    piece->fields["isFocus"] = true;
    piece->markX = piece->x;
    piece->markY = piece->y;
    piece->toFront();
  } else if (e.phase == platform::TouchPhase::Moved) {
    if (!piece->fields.value("isFocus", false)) return;
    // The move out of the tray has to come before the new position is computed, since
    // removeFromBar changes the piece's parent and its marks.
    if (bar_ && bar_->isInBar(*piece) && piece->fields.value("_isDragging", false)) removeFromBar(piece);
    piece->x = piece->markX + (e.x - e.xStart);
    piece->y = piece->markY + (e.y - e.yStart);
    piece->distanceX = std::fabs(piece->x - piece->targetX);
    piece->distanceY = std::fabs(piece->y - piece->targetY);
  } else {
    input.setFocus(nullptr, e.id);
    piece->fields["isFocus"] = false;
    piece->distanceX = std::fabs(piece->x - piece->targetX);
    piece->distanceY = std::fabs(piece->y - piece->targetY);
    piece->fields["_isDragging"] = false;
    // Any phase other than Began and Moved ends the drag here. A piece still in the tray is never
    // placed, however close its coordinates are to the target. With the target at (100, 100), a
    // piece at (109, 95) is placed, while one at (110, 95) is not, because a distance of 10 is not
    // below the limit.
    bool inBar = bar_ && bar_->isInBar(*piece);
    if (!inBar && piece->distanceX < TARGET_DISTANCE && piece->distanceY < TARGET_DISTANCE) {
      complete(*piece);
      if (std::all_of(pieces_.begin(), pieces_.end(), [](const PiecePtr& p) { return p->isCompleted; })) completeBoard();
    }
  }
}

void PuzzleGame::removeFromBar(const PiecePtr& piece) {
  auto board = board_.lock();
  if (!board || !bar_) return;
  platform::Point at = bar_->purge(piece);
  // The tray answers with a point in content coordinates, which must be converted before it can
  // serve as a position inside the board.
  platform::Point local = board->contentToLocal(at.x, at.y);
  board->insert(piece);
  piece->x = local.x;
  piece->y = local.y;
  // The tray scale, 0.9 of the tray's width, gives way to the board's tile height.
  piece->setScaleBasedOnHeight(tileHeight_);
  piece->recreateMask();
  // The old marks were in the tray's coordinates; later moves add the drag distance to marks in
  // the board's.
  piece->markX = piece->x;
  piece->markY = piece->y;
  piece->toFront();
  std::weak_ptr<TilePiece> weak = piece;
  piece->touchListener = piece->addEventListener(platform::EventType::Touch, [this, weak](platform::Event& e) {
    if (auto p = weak.lock()) touch(p, e);
    return true;
  });
  addShadow(run_, *piece);
  if (auto picture = piece->sprite()) {
    picture->strokeColor = platform::Color{1, 1, 1, 1};
    picture->strokeWidth = 1;
  }
}

// Shows the slot in colour in place of the piece. The piece object outlives removeSelf because
// pieces_ still shares ownership, which completeBoard and the all_of test rely on.
void PuzzleGame::complete(TilePiece& piece) {
  piece.isCompleted = true;
  if (piece.touchListener) piece.removeEventListener(piece.touchListener);
  piece.touchListener = 0;
  if (piece.baseLabel) piece.baseLabel->removeSelf();
  piece.removeSelf();
  if (piece.base) piece.base->fillEffect.reset();
}

void PuzzleGame::completeBoard() {
  if (!inPlay_) return;
  for (auto& piece : pieces_) {
    piece->removeSelf();
    if (piece->base) piece->base->removeSelf();
    if (piece->baseLabel) piece->baseLabel->removeSelf();
  }
  if (bar_) bar_->removeSelf();
  growToCentre(run_, tweens_, bg_);
  // Cleared before onWin, so code called from the callback already sees the board as finished.
  inPlay_ = false;
  if (callbacks_.onWin) callbacks_.onWin();
}

void PuzzleGame::help(bool on) {
  helpOn_ = on;
  const float alpha = on ? 1.0f : 0.0f;
  for (auto& piece : pieces_) {
    // A placed piece has given up its slot number and left the display, so help passes over it.
    if (piece->isCompleted) continue;
    if (piece->label) piece->label->alpha = alpha;
    if (piece->baseLabel) piece->baseLabel->alpha = alpha;
  }
}

bool PuzzleGame::onKeyEvent(platform::Event& e) {
  if (e.keyName != "f" || e.keyPhase != platform::KeyPhase::Down || !inPlay_) return false;
  auto board = board_.lock();
  if (!onScreen(run_, board.get())) return false;
  completeBoard();
  return false;
}

}  // namespace engines::tile_puzzle
