// Gallery host "gestures": three tiles sharing one pan and zoom object. A tap on a tile, or a
// hold and then a slide across the tiles, reports each tile's taps; one finger moves the
// board, two fingers zoom it.
#include <cmath>
#include <sstream>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/gestures.hpp"

namespace scenes::gallery {

namespace {

constexpr float kTile = 80, kGap = 12;
constexpr const char* kColours[] = {"#5DA271", "#4A7FC1", "#C8553D"};

class GesturesHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    auto board = platform::newGroup(&view);
    board->name = "gesture_board";
    board->x = (area.xMin + area.xMax) / 2;
    board->y = (area.yMin + area.yMax) / 2;
    auto& gestures = run_.use<tamsel::gestures::Gestures>();
    for (int i = 0; i < 3; ++i) {
      auto tile = platform::newRoundedRect(board.get(), (i - 1) * (kTile + kGap), 0, kTile, kTile, 10);
      tile->name = "tile_" + std::to_string(i + 1);
      tile->fill = platform::paintFromHex(kColours[i]);
      platform::newText(board.get(), std::to_string(i + 1), tile->x, 0, fonts.defaultFont, 28);
      tamsel::gestures::Settings s;
      s.object = tile;
      s.panObject = board;
      s.zoomObject = board;
      s.slide = true;
      s.onTap = [this, i](platform::DisplayObject&, float x, float y) {
        std::ostringstream line;
        line << "tap tile " << i + 1 << " at " << std::lround(x) << ", " << std::lround(y);
        note(line.str());
      };
      gestures.newTouch(s);
    }
  }
};

}  // namespace

GALLERY_DEFINE_HOST(gestures, GesturesHost)

}  // namespace scenes::gallery
