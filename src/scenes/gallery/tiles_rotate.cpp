// Gallery host "tiles_rotate": the tile puzzle in the rotate variant.
#include "engines/tile_puzzle/Board.hpp"
#include "scenes/gallery/tiles_host.hpp"

namespace scenes::gallery {

namespace {

class TilesRotateHost : public TilesHost {
 public:
  explicit TilesRotateHost(platform::Run& run) : TilesHost(run, engines::tile_puzzle::Board::ROTATE_GAME) {}
};

}  // namespace

GALLERY_DEFINE_HOST(tiles_rotate, TilesRotateHost)

}  // namespace scenes::gallery
