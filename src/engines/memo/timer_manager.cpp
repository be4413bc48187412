/*
 * Keeps up to two face-up cards and turns them back when a one-shot timer fires. flip fills the
 * slots and starts the timer, while match, reset and the timer's callback empty them.
 */
#include "engines/memo/timer_manager.hpp"

#include "tamsel/logger.hpp"

namespace engines::memo {

namespace {

std::string nameOf(const std::shared_ptr<Card>& c) { return c ? c->getName() : std::string("(gone)"); }

}  // namespace

TimerManager::~TimerManager() { cancelFlipBackTimer(); }

void TimerManager::cancelFlipBackTimer() {
  if (timer_) run_.runtime().timers().cancel(timer_);
  timer_ = 0;
}

void TimerManager::reset() {
  cancelFlipBackTimer();
  card1_.reset();
  card2_.reset();
  held1_ = held2_ = false;
}

void TimerManager::match() {
  run_.use<tamsel::Logger>().log(TAG, "match", nameOf(card1()), nameOf(card2()));
  reset();
}

// The flags are tested rather than the weak pointers, so a card that has since gone still counts
// as holding its slot.
bool TimerManager::isReady() const { return held1_ && held2_; }

bool TimerManager::flipBackPending() const { return timer_ && run_.runtime().timers().pending(timer_); }

void TimerManager::flip(const std::shared_ptr<Card>& card) {
  cancelFlipBackTimer();
  if (!held1_) {
    card1_ = card;
    held1_ = true;
  } else {
    card2_ = card;
    held2_ = true;
  }
  if (!isReady()) return;
  auto first = card1();
  std::weak_ptr<platform::DisplayObject> owner = first ? first->card() : nullptr;
  timer_ = run_.runtime().timers().performWithDelay(
      FLIP_BACK_DELAY, [this](platform::TimerEvent&) { flipBackBoth(); }, 1, owner);
}

void TimerManager::flipBackBoth() {
  // The timer has fired, so its id is spent. Each slot is emptied before its card flips, so code
  // reached from flipBack finds it free.
  timer_ = 0;
  auto first = card1();
  card1_.reset();
  held1_ = false;
  if (first && !first->isDestroyed()) first->flipBack();
  auto second = card2();
  card2_.reset();
  held2_ = false;
  if (second && !second->isDestroyed()) second->flipBack();
}

}  // namespace engines::memo
