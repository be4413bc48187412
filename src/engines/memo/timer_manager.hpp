#pragma once
// engines.memo.timer_manager: the pair of cards that have landed face up, and the timer that
// turns an unmatched pair back after FLIP_BACK_DELAY. The timer is bound to the first card's
// display group and holds the cards weakly, so a board removed before it fires is left alone.
#include <cstdint>
#include <memory>

#include "engines/memo/card.hpp"
#include "platform/run.hpp"

namespace engines::memo {

class TimerManager {
 public:
  static constexpr const char* TAG = "TIME MGR";
  static constexpr double FLIP_BACK_DELAY = 1000;  // ms

  explicit TimerManager(platform::Run& run) : run_(run) {}
  ~TimerManager();

  // Cancels the pending flip-back timer, if there is one.
  void cancelFlipBackTimer();
  // cancelFlipBackTimer, then forgets both cards.
  void reset();
  // Logs both cards' names, then reset.
  void match();
  // True when both cards are held.
  bool isReady() const;
  // Holds the card as the first, else as the second; with both held, starts the flip-back timer.
  void flip(const std::shared_ptr<Card>& card);

  bool flipBackPending() const;
  std::shared_ptr<Card> card1() const { return card1_.lock(); }
  std::shared_ptr<Card> card2() const { return card2_.lock(); }

 private:
  void flipBackBoth();

  platform::Run& run_;
  std::weak_ptr<Card> card1_, card2_;
  bool held1_ = false, held2_ = false;
  std::uint64_t timer_ = 0;
};

}  // namespace engines::memo
