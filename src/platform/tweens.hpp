#pragma once
// Tweens of numeric display properties on the run's clock. Tween time is kept apart from its
// effect: progress 0..1 is eased and applied, and the end value is applied exactly once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/easing.hpp"

namespace platform {

struct TweenParams {
  double time = 500;   // ms
  double delay = 0;    // ms
  std::string easing = "linear";
  Easing easingFn;     // overrides `easing` when set
  bool delta = false;  // values are added to the start values
  int iterations = 1;  // -1 (or 0): endless
  std::string tag;     // the owner's tag (a mode, a scene, the toast); see TaggedTweens
  std::vector<std::pair<Prop, float>> props;
  std::function<void(DisplayObject&)> onStart;
  std::function<void(DisplayObject&)> onComplete;
  std::function<void(DisplayObject&)> onCancel;

  TweenParams& set(Prop p, float v) { props.emplace_back(p, v); return *this; }
};

class Tweens {
 public:
  // Animates from the current values to the given ones.
  std::uint64_t to(const ObjectPtr& target, TweenParams p);
  // Animates from the given values to the current ones (set at once).
  std::uint64_t from(const ObjectPtr& target, TweenParams p);
  bool cancel(std::uint64_t id);
  // Cancels every tween of an object / of an owner's tag; answers how many. An empty tag names
  // no owner and cancels nothing. There is deliberately no "cancel everything": that would also
  // stop the toast's slide-out and every other scene's animation.
  int cancel(const DisplayObject* target);
  int cancelTag(const std::string& tag);
  size_t size() const { return tweens_.size(); }

  void update(double now, const std::function<void(const std::function<void()>&)>& invoke);
  void setNow(double now) { now_ = now; }

 private:
  struct Tween {
    std::uint64_t id;
    std::weak_ptr<DisplayObject> target;
    TweenParams p;
    Easing ease;
    bool fromMode;
    double start;
    bool begun = false;
    int iteration = 0;
    std::vector<float> startValues, endValues;
    bool dead = false;
  };
  std::uint64_t add(const ObjectPtr& target, TweenParams p, bool fromMode);
  void begin(Tween& t, DisplayObject& o);
  std::vector<std::shared_ptr<Tween>> tweens_;
  double now_ = 0;
  std::uint64_t next_ = 1;
};

// The tweens of one owner: every tween started through it carries the owner's tag, and
// cancel() ends those and no others. A mode keeps one and cancels it where it would otherwise
// "cancel every running tween".
class TaggedTweens {
 public:
  // An empty tag throws std::invalid_argument: it would share its tweens with untagged ones.
  TaggedTweens(Tweens& tweens, std::string tag);
  std::uint64_t to(const ObjectPtr& target, TweenParams p);
  std::uint64_t from(const ObjectPtr& target, TweenParams p);
  // Cancels the owner's running tweens; answers how many.
  int cancel() { return tweens_->cancelTag(tag_); }
  const std::string& tag() const { return tag_; }

 private:
  Tweens* tweens_;
  std::string tag_;
};

}  // namespace platform
