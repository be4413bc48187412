#pragma once
// tamsel.components.LevelsPage: a page of level thumbnails, each (unless its record's
// `background` is false) on a rectangle of a random colour drawn once per page. A tap on a
// thumbnail hands the level's record to the callbacks' onLevelSelected, except while the page
// slides out or lies outside the box; touches pass on to the menu's swipe area.
#include "tamsel/components/Page.hpp"

namespace tamsel::components {

class LevelsPage : public Page {
 public:
  // Cells at most as wide as tall (ratio 1), of the size the menu shares when given.
  LevelsPage(platform::Run& run, PageSetup setup, int pageNum, PageSettings settings, platform::GroupPtr group,
             MenuCallbacksPtr callbacks, std::optional<float> cellWidth, std::optional<float> cellHeight);
  void show() override;
};

}  // namespace tamsel::components
