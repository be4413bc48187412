/*
 * Computes positions by plain arithmetic from the sizes passed in, relative to a group's origin,
 * and gives the group's own position separately.
 */
#include "tamsel/crosspromo/promo_layout.hpp"

#include <algorithm>

namespace tamsel::crosspromo {

namespace {

constexpr float kIconGap = 10, kFirstIconPad = 5, kEndMargin = 10;
constexpr float kPanelPad = 10, kPanelGap = 5, kPanelEdge = 10, kPanelBottom = 5;

}  // namespace

BarLayout barLayout(float w, float h, float centerX, float safeLeftSide, std::size_t count) {
  BarLayout out;
  out.barWidth = w;
  out.barHeight = h / 8;
  out.iconSize = 0.9f * out.barHeight;
  const float s = out.iconSize;
  float first = s / 2 + kFirstIconPad;
  out.margin = kEndMargin;
  // A left inset replaces both the first centre and the end margin.
  if (safeLeftSide > 0) first = out.margin = safeLeftSide;
  // For h = 320 the icon size is 36, so centres fall at 23, 69 and 115.
  for (std::size_t i = 0; i < count; ++i) out.iconX.push_back(first + static_cast<float>(i) * (s + kIconGap));
  // The count test keeps front() and back() off an empty vector. Three such icons give 115 - 23 +
  // 36 = 128.
  out.rowWidth = count ? out.iconX.back() - out.iconX.front() + s : 0;
  out.groupX = centerX;
  out.groupY = h - out.barHeight / 2;
  return out;
}

float tabCenterX(float centerX, float tabWidth) { return -centerX + tabWidth / 2 - 4; }

PanelLayout panelLayout(float labelWidth, float labelHeight, float iconSize, float rightSide, float bottomSide) {
  PanelLayout out;
  out.bgWidth = std::max(labelWidth, iconSize) + kPanelPad;
  out.bgHeight = labelHeight + kPanelGap + iconSize + 2 * kPanelPad;
  out.labelBottomY = out.bgHeight / 2 - kPanelPad;
  out.iconTopY = -out.bgHeight / 2 + kPanelPad;
  // A background 100 wide at scale 0.9 puts the centre 10 + 45 = 55 left of rightSide.
  out.groupX = rightSide - kPanelEdge - out.scale * out.bgWidth / 2;
  out.groupY = bottomSide - kPanelBottom - out.scale * out.bgHeight / 2;
  return out;
}

}  // namespace tamsel::crosspromo
