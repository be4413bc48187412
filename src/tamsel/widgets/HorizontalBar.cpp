/*
 * Builds a horizontal tray and keeps its objects in a row. place scales and positions an object,
 * and updateRightPadding then refits the scroll range, both after an add and once a shift has
 * completed. The two share the `_settled` field, an object's resting x, which can differ from its
 * current x while it slides.
 */
#include "tamsel/widgets/HorizontalBar.hpp"

#include <algorithm>

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::widgets {

void HorizontalTray::place(platform::DisplayObject& obj, const platform::DisplayObject* previous) {
  float h = obj.height();
  // A tray 100 high scales an object of height 50 by 1.8; an object without height keeps scale 1,
  // which avoids dividing by zero.
  float s = h > 0 ? 0.9f * viewHeight() / h : 1.0f;
  obj.xScale = obj.yScale = s;
  float w = scaledWidth(obj);
  if (previous) {
    float px = previous->fields.value("_settled", previous->x);
    // Positions are centres: after an object 40 wide at 100, with margin 10, one 60 wide goes to
    // 100 + 20 + 10 + 30 = 160.
    obj.x = px + scaledWidth(*previous) / 2 + settings_.margin + w / 2;
    obj.y = previous->y;
  } else {
    float inset = run_.use<Globals>().safeLeftSide;
    obj.y = viewHeight() / 2;
    obj.x = inset > 0 ? inset + w / 3 : w / 2 + settings_.margin;
  }
  obj.fields["_settled"] = obj.x;
}

void HorizontalTray::updateRightPadding(bool isPurge) {
  if (objects_.empty()) return;
  const auto& last = *objects_.back();
  float right = last.fields.value("_settled", last.x) + scaledWidth(last) / 2;
  // Never less than the view, so the test for width <= viewWidth() below holds just when the last
  // object ends within the view.
  float width = std::max(right, viewWidth());
  settings_.scrollWidth = width;
  scrollWidth = width;
  platform::Point pos = contentPosition();
  float target = pos.x;
  if (width <= viewWidth()) {
    target = 0;
    if (isPurge) isLocked = true;
  } else if (contentWidth() + pos.x - viewWidth() < 0 && pos.x != 0) {
    // Reached when the content's end has come inside the view. With view 320, content 500, margin
    // and padding 10 each, the target is 320 - 500 - 20 = -200.
    target = std::min(0.0f, viewWidth() - contentWidth() - settings_.margin - settings_.rightPadding);
  }
  scrollToPosition(target, std::nullopt, 210);
}

void HorizontalTray::hide() {
  platform::TweenParams down;
  down.time = kShiftMs;
  // Y is an offset from the current position, so the tray drops by its own height wherever it
  // stands.
  down.delta = true;
  down.set(platform::Prop::Y, viewHeight());
  down.onComplete = [](platform::DisplayObject& o) { o.alpha = 0; };
  tweens_.to(shared_from_this(), down);
}

void HorizontalTray::logRemoval() {
  run_.use<Logger>().log(HorizontalBar::kTag, " num children " + std::to_string(objects().size()));
}

std::shared_ptr<HorizontalTray> HorizontalBar::create(const TrayOptions& o) {
  auto& g = run_.use<Globals>();
  float height = o.height + 1;
  platform::widgets::ScrollViewOptions view;
  view.width = o.width;
  view.height = height;
  view.top = o.bottom ? *o.bottom - height : o.top.value_or(0);
  view.left = o.left ? *o.left : o.right.value_or(0) - o.width;
  view.scrollWidth = o.scrollWidth;
  view.verticalScrollDisabled = true;
  view.backgroundColor = platform::parseColor(o.backgroundColor);
  if (!view.backgroundColor) run_.use<Logger>().warning(kTag, "bad background colour " + o.backgroundColor);
  // The same padding goes into the settings, where updateRightPadding subtracts it from the scroll
  // target.
  view.rightPadding = g.safeRightSide > 0 ? g.safeRightSide : 10;
  TraySettings settings{o.margin, o.scrollWidth, view.rightPadding};
  return std::make_shared<HorizontalTray>(run_, view, settings);
}

}  // namespace tamsel::widgets
