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
  g.centerX = (g.w + 2 * originX) / 2;
  g.centerY = (g.h + 2 * originY) / 2;
  g.totalWidth = d.contentWidth() - 2 * originX;
  g.totalHeight = d.contentHeight() - 2 * originY;
  g.leftSide = originX;
  g.topSide = originY;
  g.rightSide = g.w + originX;
  g.bottomSide = g.h + originY;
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
  if (!(width > 0) || !(height > 0)) return 1;
  float ratio = width / height;
  float newWidth;
  if (desiredWidth / desiredHeight < ratio) newWidth = useMinimumValues ? desiredHeight * ratio : desiredWidth;
  else newWidth = useMinimumValues ? desiredWidth : desiredHeight * ratio;
  return newWidth / width;
}

float UI::resize(platform::DisplayObject& image, float desiredWidth, float desiredHeight, bool useMinimumValues) {
  float factor = getScale(image, desiredWidth, desiredHeight, useMinimumValues);
  float width = image.width(), height = image.height();
  image.setWidth(width * factor);
  image.setHeight(height * factor);
  return factor;
}

}  // namespace tamsel::ui
