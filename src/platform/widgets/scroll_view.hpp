#pragma once
// A scroll view: a clipped window onto a content group that a finger drags along one or both
// axes. Released beyond its range the content springs back; released in motion it glides to
// a stop. A touch in progress can be handed to it (takeFocus), and touches that the objects
// inside it leave unhandled reach it.
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/display/container.hpp"
#include "platform/display/shapes.hpp"

namespace platform {
class Runtime;
}

namespace platform::widgets {

struct ScrollViewOptions {
  float width = 0, height = 0;     // the view's size in units
  std::optional<float> left{}, top{};  // the view's top-left corner; where absent, x and y place its centre
  float x = 0, y = 0;
  float scrollWidth = 0, scrollHeight = 0;  // least content size; larger content counts as it is
  float topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
  std::optional<Color> backgroundColor{};  // none: nothing is drawn, touches are still caught
  bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
  bool isLocked = false;  // a locked view takes touches but does not scroll
  bool momentum = true;   // a release in motion glides on
};

class ScrollView : public Group {
 public:
  // The view draws and takes touches within its run; it must not outlive the runtime.
  ScrollView(Runtime& rt, const ScrollViewOptions& options);

  // Objects go into the scrolled content, in content coordinates: (0, 0) is the content's
  // top-left corner, after the left and top paddings.
  void insert(const ObjectPtr& obj);
  void insertAt(size_t index, const ObjectPtr& obj);
  void remove(const ObjectPtr& obj);
  // The objects inside, bottom first.
  const std::vector<ObjectPtr>& objects() const { return content_->children(); }
  Group& content() { return *content_; }
  GroupPtr contentPtr() const { return content_; }

  // How far the content is scrolled: (0, 0) at rest, negative once moved left or up (units).
  Point contentPosition() const;
  // Scrolls to a position (an absent axis stays) over timeMs with an ease-out; onComplete runs
  // when it is reached (at once for 0 ms). A later scroll or touch cancels it without the call.
  void scrollToPosition(std::optional<float> x, std::optional<float> y, double timeMs = 0,
                        std::function<void()> onComplete = {});
  // The scrolled extent: paddings plus the larger of the scroll size and the objects' extent.
  float contentWidth() const;
  float contentHeight() const;
  float viewWidth() const { return viewW_; }
  float viewHeight() const { return viewH_; }

  // Takes over a touch in progress (handed from an object inside): the view receives it as a
  // new "began" at the finger's place and scrolls with that finger until it lifts.
  void takeFocus(const Event& e);
  bool isDragging() const { return touchId_ != 0; }

  float scrollWidth, scrollHeight;
  float topPadding, bottomPadding, leftPadding, rightPadding;
  bool horizontalScrollDisabled, verticalScrollDisabled, isLocked, momentum;

 private:
  bool onTouch(Event& e);
  void begin(const Event& e);
  void drag(const Event& e);
  void release(const Event& e);
  void setPosition(float px, float py);
  void glide(Prop prop, float pos, float lo, float hi, float velocity);
  float minX() const { return std::min(0.0f, viewW_ - contentWidth()); }
  float minY() const { return std::min(0.0f, viewH_ - contentHeight()); }

  Runtime* rt_;
  float viewW_, viewH_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Container> clip_;
  GroupPtr content_;
  int touchId_ = 0;
  float fingerX_ = 0, fingerY_ = 0;
  Point startPos_;
  struct Sample {
    double t;
    float x, y;
  };
  std::deque<Sample> samples_;
};

// A scroll view inserted into parent when given.
std::shared_ptr<ScrollView> newScrollView(Runtime& rt, const ScrollViewOptions& options, Group* parent = nullptr);

}  // namespace platform::widgets
