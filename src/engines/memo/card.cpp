/*
 * Builds a two-sided card and turns it over with a short hop, while the board decides through
 * callbacks whether it may turn. A tap goes through onTap to flip, which marks the card as turned,
 * repaints it and starts the hop; the callback fires on landing. flipBack runs the same hop in
 * reverse, and match takes the card out of play. The flags isFlipped_ and isMatched_ drive the tap
 * check and the repainting, and destroyed_ stops tweens that finish late.
 */
#include "engines/memo/card.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/display/display.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::memo {

namespace {

constexpr float kPictureShare = 0.8f;
constexpr float kBackPictureAlpha = 0.5f;

// A string id is taken without its JSON quotes, other ids as their JSON text. The result serves
// the card's name only; getId() returns the id itself.
std::string idText(const Json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

}  // namespace

platform::TaggedTweens memoTweens(platform::Run& run) { return {run.runtime().tweens(), Card::TWEEN_TAG}; }

std::shared_ptr<Card> Card::create(platform::Run& run, CardSettings& settings, const CardObject& obj,
                                   CardCallbacks callbacks) {
  // The constructor is private, so std::make_shared cannot reach it. The pointer must own the card
  // before init runs, because init calls weak_from_this for the tap handler.
  std::shared_ptr<Card> card(new Card(run));
  card->setDefaultValues(settings, obj, std::move(callbacks));
  card->init(settings, obj);
  return card;
}

Card::Card(platform::Run& run) : run_(run) {}

Card::~Card() { destroy(); }

void Card::setDefaultValues(const CardSettings& settings, const CardObject& obj, CardCallbacks callbacks) {
  prefix_ = "CARD " + idText(obj.id) + " [" + std::to_string(obj.num) + "]";
  id_ = obj.id;
  callbacks_ = std::move(callbacks);
  isFlipped_ = isMatched_ = false;
  colors_ = settings.colors;
  isToddlerMode_ = settings.isToddlerMode;
}

void Card::init(CardSettings& settings, const CardObject& obj) {
  // Must precede buildSide, which reads the radius from the settings. A width of 90 gives
  // floor(4.5) = 4.
  settings.cornerRadius = std::floor(0.05f * settings.width);
  if (settings.type == "text") throw std::runtime_error("Text type not tested for memory");
  if (settings.type == "photo") throw std::runtime_error("Photo type not tested for memory");
  card_ = platform::newGroup();
  card_->name = prefix_;
  const bool pictures = settings.type == "image";
  // The front is added to the card's group before the back, so the back lies over it and the card
  // starts face down.
  front_ = buildSide(settings, color("front_background"), pictures ? obj.image : "", true);
  back_ = buildSide(settings, color("back_color"), pictures ? settings.shadowImage : "", false);
  front_.group->name = "front";
  back_.group->name = "back";
  if (isToddlerMode_) back_.group->alpha = 0;
  // The handler belongs to the card's own group, so holding the card weakly avoids an ownership
  // cycle.
  std::weak_ptr<Card> self = weak_from_this();
  run_.use<tamsel::ui::UI>().addTapEvent(card_, [self](platform::Event&) {
    if (auto c = self.lock()) c->onTap();
  });
}

std::string Card::color(const char* key) const {
  const Json* v = platform::member(colors_, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

Card::Side Card::buildSide(const CardSettings& s, const std::string& fill, const std::string& picture, bool face) {
  Side side;
  side.group = platform::newGroup(card_.get());
  // The border is rounded up to a whole unit and taken off the base's size: a width of 90 gives
  // ceil(2.7) = 3 and a base 87 wide.
  const float b = std::ceil(0.03f * s.width);
  side.back = platform::newRoundedRect(side.group.get(), 0, 0, s.width - b, s.height - b, s.cornerRadius);
  side.back->strokeWidth = b;
  auto c = platform::parseColor(fill);
  if (!c) run_.use<tamsel::Logger>().warning(prefix_, "not a colour:", fill);
  // A colour that cannot be parsed falls back to the default Color, so the side is still built
  // after the warning.
  side.back->fill = platform::Paint::solid(c.value_or(platform::Color{}));
  side.back->strokeColor = c.value_or(platform::Color{});
  if (picture.empty()) return side;
  auto& display = run_.runtime().display();
  const float pw = kPictureShare * s.width, ph = kPictureShare * s.height;
  side.object = face ? display.newImage(side.group.get(), picture) : display.newImageRect(side.group.get(), picture, pw, ph);
  if (!side.object) {
    run_.use<tamsel::Logger>().warning(prefix_, "cannot load the picture", picture);
    return side;
  }
  if (face) {
    tamsel::ui::UI::resize(*side.object, pw, ph);
  } else {
    side.object->fillEffect = platform::FillEffect{"filter.emboss", {{"intensity", 0}}};
    side.object->alpha = kBackPictureAlpha;
  }
  return side;
}

void Card::paintFace(const std::string& fill, const std::string& stroke) {
  if (!front_.back) return;
  auto f = platform::parseColor(fill), s = platform::parseColor(stroke);
  front_.back->fill = platform::Paint::solid(f.value_or(platform::Color{}));
  front_.back->strokeColor = s.value_or(platform::Color{});
}

void Card::onTap() {
  // isFlipped_ is set when a flip starts, so a second tap during the hop is ignored too. With no
  // canFlip callback set, taps do nothing.
  if (isMatched_ || isFlipped_) return;
  if (callbacks_.canFlip && callbacks_.canFlip()) flip();
}

void Card::match() {
  // Clearing isFlipped_ takes the card out of the engine's count of turned cards; isMatched_ then
  // keeps it from being tapped again.
  isFlipped_ = false;
  isMatched_ = true;
  paintFace(isToddlerMode_ ? color("match") : color("front_background"), color("stroke_match"));
}

void Card::select() {
  run_.use<tamsel::sound::Sound>().loadAndPlaySound("clicks", "click");
  paintFace(isToddlerMode_ ? color("stroke_selected") : color("front_background"), color("stroke_selected"));
}

void Card::unselect() { paintFace(color("front_background"), color("front_background")); }

void Card::changeToddlerMode(bool isOn) {
  isToddlerMode_ = isOn;
  if (isMatched_)
    match();
  else if (isFlipped_)
    select();
  else if (back_.group)
    back_.group->alpha = isOn ? 0.0f : 1.0f;
}

void Card::hop(std::function<void(Card&)> atTop, std::function<void(Card&)> landed) {
  if (destroyed_) return;
  std::weak_ptr<Card> self = weak_from_this();
  platform::TweenParams up;
  up.time = HOP_MS;
  // The goal is an absolute position taken from the current y, and the way down adds the same
  // amount to where the rise ended: 200 goes to 180 and back to 200.
  up.set(platform::Prop::Y, card_->y - CARD_TRANSITION_Y);
  up.onComplete = [self, atTop = std::move(atTop), landed = std::move(landed)](platform::DisplayObject& o) {
    auto c = self.lock();
    // A tween can finish after the card has gone or been destroyed, so both are checked before the
    // card is touched.
    if (!c || c->destroyed_) return;
    if (atTop) atTop(*c);
    platform::TweenParams down;
    down.time = HOP_MS;
    down.set(platform::Prop::Y, o.y + CARD_TRANSITION_Y);
    down.onComplete = [self, landed](platform::DisplayObject&) {
      auto c = self.lock();
      if (c && !c->destroyed_ && landed) landed(*c);
    };
    memoTweens(c->run_).to(c->card_, std::move(down));
  };
  memoTweens(run_).to(card_, std::move(up));
}

void Card::flip() {
  // Set before the hop starts, so the board counts this card at once and a quick third tap is
  // refused.
  isFlipped_ = true;
  hop([](Card& c) { c.front_.group->toFront(); },
      [](Card& c) {
        if (c.callbacks_.flipped) c.callbacks_.flipped(c);
      });
  select();
}

void Card::flipBack() {
  // The back covers the face before the hop begins, while isFlipped_ stays true until landing, so
  // the card still counts towards the limit of two.
  if (back_.group && !back_.group->isRemoved()) back_.group->toFront();
  unselect();
  hop(nullptr, [](Card& c) {
    c.isFlipped_ = false;
    if (c.callbacks_.flippedBack) c.callbacks_.flippedBack(c);
  });
}

void Card::destroy() {
  if (destroyed_) return;
  // Set first, so the destructor's call after an explicit destroy returns at once.
  destroyed_ = true;
  // card_ is still null when init threw on the card type, and the destructor comes through here
  // then as well.
  if (card_) card_->removeSelf();
}

}  // namespace engines::memo
