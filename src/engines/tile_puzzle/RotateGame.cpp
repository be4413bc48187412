/*
 * Runs the rotate variant, in which pieces stay on their slots and only their angle changes. init
 * hides the full picture and the slot images, turns and greys the pieces, and attaches onPush to
 * each. A push adds a quarter turn and lets complete decide whether the piece is upright; once all
 * are, completeBoard brings back the full picture and reports the win. completed_ starts as true
 * and is cleared by init, so pushes and the key have no effect without a board in play.
 */
#include "engines/tile_puzzle/RotateGame.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "engines/tile_puzzle/support.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/buttons/PushButton.hpp"

namespace engines::tile_puzzle {

RotateGame::RotateGame(platform::Run& run) : run_(run), tweens_(run.runtime().tweens(), kTweenTag) {
  keyListener_ = run.runtime().listeners().add(platform::EventType::Key, [this](platform::Event& e) { return onKeyEvent(e); });
  // The assignment replaces the handler that Globals held before, and the destructor clears it
  // because the lambda captures this.
  run.use<tamsel::Globals>().onKeyEvent = [this](platform::Event& e) { return onKeyEvent(e); };
}

RotateGame::~RotateGame() {
  run_.runtime().listeners().remove(keyListener_);
  if (auto* g = run_.find<tamsel::Globals>()) g->onKeyEvent = nullptr;
}

void RotateGame::init(const Options& options, const platform::GroupPtr& board, const std::vector<PiecePtr>& slots,
                      float, float, const std::shared_ptr<platform::Image>& boardBg) {
  bg_ = boardBg;
  if (bg_) bg_->alpha = 0;
  completed_ = false;
  helpOn_ = false;
  callbacks_ = options.callbacks;
  board_ = board;
  pieces_ = slots;
  // The range leaves out 0, so no piece starts upright: the angles are 90, 180 and 270.
  std::uniform_int_distribution<int> quarter(1, 3);
  auto& push = run_.use<tamsel::ui::buttons::PushButton>();
  for (auto& piece : pieces_) {
    piece->isCompleted = false;
    if (piece->base) piece->base->alpha = 0;
    piece->rotation = kTurn * static_cast<float>(quarter(run_.runtime().random()));
    if (auto picture = piece->sprite()) picture->fillEffect = platform::FillEffect{kGrayscaleEffect};
    std::weak_ptr<TilePiece> weak = piece;
    tamsel::ui::buttons::PushSettings settings;
    settings.onPush = [this, weak](platform::DisplayObject&, platform::Event&) {
      if (auto p = weak.lock()) onPush(p);
    };
    // The listener id is kept so that complete can detach the push behaviour from a placed piece.
    piece->touchListener = push.addBehavior(piece, std::move(settings));
  }
}

void RotateGame::onPush(const PiecePtr& piece) {
  if (piece->isCompleted || completed_) return;
  piece->rotation += kTurn;
  if (complete(*piece)) {
    // The test runs only after a placement, so an empty list, for which all_of is true, cannot
    // complete the board here.
    bool all = std::all_of(pieces_.begin(), pieces_.end(), [](const PiecePtr& p) { return p->isCompleted; });
    run_.use<tamsel::Logger>().log(TAG, "Complete: ", all ? "true" : "false");
    if (all) completeBoard();
  } else if (piece->label) {
    piece->label->alpha = helpOn_ ? 1.0f : 0.0f;
  }
}

bool RotateGame::complete(TilePiece& piece) {
  // The angle keeps growing, so full turns are found by remainder: 270 + 90 = 360 leaves 0 and
  // places the piece, while 90 needs three pushes. Multiples of 90 are exact in a float at these
  // sizes, which makes the comparison with 0 reliable.
  if (piece.isCompleted || std::fmod(piece.rotation, 360.0f) != 0) return false;
  piece.isCompleted = true;
  if (auto picture = piece.sprite()) picture->fillEffect.reset();
  if (piece.touchListener) piece.removeEventListener(piece.touchListener);
  piece.touchListener = 0;
  if (piece.baseLabel) piece.baseLabel->removeSelf();
  if (piece.base) {
    piece.base->fillEffect.reset();
    // init made the slot image transparent, so clearing the grey effect alone would leave a hole
    // where the piece was.
    piece.base->alpha = 1;
  }
  piece.removeSelf();
  return true;
}

void RotateGame::completeBoard() {
  if (completed_) return;
  for (auto& piece : pieces_) {
    if (piece->base) piece->base->removeSelf();
    if (piece->baseLabel) piece->baseLabel->removeSelf();
    piece->removeSelf();
  }
  if (bg_) bg_->alpha = 1;
  growToCentre(run_, tweens_, bg_);
  // Set before onWin, so a push or key handled from the callback finds the board already
  // completed.
  completed_ = true;
  if (callbacks_.onWin) callbacks_.onWin();
}

void RotateGame::help(bool on) {
  helpOn_ = on;
  // The flag is stored even on a completed board, so isHelpOn reports the last request; init
  // resets it.
  if (completed_) return;
  for (auto& piece : pieces_)
    if (piece->label) piece->label->alpha = on ? 1.0f : 0.0f;
}

bool RotateGame::onKeyEvent(platform::Event& e) {
  if (e.keyName != "f" || e.keyPhase != platform::KeyPhase::Down || completed_) return false;
  auto board = board_.lock();
  if (!onScreen(run_, board.get())) return false;
  completeBoard();
  return false;
}

}  // namespace engines::tile_puzzle
