/*
 * Builds a piece as a group with the picture at its origin and the hidden number inserted after
 * it. The group owns both children, while the piece reaches its picture through a weak pointer
 * that sprite() locks, so callers have to test the result. Scaling acts on the group and therefore
 * on both children.
 */
#include "engines/tile_puzzle/Piece.hpp"

#include "tamsel/fonts/fonts.hpp"

namespace engines::tile_puzzle {

float TilePiece::setScaleBasedOnHeight(float desiredHeight) {
  auto picture = sprite();
  float natural = picture ? picture->height() : 0;
  // A picture 200 high with 90 wanted gives 0.45; a missing picture or zero height gives 1,
  // avoiding a division by zero.
  float scale = natural > 0 ? desiredHeight / natural : 1;
  xScale = yScale = scale;
  return scale;
}

std::shared_ptr<platform::Text> Piece::newNumber(platform::Group* parent, int frame, float boxWidth, float boxHeight) {
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  const std::string font = fonts.resolve(kFont);
  // Measuring "99" instead of the actual number gives 3 and 27 the same size in equal boxes.
  int size = fonts.getOptimalSize(font, "99", 0.7f * boxWidth, 0.7f * boxHeight);
  auto text = platform::newText(parent, std::to_string(frame), 0, 0, font, static_cast<float>(size), 0, "center");
  text->setFillColor(0, 0, 0);
  text->alpha = 0;
  return text;
}

PiecePtr Piece::newPiece(int frame, const std::shared_ptr<platform::SheetImage>& sprite, int row, int col,
                         float desiredWidth, float desiredHeight) {
  auto piece = std::make_shared<TilePiece>();
  piece->name = "tile_piece_" + std::to_string(frame);
  piece->frame = frame;
  piece->row = row;
  piece->col = col;
  if (sprite) {
    sprite->x = sprite->y = 0;
    sprite->strokeColor = platform::Color{1, 1, 1, 1};
    sprite->strokeWidth = 1;
    piece->insert(sprite);
    piece->sprite_ = sprite;
  }
  piece->label = newNumber(piece.get(), frame, desiredWidth, desiredHeight);
  return piece;
}

}  // namespace engines::tile_puzzle
