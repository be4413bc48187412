#pragma once
// engines.memo.engine: the memory mode's engine module. It builds a board of cards into the
// scene's group, applies the two-card rule (at most two cards turning; a pair is judged when
// its second card has landed), plays "match" and "not_match", and reports a completed board.
// For the menu's game-mode row it draws the mode's icon. Logs under "MEMO".
#include <functional>
#include <memory>
#include <vector>

#include "engines/memo/card.hpp"
#include "engines/memo/popups/base.hpp"
#include "platform/run.hpp"

namespace engines::memo {

struct EngineCallbacks {
  std::function<void()> onComplete;  // the last pair has matched
};

class Engine {
 public:
  static constexpr const char* TAG = "MEMO";
  static constexpr const char* ICON_COLOR = "#56FF58";

  explicit Engine(platform::Run& run);
  ~Engine();

  // Forgets the pair, removes the previous board and builds the current board into gameGroup,
  // centred on the screen. A card type that cannot be built throws (see Card).
  void create(const platform::GroupPtr& gameGroup, EngineCallbacks callbacks);
  // Does nothing.
  void start() {}
  // Destroys every card and empties the list.
  void destroy();
  // The pause popup with these callbacks.
  platform::GroupPtr pause(const popups::PopupCallbacks& callbacks);
  void changeToddlerMode(bool isOn);
  // Two small tilted cards of two different objects, around the group's origin.
  platform::GroupPtr createEngineIcon();

  // The two-card rule, as the cards call it.
  bool canFlip() const;
  void flipped(Card& card);
  bool isMatch();
  void doMatch();

  const std::vector<std::shared_ptr<Card>>& cards() const { return cards_; }

 private:
  std::vector<std::shared_ptr<Card>> flipping() const;
  void createCards(platform::Group& group, const std::vector<platform::Point>& positions, float width, float height);
  platform::GroupPtr createEngineSelectionCard(const std::string& image);

  platform::Run& run_;
  std::weak_ptr<platform::Group> gameGroup_;
  EngineCallbacks callbacks_;
  std::vector<std::shared_ptr<Card>> cards_;
};

}  // namespace engines::memo
