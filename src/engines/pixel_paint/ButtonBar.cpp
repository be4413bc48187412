/*
 * Builds a scrolling strip of numbered colour discs on the stage and keeps their selection and
 * countdown. createColorBar replaces any earlier strip, stores the callbacks and makes one button
 * per record. A touch on a disc either goes over to the scroll view or, on release, reaches
 * toggle, which moves the outline and reports the colour. reduceColor lowers the matching counts
 * and hands a button with none left to disable. size_ is set at each creation, and the later
 * layout relies on it.
 */
#include "engines/pixel_paint/ButtonBar.hpp"

#include <algorithm>
#include <cmath>

#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::pixel_paint {

using platform::Color;
using platform::Event;

namespace {

// A move farther than this from the touch's start, on either axis, scrolls the strip instead.
constexpr float kScrollSlop = 10;
constexpr float kGap = 5;           // between neighbouring discs
constexpr float kFirstOffset = 10;  // from the bar's left edge to the first disc
constexpr float kSelectedOutline = 3;

// Clamps first, so components outside 0 to 1 stay within 0-255; 0.5 gives 127.5, rounded to 128.
int byte(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

}  // namespace

ButtonBar::~ButtonBar() { removeColorBar(); }

// Yellow gives (299 + 587) * 255 = 225930, above 186000, and takes black; pure green gives 149685
// and takes white.
bool ButtonBar::wantsBlackLabel(const Color& c) {
  // In whole numbers, so that a grey of exactly 186 is not tipped over by rounding.
  return 299 * byte(c.r) + 587 * byte(c.g) + 114 * byte(c.b) > 186 * 1000;
}

void ButtonBar::removeColorBar() {
  // The stage holds the bar as well, so letting go of bar_ alone would leave it on the screen.
  if (bar_) bar_->removeSelf();
  bar_.reset();
  buttons_.clear();
}

void ButtonBar::createColorBar(const std::vector<ColorRecord>& colors, BarCallbacks callbacks) {
  removeColorBar();
  callbacks_ = std::move(callbacks);
  auto& g = run_.use<tamsel::Globals>();
  // On a 1000 x 600 screen this is 60: the bar is 84 high and starts 72 above the bottom edge,
  // which puts the lower rim of the discs exactly on that edge.
  size_ = std::min(g.w, g.h) / 10;
  platform::widgets::ScrollViewOptions o;
  o.width = g.w;
  o.height = 1.4f * size_;
  o.left = g.leftSide;
  o.top = g.bottomSide - 1.2f * size_;
  o.verticalScrollDisabled = true;
  o.backgroundColor = Color{0, 0, 0, 1};
  bar_ = platform::widgets::newScrollView(run_.runtime(), o, &run_.runtime().display().stage());
  bar_->name = "colorBar";
  int number = 1;
  for (auto& record : colors) {
    auto button = makeButton(number++, record);
    bar_->insert(button);
    buttons_.push_back(button);
  }
}

std::shared_ptr<ColorButton> ButtonBar::makeButton(int number, const ColorRecord& record) {
  auto button = std::make_shared<ColorButton>();
  button->name = "colorButton_" + std::to_string(number);
  button->targetColor = record.color;
  auto value = platform::parseColor(record.color);
  if (!value) run_.use<tamsel::Logger>().warning(kTag, "Not a colour: " + record.color);
  button->targetColorTable = value.value_or(Color{1, 1, 1, 1});
  button->remaining = record.numPixels;
  // With size_ 60 the centres lie at 40, 105, 170 and so on, leaving 5 between rims.
  button->x = kFirstOffset + size_ / 2 + static_cast<float>(number - 1) * (size_ + kGap);
  button->y = 0.7f * size_;

  button->circle = platform::newCircle(button.get(), 0, 0, size_ / 2);
  button->circle->fill = platform::Paint::solid(button->targetColorTable);
  button->circle->setStrokeColor(1, 1, 1);
  button->circle->strokeWidth = 0;

  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  std::string text = std::to_string(number);
  int fontSize = fonts.getOptimalSize(fonts.defaultFont, text, 0.7f * size_, 0.7f * size_);
  button->label = platform::newText(button.get(), text, 0, 0, fonts.defaultFont, static_cast<float>(fontSize));
  float c = wantsBlackLabel(button->targetColorTable) ? 0.0f : 1.0f;
  button->label->setFillColor(c, c, c);

  // The button stores this listener, so capturing a shared pointer would make the button keep
  // itself alive.
  std::weak_ptr<ColorButton> weak = button;
  button->touchListener = button->addEventListener(platform::EventType::Touch, [this, weak](Event& e) { return onTouch(weak, e); });
  return button;
}

bool ButtonBar::onTouch(const std::weak_ptr<ColorButton>& weak, Event& e) {
  auto button = weak.lock();
  if (!button) return true;
  if (e.phase == platform::TouchPhase::Moved) {
    bool far = std::fabs(e.x - e.xStart) > kScrollSlop || std::fabs(e.y - e.yStart) > kScrollSlop;
    if (far && bar_) bar_->takeFocus(e);
  } else if (e.phase == platform::TouchPhase::Ended) {
    toggle(*button);
  }
  return true;
}

void ButtonBar::toggle(ColorButton& button) {
  // Compares the colour text, while reduceColor compares the parsed value, so two spellings of one
  // colour are outlined apart but counted together.
  for (auto& other : buttons_)
    other->circle->strokeWidth = other->targetColor == button.targetColor ? kSelectedOutline : 0;
  // The bar may go while the callback runs (a host leaving); keep the colour apart from it.
  Color chosen = button.targetColorTable;
  if (callbacks_.didSelectColor) callbacks_.didSelectColor(chosen);
}

void ButtonBar::disable(ColorButton& button) {
  // reduceColor calls again when a count drops below 0; without this check a second tick would be
  // added.
  if (button.isDisabled) return;
  button.removeEventListener(button.touchListener);
  button.isDisabled = true;
  button.label->alpha = 0;
  button.completeIcon = run_.runtime().display().newImage(&button, kTickImage);
  if (!button.completeIcon) {
    run_.use<tamsel::Logger>().warning(kTag, std::string("Image ") + kTickImage + " not found");
    return;
  }
  // The label was only made transparent, not removed, so it still gives the tick its place.
  button.completeIcon->x = button.label->x;
  button.completeIcon->y = button.label->y;
  tamsel::ui::UI::resize(*button.completeIcon, 0.9f * size_, 0.9f * size_);
}

void ButtonBar::reduceColor(const Color& clr) {
  // A copy: finishing a button runs no callback, but keep the walk independent of the list.
  auto buttons = buttons_;
  for (auto& button : buttons) {
    if (!(button->targetColorTable == clr)) continue;
    --button->remaining;
    if (button->remaining < 1) disable(*button);
  }
}

}  // namespace engines::pixel_paint
