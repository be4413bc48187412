#pragma once
// engines.memo.card: one playing card. A square face (the object's picture on the face colour)
// under a back (the back colour with a faded picture), lying face down; a tap that the board
// allows turns it face up with a short hop. The card holds no rule of the game: the board
// answers whether it may turn and hears when it has landed.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"

namespace engines::memo {

using platform::Json;

// Shared by every card of a board.
struct CardSettings {
  float width = 0, height = 0;  // units; the board makes them equal
  bool isToddlerMode = false;
  std::string type;             // "image" builds; "text" and "photo" throw; others draw the bases only
  Json colors;                  // front_background, back_color, match, stroke_match, stroke_selected
  std::string shadowImage;      // the picture on every back
  float cornerRadius = 0;       // written by each card: floor(0.05 x width)
};

// The object a card shows; cards of equal ids form a pair.
struct CardObject {
  Json id;
  std::string image;  // resource path, its folder already prefixed
  int num = 1;        // which of the object's two cards
};

class Card;

// The memory game's own tweens: its scenes cancel these, and no others, when they hide.
platform::TaggedTweens memoTweens(platform::Run& run);

struct CardCallbacks {
  std::function<bool()> canFlip;
  std::function<void(Card&)> flipped;      // landed face up
  std::function<void(Card&)> flippedBack;  // landed face down
};

class Card : public std::enable_shared_from_this<Card> {
 public:
  // Rises and falls by this much in each half of a hop (units), 150 ms each way.
  static constexpr float CARD_TRANSITION_Y = 20;
  static constexpr double HOP_MS = 150;
  // The tag of every tween the memory game starts (see memoTweens).
  static constexpr const char* TWEEN_TAG = "memo";

  // One side: its base shape and its picture (nullptr when there is none).
  struct Side {
    platform::GroupPtr group;
    std::shared_ptr<platform::RoundedRect> back;
    std::shared_ptr<platform::Image> object;
  };

  // Builds the card (init). Types "text" and "photo" throw std::runtime_error; a picture that
  // cannot be loaded is logged as a warning and that side shows its base only.
  static std::shared_ptr<Card> create(platform::Run& run, CardSettings& settings, const CardObject& obj,
                                      CardCallbacks callbacks);
  ~Card();
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  const Json& getId() const { return id_; }
  const std::string& getName() const { return prefix_; }
  // A matched or face-up card ignores the tap; otherwise it turns when canFlip() allows.
  void onTap();
  // Matched colours; no longer face up; never cleared.
  void match();
  bool isMatched() const { return isMatched_; }
  // The click, and the face-up colours.
  void select();
  // The plain colours.
  void unselect();
  void changeToddlerMode(bool isOn);
  // Back on top at once, then a hop; face down (and flippedBack) when it lands.
  void flipBack();
  // Face up at once; a hop with the face raised at its top; flipped when it lands.
  void flip();
  // Removes the display group; later calls, and the completions of hops under way, do nothing.
  void destroy();
  bool isDestroyed() const { return destroyed_; }
  // True from the start of a flip until a flip back has landed or the card is matched.
  bool isFlipping() const { return isFlipped_; }

  const platform::GroupPtr& card() const { return card_; }
  const Side& front() const { return front_; }
  const Side& back() const { return back_; }
  bool toddlerMode() const { return isToddlerMode_; }

 private:
  explicit Card(platform::Run& run);
  void init(CardSettings& settings, const CardObject& obj);
  void setDefaultValues(const CardSettings& settings, const CardObject& obj, CardCallbacks callbacks);
  Side buildSide(const CardSettings& settings, const std::string& color, const std::string& picture, bool face);
  void paintFace(const std::string& fill, const std::string& stroke);
  // A hop: up, then `atTop`, then down, then `landed`; nothing once the card is destroyed.
  void hop(std::function<void(Card&)> atTop, std::function<void(Card&)> landed);
  std::string color(const char* key) const;

  platform::Run& run_;
  std::string prefix_;
  Json id_;
  CardCallbacks callbacks_;
  bool isFlipped_ = false, isMatched_ = false, isToddlerMode_ = false, destroyed_ = false;
  Json colors_;
  platform::GroupPtr card_;
  Side front_, back_;
};

}  // namespace engines::memo
