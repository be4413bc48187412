// Gallery host "push_drag": a square that turns 90 degrees on every push, and a square that a
// finger drags and that snaps back to where its drag began when the finger lifts.
#include <cmath>
#include <sstream>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/ui/buttons/DragButton.hpp"
#include "tamsel/ui/buttons/PushButton.hpp"

namespace scenes::gallery {

namespace {

// Places two labelled squares in the view and hands each to a shared button behaviour, with
// callbacks that say what a push or a drag does. The behaviours decide when to call; the callbacks
// start tweens on the square they are given and write the status line. The host keeps no fields:
// the angle is read from the target itself, and the place to return to from the target's own
// fields.
constexpr float kSquare = 90;

class PushDragHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    // The squares' centres lie at one and two thirds of the height: for 480, at 160 and 320 below
    // the top.
    float cx = (area.xMin + area.xMax) / 2, third = (area.yMax - area.yMin) / 3;
    auto push = platform::newRoundedRect(&view, cx, area.yMin + third, kSquare, kSquare, 12);
    push->name = "push_square";
    push->fill = platform::paintFromHex("#4A7FC1");
    platform::newText(&view, "push", cx, area.yMin + third + kSquare / 2 + 16, fonts.defaultFont, 16)
        ->setFillColor(0.2f, 0.2f, 0.25f);
    tamsel::ui::buttons::PushSettings ps;
    // The angle is rounded to whole quarters and one quarter is added, so a turn aims at a
    // multiple of 90. From 0 it goes to 90. A push that comes at 50 rounds to one quarter and goes
    // on to 180, while one at 40 rounds to none and aims at 90 again.
    ps.onPush = [this](platform::DisplayObject& target, platform::Event&) {
      platform::TweenParams turn;
      turn.time = 250;
      turn.easing = "outQuad";
      // Turns to the next quarter, from wherever an earlier turn has got to.
      turn.set(platform::Prop::Rotation, 90.0f * (std::round(target.rotation / 90.0f) + 1));
      tweens().to(target.shared_from_this(), turn);
      note("pushed");
    };
    run_.use<tamsel::ui::buttons::PushButton>().addBehavior(push, std::move(ps));

    auto drag = platform::newRoundedRect(&view, cx, area.yMin + 2 * third, kSquare, kSquare, 12);
    drag->name = "drag_square";
    drag->fill = platform::paintFromHex("#E8833A");
    platform::newText(&view, "drag", cx, area.yMin + 2 * third + kSquare / 2 + 16, fonts.defaultFont, 16)
        ->setFillColor(0.2f, 0.2f, 0.25f);
    tamsel::ui::buttons::DragSettings ds;
    // Raises the square above the view's other children, so it isn't drawn beneath the push square
    // or the labels while it is dragged.
    ds.onStart = [](platform::DisplayObject& target, platform::Event&) { target.toFront(); };
    ds.onEnd = [this](platform::DisplayObject& target, platform::Event&) {
      // The message is built before the tween begins, so it gives the place where the finger let
      // go.
      std::ostringstream line;
      line << "dropped at " << std::lround(target.x) << ", " << std::lround(target.y) << ", snapping back";
      note(line.str());
      platform::TweenParams back;
      back.time = 300;
      back.easing = "outBack";
      // If the target has no mark, the fallback is its present coordinate, and the tween leaves it
      // where it is on that axis.
      back.set(platform::Prop::X, target.fields.value("markX", target.x));
      back.set(platform::Prop::Y, target.fields.value("markY", target.y));
      tweens().to(target.shared_from_this(), back);
    };
    run_.use<tamsel::ui::buttons::DragButton>().addBehavior(drag, std::move(ds));
  }
};

}  // namespace

GALLERY_DEFINE_HOST(push_drag, PushDragHost)

}  // namespace scenes::gallery
