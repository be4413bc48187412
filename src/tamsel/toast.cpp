/*
 * Builds a message band hidden at the top edge of the screen, slides it in and, by a timer, out
 * again before taking it off the stage. Showing starts the timer, the timer starts the slide out,
 * and the end of that slide removes the objects. A null messageGroup marks a removed toast, on
 * which showing and hiding do nothing. The callbacks hold a shared pointer to the toast, so it
 * outlives a caller that drops it.
 */
#include "tamsel/toast.hpp"

#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"

namespace tamsel {

namespace {

// Shares of the content height: at 480 the band is 72 high, or 48 when reduced.
constexpr float kBandShare = 0.15f, kReducedBandShare = 0.10f;
constexpr const char* kEasing = "inOutExpo";

}  // namespace

ToastMessage::ToastMessage(platform::Run& run, const std::string& message) : run_(run) {
  auto& display = run.runtime().display();
  auto& globals = run.use<Globals>();
  auto reduce = globals.extra.find("reduceSize");
  bool reduced = reduce != globals.extra.end() && platform::truthy(reduce->second);
  float bandW = display.contentWidth();
  float bandH = display.contentHeight() * (reduced ? kReducedBandShare : kBandShare);

  messageGroup = platform::newGroup(&display.stage());
  // Placed by its centre, the band reaches from -bandH to 0 in the group; at height 72 the centre
  // is -36.
  bg = platform::newRect(messageGroup.get(), 0, -bandH / 2, bandW, bandH);
  bg->setFillColor(0, 0, 0, 0.6f);
  messageText = fittedText(message, run.use<fonts::Fonts>().defaultFont, bandW - 2 * kTextMargin, bandH);
  messageText->y = -bandH / 2;
  // With the group's y at the screen's top edge the whole band lies above it. At y = bandH the
  // band's top meets the content's top.
  hiddenY_ = display.screenOriginY();
  shownY_ = bandH;
  messageGroup->x = display.contentWidth() / 2;
  messageGroup->y = hiddenY_;
}

std::shared_ptr<platform::Text> ToastMessage::fittedText(const std::string& message, const std::string& font,
                                                         float width, float height) {
  // One line at the toast's size when it fits the band; a longer message wraps inside it and,
  // where the wrapped lines are taller than the band, takes a smaller size until they fit.
  float size = kFontSize, wrap = 0;
  if (platform::measureText(font, size, message).width > width) {
    wrap = width;
    // The loop ends at size 8 even if the text is still too large, so a very long message can
    // overflow the band.
    while (size > kMinFontSize && (platform::measureText(font, size, message, wrap).height > height ||
                                   platform::measureText(font, size, message, wrap).width > width))
      size -= 1;
  }
  return platform::newText(messageGroup.get(), message, 0, 0, font, size, wrap, wrap > 0 ? "center" : "left");
}

void ToastMessage::showDialogue() {
  if (!messageGroup) return;
  auto& rt = run_.runtime();
  platform::TweenParams in;
  in.time = kSlideMs;
  in.easing = kEasing;
  in.tag = kTweenTag;
  in.set(platform::Prop::Y, shownY_);
  transitionStash.push_back(rt.tweens().to(messageGroup, in));
  // The toast must already be owned by a shared_ptr here, so this cannot run from the constructor.
  // The delay counts from the start of the slide in, leaving 1500 ms in place.
  auto self = shared_from_this();
  timerStash.push_back(rt.timers().performWithDelay(kHideAfterMs, [self](platform::TimerEvent&) { self->hideDialogue(); }));
}

void ToastMessage::hideDialogue() {
  // A timer may fire after an early hide: hidden at 1000 ms and removed at 1500, the toast has no
  // group when the timer comes at 2000.
  if (!messageGroup) return;
  platform::TweenParams out;
  out.time = kSlideMs;
  out.easing = kEasing;
  out.tag = kTweenTag;
  out.set(platform::Prop::Y, hiddenY_);
  auto self = shared_from_this();
  out.onComplete = [self](platform::DisplayObject&) { self->removeAll(); };
  transitionStash.push_back(run_.runtime().tweens().to(messageGroup, out));
}

// Tweens and timers are cancelled first, so none is left to act on the removed objects.
void ToastMessage::cleanUp() {
  auto& rt = run_.runtime();
  for (auto id : transitionStash) rt.tweens().cancel(id);
  for (auto id : timerStash) rt.timers().cancel(id);
  removeAll();
}

// Each pointer is tested and then reset, which makes a second call harmless.
void ToastMessage::removeAll() {
  if (bg) bg->removeSelf();
  if (messageText) messageText->removeSelf();
  if (messageGroup) messageGroup->removeSelf();
  bg.reset();
  messageText.reset();
  messageGroup.reset();
}

std::shared_ptr<ToastMessage> Toast::show(const std::string& text, const platform::Json&) {
  auto toast = createMessage(text);
  toast->showDialogue();
  return toast;
}

std::shared_ptr<ToastMessage> Toast::createMessage(const std::string& message) {
  // shared_from_this in the slides relies on this shared ownership.
  return std::make_shared<ToastMessage>(run_, message);
}

}  // namespace tamsel
