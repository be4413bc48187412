#pragma once
// The shared part of the scrolling trays of tamsel.widgets.HorizontalBar and VerticalBar: a
// scroll view holding a row of objects (puzzle pieces) from which a finger drags objects out.
// A move along the tray's axis by more than 20 units scrolls it; a move across by more than 10
// pulls the touched object out (the along test comes first). The tray writes on each object
// fields["objectIndex"] (its insertion number, from 1, never reused), fields["_isInBar"] and
// fields["_isDragging"]; an object's own handler keeps fields["isFocus"].
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/run.hpp"
#include "platform/tweens.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace tamsel::widgets {

// An object's own touch handler, called by the tray while the object is in it. On "began" it
// takes the touch focus and sets isFocus; on a move while _isDragging is set and the object is
// still in the tray it takes the object out with purge() and moves it with the finger; on the
// end it releases the focus and clears isFocus and _isDragging.
using ObjectTouch = std::function<void(platform::Event&)>;

struct TrayOptions {
  std::optional<float> top, bottom, left, right;
  float width = 0, height = 0;
  std::string backgroundColor = "#343434";
  float margin = 5;
  float scrollWidth = 0;  // horizontal tray only
};

struct TraySettings {
  float margin = 5;
  float scrollWidth = 0;   // horizontal tray only
  float rightPadding = 0;  // horizontal tray only
};

class Tray : public platform::widgets::ScrollView {
 public:
  enum class Axis { Horizontal, Vertical };
  static constexpr float kAlongThreshold = 20, kAcrossThreshold = 10;
  static constexpr double kShiftMs = 200;

  Tray(platform::Run& run, Axis axis, const platform::widgets::ScrollViewOptions& view, TraySettings settings);
  ~Tray() override;

  // Puts an object at the end of the tray; its touches go through the tray to `touch`.
  void add(const platform::ObjectPtr& obj, ObjectTouch touch = {});
  // Takes an object out and answers the content coordinates of its origin as it stood in the
  // tray, for re-inserting it elsewhere at the same screen position. An object that is not in
  // the tray answers its content coordinates and changes nothing.
  platform::Point purge(const platform::ObjectPtr& obj);
  bool isInBar(const platform::DisplayObject& obj) const;
  // Slides the tray away.
  virtual void hide() = 0;

  const TraySettings& settings() const { return settings_; }
  // The objects in the tray, ordered by objectIndex.
  const std::vector<platform::ObjectPtr>& trayObjects() const { return objects_; }
  Axis axis() const { return axis_; }

 protected:
  // Where an object goes after `previous` (nullptr for the first), in content coordinates.
  virtual void place(platform::DisplayObject& obj, const platform::DisplayObject* previous) = 0;
  virtual void afterAdd(platform::DisplayObject&) {}
  // Called once the object has left: `wasLast` when it was the last listed one.
  virtual void beforeRemove(platform::DisplayObject&, bool /*wasLast*/) {}
  virtual void afterShift(platform::DisplayObject& removed, bool wasLast) = 0;
  virtual void onShiftComplete() {}
  virtual void logRemoval() {}
  float scaledWidth(const platform::DisplayObject& o) const { return o.width() * o.xScale; }
  float scaledHeight(const platform::DisplayObject& o) const { return o.height() * o.yScale; }

  platform::Run& run_;
  TraySettings settings_;
  std::vector<platform::ObjectPtr> objects_;
  platform::TaggedTweens tweens_;

 private:
  bool route(const std::weak_ptr<platform::DisplayObject>& weak, const ObjectTouch& touch, platform::Event& e);
  Axis axis_;
  int nextIndex_ = 0;
  struct Listening {
    std::weak_ptr<platform::DisplayObject> object;
    platform::ListenerId id;
  };
  std::vector<Listening> listeners_;
};

}  // namespace tamsel::widgets
