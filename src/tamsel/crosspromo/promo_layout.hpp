#pragma once
// The geometry of the promotion bar and the promotion panel, in content units, apart from the
// display objects so that it can be checked on its own.
#include <cstddef>
#include <vector>

namespace tamsel::crosspromo {

struct BarLayout {
  float barWidth = 0, barHeight = 0;  // the dark band: w by h / 8
  float iconSize = 0;                 // 0.9 x the band's height
  std::vector<float> iconX;           // icon centres from the scroll view's left edge
  float margin = 0;                   // space after the last icon
  float rowWidth = 0;                 // the icon row's width: first icon's left edge to last icon's right edge
  float groupX = 0, groupY = 0;       // where the bar's group stands at the end
};

// The bar for `count` icons on a visible screen of w by h; safeLeftSide > 0 moves the first
// icon's centre (and the margin) to that inset.
BarLayout barLayout(float w, float h, float centerX, float safeLeftSide, std::size_t count);

// The caption tab's centre x in the bar's group: its left edge 4 units left of the content
// area's left edge once the group stands at centerX.
float tabCenterX(float centerX, float tabWidth);

struct PanelLayout {
  float bgWidth = 0, bgHeight = 0;  // the rounded background, centred on the group's origin
  float labelBottomY = 0;           // the label's bottom edge (anchored there), 10 above the background's bottom
  float iconTopY = 0;               // the icon's top edge (anchored there), 10 below the background's top
  float scale = 0.9f;
  float groupX = 0, groupY = 0;     // right edge 10 left of rightSide, bottom 5 above bottomSide, scaled
};

PanelLayout panelLayout(float labelWidth, float labelHeight, float iconSize, float rightSide, float bottomSide);

}  // namespace tamsel::crosspromo
