/*
 * Builds a layered puzzle piece around a given sprite, inserting picture, border and highlight in
 * that order because later children of a group are drawn above earlier ones.
 */
#include "engines/piece_puzzle_engine/Piece.hpp"

#include "tamsel/logger.hpp"

namespace engines::piece_puzzle_engine {

std::shared_ptr<MaskedPiece> Piece::newPiece(int frame, const std::shared_ptr<platform::Image>& sprite, int col,
                                             int row) {
  auto piece = std::make_shared<MaskedPiece>();
  piece->frame = frame;
  piece->col = col;
  piece->row = row;
  piece->name = "masked_piece_" + std::to_string(frame);
  // Without a sprite the piece keeps its numbers and name but has no layers, so sprite, border and
  // hili stay null.
  if (!sprite) return piece;
  auto& display = run_.runtime().display();
  auto& logger = run_.use<tamsel::Logger>();
  const float w = sprite->width(), h = sprite->height();
  sprite->x = sprite->y = 0;
  piece->insert(sprite);
  piece->sprite = sprite;
  if (auto mask = display.loadMaskTexture(kMask, platform::Folder::Resource)) {
    sprite->mask = std::make_shared<platform::Mask>(platform::Mask{mask, kMask});
    // Stretches the mask over the sprite: a 120-wide sprite with a 60-wide mask gets scale 2. A
    // mask without width gets 1, which avoids dividing by zero.
    sprite->maskScaleX = mask->width > 0 ? w / static_cast<float>(mask->width) : 1;
    sprite->maskScaleY = mask->height > 0 ? h / static_cast<float>(mask->height) : 1;
  } else {
    logger.warning("PIECE", "cannot load", kMask);
  }
  piece->border = display.newImageRect(piece.get(), kBorder, w, h);
  if (!piece->border) logger.warning("PIECE", "cannot load", kBorder);
  piece->hili = display.newImageRect(piece.get(), kHili, w, h);
  if (piece->hili) {
    piece->hili->blendMode = platform::BlendMode::Add;
    piece->setHili(false);
  } else {
    logger.warning("PIECE", "cannot load", kHili);
  }
  return piece;
}

}  // namespace engines::piece_puzzle_engine
