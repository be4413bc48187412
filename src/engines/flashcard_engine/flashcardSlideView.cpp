#include "engines/flashcard_engine/flashcardSlideView.hpp"

#include <cmath>
#include <set>

#include "engines/objectContainer.hpp"
#include "platform/display/shapes.hpp"
#include "platform/runtime.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/translation/translation.hpp"
#include "tamsel/ui/ui.hpp"
#include "tamsel/utilities/text_case.hpp"

namespace engines::flashcard_engine {

using platform::Event;
using platform::EventType;
using platform::GroupPtr;
using platform::Json;
using platform::Prop;
using platform::TouchPhase;

namespace {

constexpr const char* TAG = "SLIDE VIEW";
constexpr float SWIPE = 10;  // units the finger travels before a swipe counts

std::string text(const Json& item, const char* key) {
  const Json* v = platform::member(item, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

FlashcardSlideView::FlashcardSlideView(platform::Run& run) : run_(run) {
  tweens_.emplace(run.runtime().tweens(), TWEEN_TAG);
}

FlashcardSlideView::~FlashcardSlideView() {
  cancelTimers();
  tweens_->cancel();
  if (touchLayer_) touchLayer_->removeEventListeners(EventType::Touch);
}

int FlashcardSlideView::count() const { return items_ && items_->is_array() ? int(items_->size()) : 0; }

GroupPtr FlashcardSlideView::container(int position) {
  auto it = containers_.find(position);
  return it == containers_.end() ? nullptr : it->second;
}

GroupPtr FlashcardSlideView::ensure(int position, float x) {
  if (auto c = container(position)) return c;
  const Json& item = (*items_)[std::size_t(position) - 1];
  auto image = run_.runtime().display().newImage(nullptr, text(item, "imagePath"));
  if (!image) run_.use<tamsel::Logger>().warning(TAG, "Cannot load the picture of card", text(item, "name"));
  auto c = newObjectContainer(image, w_, h_);
  for (const char* key : {"name", "text", "category", "soundPath", "voicePath"})
    if (const Json* v = platform::member(item, key)) c->fields[key] = *v;
  c->fields["index"] = position;
  c->name = "card_" + text(item, "name");
  c->x = x;
  c->y = centerY_;
  pictures_->insert(c);
  containers_[position] = c;
  return c;
}

std::uint64_t FlashcardSlideView::after(double ms, std::function<void()> fn) {
  const std::uint64_t gen = generation_;
  const auto id = run_.runtime().timers().performWithDelay(ms, [this, gen, fn](platform::TimerEvent&) {
    if (gen == generation_) fn();
  });
  timers_.push_back(id);
  return id;
}

void FlashcardSlideView::cancelTimers() {
  for (auto id : timers_) run_.runtime().timers().cancel(id);
  timers_.clear();
}

void FlashcardSlideView::cancelTweens() {
  // A slide whose last step has not run yet still has to reach its end and drop its far card.
  finishSlide();
  tweens_->cancel();
}

void FlashcardSlideView::finishSlide() {
  if (!slide_) return;
  Slide slide = std::move(*slide_);
  slide_.reset();
  for (auto& end : slide.ends)
    if (auto o = end.object.lock()) {
      run_.runtime().tweens().cancel(o.get());
      o->x = end.x;
      if (end.scale) o->xScale = o->yScale = *end.scale;
    }
  if (slide.farPosition) {
    // The far card leaves unless it has become the current card or one of its neighbours.
    const int p = slide.farPosition;
    if (p != current_ && p != previousOf(current_) && p != nextOf(current_))
      if (auto c = container(p)) {
        c->removeSelf();
        containers_.erase(p);
      }
  }
}

void FlashcardSlideView::tweenX(const GroupPtr& c, float x, const std::string& easing) {
  platform::TweenParams p;
  p.time = tweenTime;
  p.easing = easing;
  p.set(Prop::X, x);
  tweens_->to(c, std::move(p));
}

void FlashcardSlideView::fadeTitle(float alpha) {
  platform::TweenParams p;
  p.time = tweenTime / 2;
  p.set(Prop::Alpha, alpha);
  tweens_->to(titleBar_, std::move(p));
}

void FlashcardSlideView::setTitle(const Json& item) {
  const std::string category = text(item, "category");
  const std::string key = text(item, "text").empty() ? text(item, "name") : text(item, "text");
  std::optional<std::string> translated;
  if (!category.empty()) translated = tamsel::translation::translate(run_, category, key);
  const std::string title = tamsel::utilities::upperCase(translated.value_or(""));
  title_->setText(title);
  shadow_->setText(title);
}

GroupPtr FlashcardSlideView::newView(Json& imgSet, const Options& o) {
  // A second view takes over: the first one's timers, tweens and callbacks end here.
  cancelTimers();
  cancelTweens();
  if (touchLayer_) touchLayer_->removeEventListeners(EventType::Touch);
  ++generation_;
  containers_.clear();
  slide_.reset();
  focused_ = false;
  touchLayer_.reset();
  if (!imgSet.is_array()) {
    run_.use<tamsel::Logger>().warning(TAG, "The cards are not a list");
    imgSet = Json::array();
  }
  items_ = &imgSet;
  autoPlay_ = o.autoPlay;
  autoPlayDelay_ = o.autoPlayDelay;
  for (auto& item : imgSet)
    if (item.is_object() && !item.contains("text") && item.contains("name")) item["text"] = item["name"];

  auto& g = run_.use<tamsel::Globals>();
  screenW_ = g.w;
  const float areaH = g.h - (o.top + o.bottom);
  if (o.fullScreen) {
    w_ = g.w;
    h_ = g.h;
    centerY_ = h_ / 2;
    gap_ = 0;
  } else {
    // A framed view: a picture 0.8 h high and 1.5 times as wide on tall screens, else 0.8 w
    // wide and two thirds of that high, centred in the area between the margins; the waiting
    // cards lie just outside the screen.
    if (g.aspectRatio >= 1.5) {
      h_ = 0.8f * g.h;
      w_ = 1.5f * h_;
    } else {
      w_ = 0.8f * g.w;
      h_ = w_ * 2 / 3;
    }
    centerY_ = areaH / 2;
    gap_ = 0;
  }
  currentX_ = g.centerX - g.leftSide;

  view_ = platform::newGroup();
  view_->name = "flashcardSlideView";
  if (o.slideBackground) {
    touchLayer_ = run_.runtime().display().newImage(view_.get(), *o.slideBackground);
    if (!touchLayer_) run_.use<tamsel::Logger>().warning(TAG, "Cannot load the slide background", *o.slideBackground);
  }
  if (!touchLayer_) {
    auto layer = platform::newRect(view_.get(), 0, 0, g.w, areaH);
    layer->anchorX = layer->anchorY = 0;
    layer->setFillColor(0, 0, 0);
    layer->alpha = 0;
    layer->isHitTestable = true;
    touchLayer_ = layer;
  }
  touchLayer_->name = "flashcard_touchLayer";
  pictures_ = platform::newGroup(view_.get());
  pictures_->name = "flashcard_pictures";

  if (count() > 0) {
    ensure(1, currentX_);
    ensure(count(), leftX());
    ensure(nextOf(1), rightX());
  }

  titleBar_ = platform::newGroup(view_.get());
  titleBar_->name = "flashcard_titleBar";
  titleBar_->alpha = 0;
  const float titleH = 0.9f * (g.aspectRatio > 1.5 ? 0.15f : 0.1f) * (o.fullScreen ? h_ : areaH);
  const float titleY = (o.fullScreen ? h_ : areaH) - titleH / 2;
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  const float size = float(fonts.getOptimalSize(fonts.defaultFont, "Long object Name", 0.8f * screenW_, titleH));
  shadow_ = platform::newText(titleBar_.get(), "", screenW_ / 2 + 2, titleY + 2, fonts.defaultFont, size);
  shadow_->setFillColor(0, 0, 0);
  shadow_->name = "flashcard_shadow";
  title_ = platform::newText(titleBar_.get(), "", screenW_ / 2, titleY, fonts.defaultFont, size);
  title_->setFillColor(1, 1, 1);
  title_->name = "flashcard_title";
  if (count() > 0) setTitle((*items_)[0]);
  // The group stands at the visible screen's left edge, as it stands at its top edge, so that
  // on screens wider than the content area no waiting card shows at the side.
  view_->x = g.leftSide;
  view_->y = o.top + g.topSide;

  current_ = 1;
  after(300, [this] { startCard(); });
  touchLayer_->addEventListener(EventType::Touch, [this, gen = generation_](Event& e) {
    return gen == generation_ ? onTouch(e) : true;
  });
  return view_;
}

void FlashcardSlideView::startCard() {
  if (count() == 0) return;
  blocked_ = true;
  auto& g = run_.use<tamsel::Globals>();
  if (g.onAndroid && !g.onSimulator) run_.use<tamsel::ui::UI>().immersiveMode();
  cancelTimers();
  cancelTweens();
  const int prev = previousOf(current_), next = nextOf(current_);
  if (prev != current_) {
    auto before = ensure(prev, leftX());
    before->xScale = before->yScale = 1;
    before->x = leftX();
  }
  // With two cards the one neighbour waits on the right, where a swipe to the left takes it from.
  if (next != current_) {
    auto following = ensure(next, rightX());
    following->xScale = following->yScale = 1;
    following->x = rightX();
  }

  auto c = ensure(current_, currentX_);
  platform::TweenParams zoom;
  zoom.time = tweenTime;
  zoom.set(Prop::XScale, c->xScale * imageScaleUpDownFactor).set(Prop::YScale, c->yScale * imageScaleUpDownFactor);
  zoom.onComplete = [this, gen = generation_](platform::DisplayObject&) {
    if (gen == generation_) blocked_ = false;
  };
  tweens_->to(c, std::move(zoom));
  setTitle((*items_)[std::size_t(current_) - 1]);
  playVoice();
  fadeTitle(1);
}

void FlashcardSlideView::playVoice() {
  const std::string voice = text((*items_)[std::size_t(current_) - 1], "voicePath");
  run_.use<tamsel::sound::Sound>().loadAndPlaySoundFile(
      voice,
      [this, gen = generation_](const platform::audio::CompletionEvent& e) {
        // A voice stopped before its end (a slide fades it out) ends the chain here.
        if (gen != generation_ || !e.completed) return;
        playSound();
      },
      platform::Folder::Resource, true);
}

void FlashcardSlideView::playSound() {
  if (count() == 0) return;
  const std::string sound = text((*items_)[std::size_t(current_) - 1], "soundPath");
  run_.use<tamsel::sound::Sound>().loadAndPlaySoundFile(
      sound,
      [this, gen = generation_](const platform::audio::CompletionEvent& e) {
        if (gen != generation_ || !e.completed || !autoPlay_) return;
        after(autoPlayDelay_, [this] { move(true); });
      },
      platform::Folder::Resource, true);
}

void FlashcardSlideView::move(bool forward) {
  if (count() == 0) return;
  cancelTimers();
  cancelTweens();
  blocked_ = true;
  const int from = current_;
  const int to = forward ? nextOf(from) : previousOf(from);
  const int far = forward ? previousOf(from) : nextOf(from);
  Slide slide;
  // With one or two cards the far card is the one arriving (or the current one): it stays.
  slide.farPosition = (far != to && far != from) ? far : 0;
  auto leaving = ensure(from, currentX_);
  const float offset = leaving->x - currentX_;  // how far the finger has already pulled the cards
  const float leaveX = forward ? leftX() : rightX();
  if (to != from) {
    platform::TweenParams out;
    out.time = tweenTime;
    out.easing = "outExpo";
    out.set(Prop::X, leaveX).set(Prop::XScale, 1).set(Prop::YScale, 1);
    out.onComplete = [this, gen = generation_](platform::DisplayObject&) {
      if (gen == generation_) finishSlide();
    };
    tweens_->to(leaving, std::move(out));
    slide.ends.push_back({leaving, leaveX, 1.0f});
  }
  const float entryX = forward ? rightX() : leftX();
  auto arriving = ensure(to, entryX + offset);
  // With two cards the other card waits on the right; a slide to the right brings it from the left.
  if (count() == 2) arriving->x = entryX + offset;
  tweenX(arriving, currentX_, "outExpo");
  slide.ends.push_back({arriving, currentX_, std::nullopt});
  slide_ = std::move(slide);
  fadeTitle(0);
  run_.use<tamsel::sound::Sound>().fadeOutSound(tweenTime / 2);
  current_ = to;
  const int beyond = forward ? nextOf(to) : previousOf(to);
  if (beyond != to && beyond != from) ensure(beyond, entryX);
  after(tweenTime, [this] { startCard(); });
}

void FlashcardSlideView::glideBack() {
  const int prev = previousOf(current_), next = nextOf(current_);
  auto c = ensure(current_, currentX_);
  if (count() == 2) {
    // The one other card glides back to the side it was pulled from.
    auto other = ensure(next, rightX());
    tweenX(other, other->x < c->x ? leftX() : rightX(), "outExpo");
  } else {
    if (prev != current_) tweenX(ensure(prev, leftX()), leftX(), "outExpo");
    if (next != current_) tweenX(ensure(next, rightX()), rightX(), "outExpo");
  }
  tweenX(c, currentX_, "outExpo");
  fadeTitle(1);
}

void FlashcardSlideView::jumpToImage(int num) {
  if (num < 1 || num > count()) {
    run_.use<tamsel::Logger>().warning(TAG, "No card at position", num);
    return;
  }
  cancelTweens();
  for (auto& [position, c] : containers_) {
    if (position < num) c->x = leftX();
    else if (position > num) c->x = rightX();
  }
  ensure(num, currentX_)->x = currentX_;
  // Only the new card and its neighbours keep a picture; the neighbours are made at its start.
  const int prev = previousOf(num), next = nextOf(num);
  for (auto it = containers_.begin(); it != containers_.end();) {
    if (it->first != num && it->first != prev && it->first != next) {
      it->second->removeSelf();
      it = containers_.erase(it);
    } else {
      ++it;
    }
  }
  current_ = num;
  startCard();
}

void FlashcardSlideView::cleanUp() {
  if (touchLayer_) touchLayer_->removeEventListeners(EventType::Touch);
  focused_ = false;
  cancelTimers();
}

void FlashcardSlideView::destroy() {
  cancelTweens();
  cancelTimers();
  run_.use<tamsel::sound::Sound>().stopSound();
  autoPlay_ = false;
}

bool FlashcardSlideView::onTouch(Event& e) {
  if (blocked_) return true;
  auto& input = run_.runtime().input();
  auto release = [&] {
    focused_ = false;
    input.setFocus(nullptr, touchId_);
  };
  if (e.phase == TouchPhase::Began) {
    input.setFocus(touchLayer_, e.id);
    focused_ = true;
    touchId_ = e.id;
    startX_ = lastX_ = e.x;
    touchPosition_ = current_;
    return true;
  }
  if (!focused_ || e.id != touchId_ || current_ != touchPosition_) {
    if (focused_ && e.id == touchId_) release();
    return true;
  }
  auto decide = [&](float x) {
    const float d = x - startX_;
    release();
    if (d < -SWIPE) move(true);
    else if (d > SWIPE) move(false);
    else glideBack();
  };
  if (e.phase == TouchPhase::Moved) {
    const float dx = e.x - lastX_;
    // A set: with one or two cards a neighbour is also the current card or the other neighbour.
    for (int p : std::set<int>{current_, previousOf(current_), nextOf(current_)})
      if (auto c = container(p)) c->x += dx;
    if (count() == 2)
      if (auto c = container(current_), other = container(nextOf(current_)); c && other)
        // The other card follows on the side the finger uncovers.
        other->x = c->x > currentX_ ? c->x - (currentX_ - leftX()) : c->x + (rightX() - currentX_);
    lastX_ = e.x;
    if (std::abs(e.x - startX_) > SWIPE) decide(e.x);
    return true;
  }
  decide(e.x);
  return true;
}

}  // namespace engines::flashcard_engine
