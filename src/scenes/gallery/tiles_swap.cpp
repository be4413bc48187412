// Gallery host "tiles_swap": the tile puzzle in the swap variant.
#include "engines/tile_puzzle/Board.hpp"
#include "scenes/gallery/tiles_host.hpp"

namespace scenes::gallery {

namespace {

class TilesSwapHost : public TilesHost {
 public:
  explicit TilesSwapHost(platform::Run& run) : TilesHost(run, engines::tile_puzzle::Board::SWAP_GAME) {}
};

}  // namespace

GALLERY_DEFINE_HOST(tiles_swap, TilesSwapHost)

}  // namespace scenes::gallery
