#pragma once
// widgets.MenuItem: one tile of the pack picker, a picture that answers taps. A finger that
// moves more than 5 units sideways or 50 units up or down hands its touch to the picker's
// scroll view (the parent of the tile made last), which then scrolls with it.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/image.hpp"
#include "platform/run.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace widgets {

// Where a tile goes: "BL" puts its bottom-left corner at (x, y), "TL" its top-left corner,
// anything else its centre.
struct TileDesc {
  std::string image;  // picture path in the resource folder
  float width = 0, height = 0;
  int id = 0;
  float x = 0, y = 0;
  std::string refPoint;
};

using TileCallback = std::function<void(const std::shared_ptr<platform::Image>& tile)>;

class MenuItem {
 public:
  explicit MenuItem(platform::Run& run);

  // A tile inside parent, its field `id` set, or nullptr (logged) when the picture cannot be
  // loaded. callback runs with the tile when a touch ends over it without having moved away.
  std::shared_ptr<platform::Image> create(const std::shared_ptr<platform::widgets::ScrollView>& parent,
                                          const TileDesc& desc, TileCallback callback);

 private:
  platform::Run& run_;
  std::weak_ptr<platform::widgets::ScrollView> parent_;
};

}  // namespace widgets
