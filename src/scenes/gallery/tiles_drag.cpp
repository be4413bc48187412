// Gallery host "tiles_drag": the tile puzzle in the drag variant.
#include "engines/tile_puzzle/Board.hpp"
#include "scenes/gallery/tiles_host.hpp"

namespace scenes::gallery {

namespace {

class TilesDragHost : public TilesHost {
 public:
  explicit TilesDragHost(platform::Run& run) : TilesHost(run, engines::tile_puzzle::Board::PUZZLE_GAME) {}
};

}  // namespace

GALLERY_DEFINE_HOST(tiles_drag, TilesDragHost)

}  // namespace scenes::gallery
