/*
 * Turns the touches on a piece's image into quarter turns or drags. init scales and turns the
 * image and registers the listener, and from then on onTouch opens a gesture on Began, follows it
 * on Moved and closes it on any other phase. touchStart is set only while a gesture runs, and both
 * the tap test and the dragging measure from it.
 */
#include "engines/puzzle_engine/PuzzlePiece.hpp"

#include <cmath>
#include <random>

#include "tamsel/logger.hpp"

namespace engines::puzzle_engine {

// The listener captures this, and the image is shared and can outlive the piece, so it must be
// removed here.
PuzzlePieceGroup::~PuzzlePieceGroup() {
  if (image && listener_) image->removeEventListener(listener_);
}

void PuzzlePieceGroup::init(const std::shared_ptr<platform::Image>& img, const platform::Json& sheetData, int index) {
  image = img;
  board = {{"numRows", sheetData.value("numRows", 0)}, {"numColumns", sheetData.value("numColumns", 0)}, {"index", index}};
  const float scale = sheetData.value("scaleFactor", 1.0f);
  imageProperties = {{"scaleFactor", scale}};
  if (!image) return;
  image->setWidth(image->width() * scale);
  image->setHeight(image->height() * scale);
  std::uniform_int_distribution<int> quarter(1, 3);
  // Drawing from 1 to 3 leaves out 0, so the piece never starts with its rotation at 0.
  image->rotation = 90.0f * static_cast<float>(quarter(run_.runtime().random()));
  listener_ = image->addEventListener(platform::EventType::Touch, [this](platform::Event& e) { return onTouch(e); });
}

bool PuzzlePieceGroup::onTouch(platform::Event& e) {
  if (e.phase == platform::TouchPhase::Began) {
    startTouch(e);
  } else if (touchStart && e.phase == platform::TouchPhase::Moved) {
    if (std::fabs(e.x - e.xStart) >= kMoveThreshold || std::fabs(e.y - e.yStart) >= kMoveThreshold) onMove(e);
  } else if (touchStart) {
    // A release that is no tap still places the image: a press held 600 ms and shifted by 5 moves
    // it by 5, although the threshold held back the smaller moves before.
    if (e.phase == platform::TouchPhase::Ended && isTap(e)) onTap();
    else onMove(e);
    endTouch(e);
  }
  return true;
}

void PuzzlePieceGroup::startTouch(platform::Event& e) {
  touchStart = TouchStart{e.time, image->x, image->y, true};
  image->toFront();
  run_.runtime().input().setFocus(image, e.id);
}

void PuzzlePieceGroup::endTouch(platform::Event& e) {
  touchStart.reset();
  run_.runtime().input().setFocus(nullptr, e.id);
}

bool PuzzlePieceGroup::isTap(const platform::Event& e) const {
  return touchStart && e.time - touchStart->time < kTapMs && std::fabs(e.x - e.xStart) < kMoveThreshold &&
         std::fabs(e.y - e.yStart) < kMoveThreshold;
}

void PuzzlePieceGroup::onTap() { rotate(); }

void PuzzlePieceGroup::onMove(const platform::Event& e) {
  // Offsets are taken from the start, not added up per event: originalX 100, xStart 40 and x 70
  // give 130.
  image->x = touchStart->originalX + (e.x - e.xStart);
  image->y = touchStart->originalY + (e.y - e.yStart);
}

void PuzzlePieceGroup::rotate() {
  if (!image) return;
  image->rotation += 90;
  if (std::fmod(image->rotation, 360.0f) == 0)
    run_.use<tamsel::Logger>().debug(TAG, "correct rotation", board.value("index", 0));
}

void PuzzlePieceGroup::setGroup(const platform::GroupPtr& group) {
  group_ = group;
  if (group_ && image) group_->insert(image);
}

}  // namespace engines::puzzle_engine
