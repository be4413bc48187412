#pragma once
// widgets.PageView: a full-screen picker of content packs, a strip scrolling sideways with the
// packs' icons in two rows (packs 1, 3, 5 ... on top, 2, 4, 6 ... below, centred under the top
// row); a tap on an icon chooses the pack. The packs come from the global `packs` (a list of
// records with a `folder`), the icon from the global `iconImage` ({name, width, height}): tile
// i shows "Resource/<folder>/<name>". With an odd number of packs the last one ends the top row.
#include <memory>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/run.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "widgets/MenuItem.hpp"

namespace widgets {

class PageView {
 public:
  static constexpr float kGap = 20;
  static constexpr float kLeftPadding = 50;
  static constexpr float kRightPadding = 2 * kLeftPadding;

  explicit PageView(platform::Run& run);

  // Builds the picker into parentGroup; callback runs with the tile chosen (its field `id` is
  // the pack's number from 1). Globals missing or malformed: logged, and the strip is empty.
  void create(platform::Group& parentGroup, TileCallback callback);
  // Removes every tile and the scroll view.
  void remove();
  platform::Point getContentPosition() const;
  // Scrolls the strip there at once.
  void setContentPosition(float x, float y);

  std::shared_ptr<platform::widgets::ScrollView> scrollView() const { return scroll_; }
  const std::vector<std::shared_ptr<platform::Image>>& tiles() const { return tiles_; }

 private:
  platform::Run& run_;
  std::shared_ptr<platform::widgets::ScrollView> scroll_;
  std::vector<std::shared_ptr<platform::Image>> tiles_;
};

}  // namespace widgets
