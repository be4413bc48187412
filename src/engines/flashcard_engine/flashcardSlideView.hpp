#pragma once
// engines.flashcard_engine.flashcardSlideView (`FlashcardSlideView`): flash cards one at a time
// over the whole screen. The current card's picture fills the screen and grows by 1.05, its
// title stands in upper case along the bottom, its spoken name plays and then its sound. A swipe
// left brings the next card, right the previous one, wrapping at both ends; with autoplay the
// view moves on a set time after each card's sound. One view at a time: a second view takes
// over the module's state. Log tag "SLIDE VIEW".
//
// Only the current card and its two neighbours have a container, plus, during a slide, the one
// leaving at the far side. The view's tweens carry its own tag; cancelling them leaves every
// other animation of the run alone. A slide whose last tween step has not run when the next card
// starts is finished there: its cards reach their end places and the far card leaves.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/display/text.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"

namespace engines::flashcard_engine {

class FlashcardSlideView {
 public:
  static constexpr const char* TWEEN_TAG = "flashcardSlideView";
  static constexpr double tweenTime = 600;
  static constexpr float imageScaleUpDownFactor = 1.05f;

  struct Options {
    std::optional<std::string> slideBackground;  // an image for the touch layer
    bool fullScreen = true;
    float top = 0, bottom = 0;
    bool autoPlay = false;
    double autoPlayDelay = 1000;  // ms
  };

  explicit FlashcardSlideView(platform::Run& run);
  ~FlashcardSlideView();

  // Builds the view over the item list (card records with name, category, imagePath,
  // soundPath, voicePath; a missing `text` is set to `name` in the caller's records) and
  // answers its group. The first card starts 300 ms later.
  platform::GroupPtr newView(platform::Json& imgSet, const Options& options);
  // Places every container before `num` left of the screen, every one after it right of it,
  // and starts card `num`.
  void jumpToImage(int num);
  // Removes the touch handling and cancels the pending timers.
  void cleanUp();
  // Plays the current card's sound (and, with autoplay, moves on after it).
  void playSound();
  // Cancels the view's tweens and timers, stops the sound effects and switches autoplay off.
  void destroy();

  int current() const { return current_; }
  bool touchesBlocked() const { return blocked_; }
  const std::map<int, platform::GroupPtr>& containers() const { return containers_; }

 private:
  struct Slide {
    int farPosition = 0;  // the container leaving at the far side, 0 for none
    struct End {
      std::weak_ptr<platform::DisplayObject> object;
      float x;
      std::optional<float> scale;  // the leaving card goes back to scale 1
    };
    std::vector<End> ends;
  };

  int count() const;
  int previousOf(int p) const { return p == 1 ? count() : p - 1; }
  int nextOf(int p) const { return p == count() ? 1 : p + 1; }
  // The x of a card waiting left and right of the screen (view coordinates).
  float leftX() const { return -w_ / 2 - gap_; }
  float rightX() const { return screenW_ + w_ / 2 + gap_; }
  platform::GroupPtr container(int position);
  platform::GroupPtr ensure(int position, float x);
  void startCard();
  void playVoice();
  void move(bool forward);
  void glideBack();
  void finishSlide();
  void cancelTimers();
  void cancelTweens();
  std::uint64_t after(double ms, std::function<void()> fn);
  void tweenX(const platform::GroupPtr& c, float x, const std::string& easing);
  void fadeTitle(float alpha);
  void setTitle(const platform::Json& item);
  bool onTouch(platform::Event& e);

  platform::Run& run_;
  platform::Json* items_ = nullptr;
  platform::Json ownItems_;
  int current_ = 1;
  std::map<int, platform::GroupPtr> containers_;
  std::optional<Slide> slide_;
  bool autoPlay_ = false;
  double autoPlayDelay_ = 1000;
  std::vector<std::uint64_t> timers_;
  bool blocked_ = true;
  std::uint64_t generation_ = 0;  // a new view makes the old one's callbacks do nothing

  platform::GroupPtr view_, pictures_, titleBar_;
  platform::ObjectPtr touchLayer_;
  std::shared_ptr<platform::Text> title_, shadow_;
  // Picture size, centre y of the pictures, gap, x of the current card and the screen width;
  // the view's group stands at the visible screen's left edge, so these are from that edge.
  float w_ = 0, h_ = 0, centerY_ = 0, gap_ = 0, currentX_ = 0, screenW_ = 0;
  std::optional<platform::TaggedTweens> tweens_;

  // The touch in progress on the layer.
  bool focused_ = false;
  int touchId_ = 0, touchPosition_ = 0;
  float startX_ = 0, lastX_ = 0;
};

}  // namespace engines::flashcard_engine
