/*
 * Copies the display's measures into Globals and fits or moves objects by them. The globals are a
 * snapshot: they change only when refreshGlobalScreenCoordinates runs, directly or through
 * immersiveMode, and keepCentreVisible judges the screen edges by the last one taken. The scaling
 * helpers use only the object and the box they are given.
 */
#include <cmath>

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::ui {

void UI::refreshGlobalScreenCoordinates() {
  auto& d = run_.runtime().display();
  auto& g = run_.use<Globals>();
  float originX = d.screenOriginX(), originY = d.screenOriginY();
  g.w = d.actualContentWidth();
  g.h = d.actualContentHeight();
  g.safeW = d.safeActualContentWidth();
  g.safeH = d.safeActualContentHeight();
  // The same as originX + g.w / 2. With an origin of -20 and a width of 360, the centre is 160,
  // the left side -20 and the right side 340.
  g.centerX = (g.w + 2 * originX) / 2;
  g.centerY = (g.h + 2 * originY) / 2;
  g.totalWidth = d.contentWidth() - 2 * originX;
  g.totalHeight = d.contentHeight() - 2 * originY;
  g.leftSide = originX;
  g.topSide = originY;
  g.rightSide = g.w + originX;
  g.bottomSide = g.h + originY;
  // The four safe sides are plain insets with no origin added, so they are not coordinates like
  // topSide.
  g.safeTopSide = d.safeInsetTop();
  g.safeLeftSide = d.safeInsetLeft();
  g.safeBottomSide = d.safeInsetBottom();
  g.safeRightSide = d.safeInsetRight();
}

void UI::immersiveMode() {
  if (!run_.use<Globals>().onAndroid) return;
  run_.runtime().native().setAndroidSystemUiVisibility("immersiveSticky");
  // Hiding the system bars changes the visible size.
  refreshGlobalScreenCoordinates();
}

float UI::getScale(const platform::DisplayObject& image, float desiredWidth, float desiredHeight,
                   bool useMinimumValues) {
  float width = image.width(), height = image.height();
  // Written as a negated test so that a NaN size also answers 1 and never reaches the division.
  if (!(width > 0) || !(height > 0)) return 1;
  float ratio = width / height;
  float newWidth;
  // A 200 x 100 image in a 100 x 100 box has ratio 2 against 1: fitting inside gives width 100 and
  // factor 0.5, covering gives width 200 and factor 1.
  if (desiredWidth / desiredHeight < ratio) newWidth = useMinimumValues ? desiredHeight * ratio : desiredWidth;
  else newWidth = useMinimumValues ? desiredWidth : desiredHeight * ratio;
  return newWidth / width;
}

float UI::resize(platform::DisplayObject& image, float desiredWidth, float desiredHeight, bool useMinimumValues) {
  float factor = getScale(image, desiredWidth, desiredHeight, useMinimumValues);
  // Both sizes are read before either is set, so the new height rests on the old one whatever
  // setWidth does.
  float width = image.width(), height = image.height();
  image.setWidth(width * factor);
  image.setHeight(height * factor);
  return factor;
}

bool UI::keepCentreVisible(platform::DisplayObject& object) const {
  auto& g = run_.use<Globals>();
  platform::Affine toContent = object.parent() ? object.parent()->contentTransform() : platform::Affine{};
  platform::Point centre = toContent.apply(object.x, object.y);
  // Half the displayed size in content units: the object's own scale and its parent's.
  float halfW = std::fabs(object.width() * object.xScale * std::hypot(toContent.a, toContent.b)) / 2;
  float halfH = std::fabs(object.height() * object.yScale * std::hypot(toContent.c, toContent.d)) / 2;
  platform::Point to = centre;
  // With rightSide 340 and a displayed width of 60, a centre at 350 moves to 310, which puts the
  // object's right edge on the screen's.
  if (centre.x > g.rightSide) to.x = g.rightSide - halfW;
  else if (centre.x < g.leftSide) to.x = g.leftSide + halfW;
  if (centre.y > g.bottomSide) to.y = g.bottomSide - halfH;
  else if (centre.y < g.topSide) to.y = g.topSide + halfH;
  if (to.x == centre.x && to.y == centre.y) return false;
  auto back = toContent.inverse();
  // A parent transform without an inverse, such as a zero scale, offers no way back to local
  // coordinates, so the object stays put.
  if (!back) return false;
  platform::Point local = back->apply(to.x, to.y);
  object.x = local.x;
  object.y = local.y;
  return true;
}

}  // namespace tamsel::ui
