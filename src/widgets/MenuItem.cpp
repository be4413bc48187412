/*
 * Makes picture tiles and tells a tap on them from the start of a scroll. create loads and places
 * the picture, then attaches a touch listener that either runs the callback at the end of the
 * touch or, once the finger has gone too far, passes the touch to the view in parent_. All tiles
 * share parent_, which is held weakly.
 */
#include "widgets/MenuItem.hpp"

#include <cmath>

#include "tamsel/logger.hpp"

namespace widgets {

namespace {

constexpr float kSideways = 5;
constexpr float kUpDown = 50;

}  // namespace

MenuItem::MenuItem(platform::Run& run) : run_(run) {}

std::shared_ptr<platform::Image> MenuItem::create(const std::shared_ptr<platform::widgets::ScrollView>& parent,
                                                  const TileDesc& desc, TileCallback callback) {
  parent_ = parent;
  auto tile = run_.runtime().display().newImageRect(nullptr, desc.image, desc.width, desc.height);
  if (!tile) {
    run_.use<tamsel::Logger>().error("MENU ITEM", "cannot load the image " + desc.image);
    return nullptr;
  }
  tile->fields["id"] = desc.id;
  tile->name = "pack_" + std::to_string(desc.id);
  if (desc.refPoint == "BL" || desc.refPoint == "TL") {
    // Only the two named corners move the anchor; 0 is the left or top edge and 1 the bottom.
    tile->anchorX = 0;
    tile->anchorY = desc.refPoint == "BL" ? 1.0f : 0.0f;
  }
  tile->x = desc.x;
  tile->y = desc.y;
  std::weak_ptr<platform::Image> weak = tile;
  // Every tile hands over to the view of the tile made last, as the picker has one view.
  tile->addEventListener(platform::EventType::Touch, [this, weak, callback = std::move(callback)](platform::Event& e) {
    auto self = weak.lock();
    if (!self) return true;
    if (e.phase == platform::TouchPhase::Moved) {
      // One limit is enough: 6 sideways hands over at once, while 3 sideways and 40 down can still
      // end as a tap.
      if (std::fabs(e.x - e.xStart) > kSideways || std::fabs(e.y - e.yStart) > kUpDown) {
        auto& input = run_.runtime().input();
        // The tile gives up the focus of this touch before the view is handed it.
        input.setFocus(nullptr, e.id);
        self->fields["isFocus"] = false;
        if (auto view = parent_.lock()) input.handOver(e, view);
      }
    } else if (e.phase == platform::TouchPhase::Ended) {
      if (callback) callback(self);
    }
    return true;
  });
  parent->insert(tile);
  return tile;
}

}  // namespace widgets
