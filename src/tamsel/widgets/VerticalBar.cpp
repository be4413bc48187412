/*
 * Builds a vertical tray, stacks its objects and corrects the scroll position after a removal.
 * bottomPadding carries state between the hooks: afterAdd and beforeRemove write it, and
 * afterShift reads it to find the scroll target.
 */
#include "tamsel/widgets/VerticalBar.hpp"

#include <algorithm>

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::widgets {

void VerticalTray::place(platform::DisplayObject& obj, const platform::DisplayObject* previous) {
  float h = scaledHeight(obj);
  if (previous) {
    // The resting y is preferred to the current one, which may belong to a slide in progress; a
    // neighbour placed from that would end up with a wrong gap.
    float py = previous->fields.value("_settled", previous->y);
    obj.x = previous->x;
    obj.y = py + scaledHeight(*previous) / 2 + settings_.margin + h / 2;
  } else {
    obj.x = viewWidth() / 2;
    obj.y = h / 2 + settings_.margin;
  }
  obj.fields["_settled"] = obj.y;
}

void VerticalTray::afterAdd(platform::DisplayObject& obj) {
  float h = scaledHeight(obj);
  bottomPadding = obj.y + h > viewHeight() ? h + settings_.margin : settings_.margin;
}

void VerticalTray::beforeRemove(platform::DisplayObject& obj, bool wasLast) {
  // Measured from the object being taken out, so that afterShift can still allow for its height
  // when it was the last one.
  bottomPadding = wasLast ? scaledHeight(obj) + settings_.margin : 0;
}

void VerticalTray::afterShift(platform::DisplayObject&, bool wasLast) {
  float p = wasLast ? bottomPadding : -bottomPadding;
  platform::Point pos = contentPosition();
  float target = pos.y;
  // Corrects the position just when the content's end has come inside the view. With view 600,
  // content 700, position -200, margin 10 and p 90, the target is 600 - 700 - 10 - 90 = -200.
  if (contentHeight() + pos.y - viewHeight() < 0 && pos.y != 0)
    target = std::min(0.0f, viewHeight() - contentHeight() - settings_.margin - p);
  scrollToPosition(std::nullopt, target, kShiftMs);
}

void VerticalTray::hide() {
  platform::TweenParams out;
  out.time = kShiftMs;
  out.set(platform::Prop::X, run_.use<Globals>().w + viewWidth());
  tweens_.to(shared_from_this(), out);
}

std::shared_ptr<VerticalTray> VerticalBar::create(const TrayOptions& o) {
  platform::widgets::ScrollViewOptions view;
  view.width = o.width;
  view.height = o.height;
  view.top = o.bottom ? *o.bottom - o.height : o.top.value_or(0);
  view.left = o.left ? *o.left : o.right.value_or(0) - o.width;
  view.horizontalScrollDisabled = true;
  view.backgroundColor = platform::parseColor(o.backgroundColor);
  // A colour that cannot be parsed is only logged; the tray is still made, with no background
  // colour set.
  if (!view.backgroundColor) run_.use<Logger>().warning("V-BAR", "bad background colour " + o.backgroundColor);
  TraySettings settings{o.margin, 0, 0};
  return std::make_shared<VerticalTray>(run_, view, settings);
}

}  // namespace tamsel::widgets
