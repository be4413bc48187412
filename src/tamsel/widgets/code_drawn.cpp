/*
 * Provides the pieces of a popup drawn in code: a dimming layer, a fitted background, a close
 * button at its corner and press handling. The pictures are loaded through one checked helper, and
 * sizes come from Globals. addCloseButton reads the background's position and scale, so
 * addBackground has to run first, and a later move of the background does not carry the button
 * along.
 */
#include "tamsel/widgets/code_drawn.hpp"

#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"

namespace tamsel::widgets::code_drawn {

namespace {

std::shared_ptr<platform::Image> picture(platform::Run& run, platform::Group& group, const std::string& file) {
  auto image = run.runtime().display().newImage(&group, file);
  // Written as !(x > 0) so that a NaN size is refused as well as zero or a negative one.
  if (!image || !(image->width() > 0) || !(image->height() > 0)) {
    // Taken out of the group first, so that no unusable picture stays behind as its child.
    if (image) image->removeSelf();
    assertionFailure("Image " + file + " cannot be loaded");
  }
  return image;
}

}  // namespace

float shownWidth(const platform::DisplayObject& o) { return o.width() * o.xScale; }
float shownHeight(const platform::DisplayObject& o) { return o.height() * o.yScale; }

std::shared_ptr<platform::Rect> addDimming(platform::Run& run, platform::Group& group) {
  auto& g = run.use<Globals>();
  auto rect = platform::newRect(&group, g.centerX, g.centerY, g.w, g.h);
  rect->fill = platform::Paint::solid({0, 0, 0, 1});
  rect->alpha = 0.7f;
  rect->name = "dimming";
  rect->isHitTestable = true;
  // Answering true marks touches and taps on the layer as handled, so they are not passed on to
  // what lies beneath it.
  rect->addEventListener(platform::EventType::Touch, [](platform::Event&) { return true; });
  rect->addEventListener(platform::EventType::Tap, [](platform::Event&) { return true; });
  return rect;
}

std::shared_ptr<platform::Image> addBackground(platform::Run& run, platform::Group& group, const std::string& file) {
  auto& g = run.use<Globals>();
  auto image = picture(run, group, file);
  float boxW = 0.8f * g.w, boxH = 0.8f * g.h;
  // Takes the scale of the tighter side, so the whole picture fits the box undistorted. In a box
  // of 800 by 400 a picture of 1600 by 400 is limited by its width and shown at 0.5, as 800 by
  // 200.
  float scale = boxW / boxH < image->width() / image->height() ? boxW / image->width() : boxH / image->height();
  image->xScale = image->yScale = scale;
  image->x = g.centerX;
  image->y = g.centerY;
  return image;
}

std::shared_ptr<platform::Image> addCloseButton(platform::Run& run, platform::Group& group,
                                                const platform::DisplayObject& background, const std::string& file,
                                                std::function<void()> onTap) {
  float side = run.use<Globals>().h / 7.2f;
  auto button = picture(run, group, file);
  button->setWidth(side);
  button->setHeight(side);
  float right = background.x + shownWidth(background) / 2, top = background.y - shownHeight(background) / 2;
  // Keeps the button 10 inside the top right corner: with side 100 and a right edge at 900, its
  // centre is at 900 - 60 = 840.
  button->x = right - (side / 2 + 10);
  button->y = top + side / 2 + 10;
  button->name = "close";
  button->addEventListener(platform::EventType::Tap, [onTap = std::move(onTap)](platform::Event&) {
    if (onTap) onTap();
    return true;
  });
  return button;
}

void onPress(platform::Run& run, const platform::ObjectPtr& object, std::function<void()> press) {
  // The listener keeps this pointer, so the run must outlive the object's listener.
  platform::Run* r = &run;
  object->addEventListener(platform::EventType::Touch, [r, press = std::move(press)](platform::Event& e) {
    auto self = e.target.lock();
    if (e.phase == platform::TouchPhase::Began) {
      // Focus ties the rest of this touch to the object, so its end arrives here even if the
      // finger has slid off.
      if (self) r->runtime().input().setFocus(self, e.id);
    } else if (e.phase != platform::TouchPhase::Moved) {
      // Focus is given back before press runs, so press may remove the object or open something
      // else without the touch still being bound to it.
      r->runtime().input().setFocus(nullptr, e.id);
      if (press) press();
    }
    return true;
  });
}

}  // namespace tamsel::widgets::code_drawn
