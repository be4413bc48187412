/*
 * Builds the promotional groups (a scrolling band of app icons, a single app card, a rating card)
 * and the parental gate with its sum to solve. The band and cards are laid out around their own
 * origin and returned for the caller to place, while createParentGate puts its gate on the stage
 * itself and runs it through listeners, a timer and tweens. Apart from parentGate, sizes come from
 * Globals when a builder runs, so the screen coordinates must be refreshed beforehand and a later
 * refresh does not resize a finished group.
 */
#include <random>

#include "platform/widgets/scroll_view.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/builder_support.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::ui {

using platform::Event;

namespace {

constexpr double kSlide = 300;   // ms, every slide of the full gate
constexpr double kAnswerPause = 300;
constexpr float kKeyGap = 10;

std::shared_ptr<platform::Text> blackText(platform::Group* parent, const std::string& text, const std::string& font,
                                          float size) {
  auto t = platform::newText(parent, text, 0, 0, font, size);
  t->color = {0, 0, 0, 1};
  return t;
}

}  // namespace

// The band is centred on the group's origin, so x positions count from its left edge at -bandW /
// 2. The callback is copied to each icon, not moved, because every icon's listener needs its own.
platform::GroupPtr UI::crossPromoBanner(const std::vector<PromoEntry>& icons, TouchCallback callback) {
  auto& g = run_.use<Globals>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto banner = platform::newGroup();
  float bandW = g.w, bandH = g.h / 6;
  auto band = platform::newRect(banner.get(), 0, 0, bandW, bandH);
  band->fill = platform::Paint::solid({1, 1, 1, 1});
  band->alpha = 0.3f;

  std::string title = "More Games";
  auto label = blackText(banner.get(), title, fonts.defaultFont,
                         static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, title, 0.18f * bandW, 0.5f * bandH)));
  label->anchorX = 0;
  label->x = -bandW / 2 + 0.07f * g.w;

  float side = 0.9f * bandH;
  platform::widgets::ScrollViewOptions o;
  o.left = label->x + label->width() + 0.04f * g.w;
  o.top = -bandH / 2;
  // The view fills what the label leaves. With g.w = 1000 and a label 180 wide, the label starts
  // at -430, the view at -210, and a width of 710 ends it at 500, the band's right edge.
  o.width = g.w - (0.11f * g.w + label->width());
  o.height = bandH;
  o.verticalScrollDisabled = true;
  // Each icon takes 4/3 of its side, the extra third being the gap: at side 90, four icons need
  // 480 and their centres fall at 45, 165, 285 and 405.
  o.scrollWidth = side * static_cast<float>(icons.size()) * 4 / 3;
  o.rightPadding = 15;
  // Each banner keeps its own view: icons of one banner never scroll another.
  auto view = platform::widgets::newScrollView(run_.runtime(), o, banner.get());
  view->name = "crossPromoBannerScroll";

  for (size_t i = 0; i < icons.size(); ++i) {
    const PromoEntry& entry = icons[i];
    auto icon = run_.runtime().display().newImageRect(nullptr, entry.imagePath, side, side, entry.baseDir);
    // A failed image leaves its slot empty, since x is derived from i and not from the number of
    // icons inserted.
    if (!icon) {
      run_.use<Logger>().error(kTag, "cannot load the image " + entry.imagePath);
      continue;
    }
    // A callback gets only the event, so the chosen app is read from these fields on the event's
    // target.
    icon->fields["packageName"] = entry.packageName;
    icon->fields["url"] = entry.url;
    icon->name = entry.packageName;
    icon->x = side / 2 + static_cast<float>(i) * 4 * side / 3;
    icon->y = view->viewHeight() / 2 + 1;
    view->insert(icon);
    addScrollViewTouch(icon, view, callback);
  }
  return banner;
}

// The card's origin is the middle of its top edge, so y runs from 0 down to cardH. With g.h = 600
// the card is 288 x 96 and the image side 86.4.
platform::GroupPtr UI::crossPromoBait(const PromoEntry& icon, TouchCallback callback) {
  auto& g = run_.use<Globals>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto card = platform::newGroup();
  float cardW = 0.96f * 3 * g.h / 6, cardH = 0.96f * g.h / 6;
  auto plate = platform::newRoundedRect(card.get(), 0, 0, cardW, cardH, 8);
  plate->anchorY = 0;
  plate->alpha = 0.3f;

  float side = 0.9f * cardH;
  auto image = run_.runtime().display().newImageRect(card.get(), icon.imagePath, side, side, icon.baseDir);
  // Holds the next free left edge. It moves past the image only when that loaded, so without one
  // the name slides left into its place.
  float right = -cardW / 2 + 0.02f * cardW;
  if (image) {
    image->anchorX = image->anchorY = 0;
    image->x = right;
    image->y = 0.05f * cardH;
    right += side;
  } else {
    run_.use<Logger>().error(kTag, "cannot load the image " + icon.imagePath);
  }
  // Sets aside three margins of 0.02 cardW: before the image, between image and name, and after
  // the name.
  float textW = cardW - (0.06f * cardW + side);
  auto name = blackText(card.get(), icon.name, fonts.defaultFont,
                        static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, icon.name, textW)));
  name->anchorX = 0;
  name->x = right + 0.02f * cardW;
  name->y = 0.5f * cardH;
  card->fields["packageName"] = icon.packageName;
  support::onTap(card, std::move(callback));
  return card;
}

// Both icon paths are looked up before any group exists, so a lookup that throws leaves nothing
// half built. The plate is 0.96 of the shadow's size with the same top edge, which lets the shadow
// show at the sides and below.
platform::GroupPtr UI::rateGame(TouchCallback callback) {
  auto& g = run_.use<Globals>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto& images = run_.use<imageresources::ImageResources>();
  std::string shadowPath = images.getIcon("cross_promo_bait_shadow");
  std::string heartPath = images.getIcon("white_heart_on_red_bkg");
  auto card = platform::newGroup();
  float H = g.h / 6, W = 3 * H;
  if (auto shadow = iconImage(*card, shadowPath, W, H, 0)) shadow->anchorY = 0;
  float cardW = 0.96f * W, cardH = 0.96f * H;
  auto plate = platform::newRoundedRect(card.get(), 0, 0, cardW, cardH, 8);
  plate->anchorY = 0;

  float side = 0.9f * cardH;
  if (auto heart = iconImage(*card, heartPath, side, side, 0.05f * cardH)) {
    heart->anchorX = heart->anchorY = 0;
    heart->x = -cardW / 2 + 0.02f * cardW;
  }
  // Counts the heart's side whether or not the heart loaded, so the text keeps its place, unlike
  // the name in crossPromoBait.
  float textX = -cardW / 2 + 0.02f * cardW + side + 0.02f * cardW;
  std::string title = "Like this game?";
  int size = fonts.getOptimalSize(fonts.defaultFont, title, cardW - (0.06f * cardW + side), 0.4f * cardH);
  auto heading = blackText(card.get(), title, fonts.defaultFont, static_cast<float>(size));
  heading->anchorX = 0;
  // The heading stands on 0.48 cardH and the subtitle hangs from 0.52, which keeps the gap between
  // them the same at any font size.
  heading->anchorY = 1;
  heading->x = textX;
  heading->y = 0.48f * cardH;
  // The floor of 1 matters for tiny headings: size 3 would otherwise give -1.
  auto subtitle = blackText(card.get(), "Please rate it", fonts.defaultFont, static_cast<float>(std::max(1, size - 4)));
  subtitle->anchorX = subtitle->anchorY = 0;
  subtitle->x = textX;
  subtitle->y = 0.52f * cardH;
  support::onTap(card, std::move(callback));
  return card;
}

// Draws only a half-transparent frame centred on the origin, with no listeners; the question and
// keys belong to createParentGate.
platform::GroupPtr UI::parentGate(float pgWidth, float pgHeight) {
  auto frame = platform::newGroup();
  auto rect = platform::newRect(frame.get(), 0, 0, pgWidth, pgHeight);
  rect->fill = platform::Paint::solid({0, 0, 0, 1});
  rect->alpha = 0.5f;
  rect->strokeColor = platform::parseColor("#979797");
  rect->strokeWidth = 2;
  return frame;
}

// The gate slides in, one key press settles the answer, the key shows its colour for kAnswerPause,
// then slideOut removes the gate and runs the callback if the answer was right. Listeners hold the
// gate, square and label weakly: the gate owns the keys and they own the listeners, so a strong
// handle would form a cycle.
std::shared_ptr<FullParentGate> UI::createParentGate(std::function<void()> callback) {
  auto& g = run_.use<Globals>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto& rt = run_.runtime();
  auto gate = std::make_shared<FullParentGate>();
  gate->name = "parentGate";
  rt.display().stage().insert(gate);

  auto overlay = platform::newRect(gate.get(), g.centerX, g.centerY, g.w, g.h);
  overlay->fill = platform::Paint::solid({0, 0, 0, 1});
  overlay->alpha = 0.7f;
  overlay->addEventListener(platform::EventType::Touch, [](Event&) { return true; });
  // Taps too: a tap-listening object beneath (a store link) must not open through the gate.
  overlay->addEventListener(platform::EventType::Tap, [](Event&) { return true; });

  // These ranges keep the sum between 2 and 9, so the answer has a key; widening either could ask
  // for a number the pad lacks.
  int a = std::uniform_int_distribution<int>(1, 5)(rt.random());
  int b = std::uniform_int_distribution<int>(1, 4)(rt.random());
  int answer = a + b;
  auto equation = platform::newText(gate.get(), std::to_string(a) + " + " + std::to_string(b) + " = ?", g.centerX,
                                    g.centerY / 2, fonts.defaultFont, 32);
  equation->name = "equation";

  // Three keys and two gaps must fit in 80% of the width and in half the height. On a 320 x 480
  // screen that allows 78.7 and 73.3, so the side is 73.3 and the block 240 wide.
  float side = std::min((0.8f * g.w - 2 * kKeyGap) / 3, (g.h / 2 - 2 * kKeyGap) / 3);
  float labelSize = static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, "10", 0.7f * side, 0.7f * side));
  float blockW = 3 * side + 2 * kKeyGap;
  auto block = platform::newGroup(gate.get());
  block->x = g.centerX - blockW / 2;
  block->y = equation->y + equation->height() / 2 + kKeyGap;

  std::weak_ptr<FullParentGate> weak = gate;
  // Moves the gate one screen height down, removes it, and only then runs `then`, so the follow-up
  // starts with the gate already off the stage. An empty `then` just closes. Does nothing if the
  // gate no longer exists.
  auto slideOut = [this, weak](std::function<void()> then) {
    auto self = weak.lock();
    if (!self) return;
    platform::TweenParams p;
    p.time = kSlide;
    p.set(platform::Prop::Y, run_.use<Globals>().h);
    p.onComplete = [weak, then = std::move(then)](platform::DisplayObject&) {
      if (auto s = weak.lock()) s->removeSelf();
      if (then) then();
    };
    run_.runtime().tweens().to(self, p);
  };

  for (int number = 1; number <= 9; ++number) {
    // Keys fill rows from the left: 8 gives row 2, column 1. Key positions are cell centres, hence
    // the added side / 2.
    int row = (number - 1) / 3, column = (number - 1) % 3;
    auto key = platform::newGroup(block.get());
    key->name = "key_" + std::to_string(number);
    key->x = column * (side + kKeyGap) + side / 2;
    key->y = kKeyGap + row * (side + kKeyGap) + side / 2;
    key->fields["id"] = number;
    key->fields["correct"] = number == answer;
    auto square = platform::newRoundedRect(key.get(), 0, 0, side, side, 4);
    auto label = platform::newText(key.get(), std::to_string(number), 0, 0, fonts.defaultFont, labelSize);
    label->color = support::colour(run_, "#607D8B");
    std::weak_ptr<platform::RoundedRect> weakSquare = square;
    std::weak_ptr<platform::Text> weakLabel = label;
    key->addEventListener(platform::EventType::Touch, [this, weak, weakSquare, weakLabel, number, answer, callback, slideOut](Event& e) {
      auto self = weak.lock();
      if (e.phase != platform::TouchPhase::Ended || !self || !self->active) return true;
      // Cleared before the pause starts, so a second key pressed while the colour is showing is
      // ignored.
      self->active = false;
      bool right = number == answer;
      if (auto s = weakSquare.lock()) s->fill = platform::paintFromHex(right ? "#388E3C" : "#D62E5C");
      if (auto l = weakLabel.lock()) l->color = {1, 1, 1, 1};
      auto& logger = run_.use<Logger>();
      if (!right) {
        logger.debug(kTag, std::to_string(number) + " is NOT the correct answer");
        playSound("clicks", "error");
      } else {
        logger.log(kTag, std::to_string(number) + " is the correct answer");
        playSound("clicks", "click");
        if (!callback) {
          logger.warning(kTag, "no callback issued");
          return true;
        }
      }
      // A wrong answer gets an empty follow-up: the gate still slides away, but the callback does
      // not run.
      std::function<void()> then = right ? callback : std::function<void()>();
      run_.runtime().timers().performWithDelay(kAnswerPause, [slideOut, then](platform::TimerEvent&) { slideOut(then); },
                                               1, self);
      return true;
    });
  }

  float closeSide = g.h / 11;
  // Closing passes no follow-up, so it never runs the callback. The button is inserted after the
  // overlay and therefore lies above it.
  auto close = createIconButton("close", "red", [slideOut](Event&) { slideOut(nullptr); }, closeSide, closeSide);
  close->name = "close";
  close->x = g.w - 5 - closeSide / 2;
  close->y = 5 + closeSide / 2;
  gate->insert(close);

  // The children are placed for a gate at y = 0, so starting one screen height lower and tweening
  // to 0 brings them in from below.
  gate->y = g.h;
  platform::TweenParams in;
  in.time = kSlide;
  in.set(platform::Prop::Y, 0);
  rt.tweens().to(gate, in);
  return gate;
}

}  // namespace tamsel::ui
