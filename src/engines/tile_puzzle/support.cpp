/*
 * Gives the variants their shared effects and visibility test. The shadow is a child of the piece,
 * so it follows the piece's moves and scale, and the piece's shadow pointer tells addShadow and
 * removeShadow whether one exists.
 */
#include "engines/tile_puzzle/support.hpp"

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::tile_puzzle {

void addShadow(platform::Run& run, TilePiece& piece) {
  auto picture = piece.sprite();
  // A second lift while a shadow exists adds no other one.
  if (!picture || piece.shadow) return;
  constexpr float kSide = 256;
  auto shadow = run.runtime().display().newImageRect(nullptr, kShadowImage, kSide, kSide);
  if (!shadow) {
    run.use<tamsel::Logger>().warning("TILE", "cannot load", kShadowImage);
    return;
  }
  shadow->name = "tile_shadow";
  shadow->anchorY = 1;
  shadow->xScale = picture->width() / kSide;
  shadow->yScale = picture->height() / kSide;
  shadow->x = picture->x;
  // For a picture 100 high at y = 0, the shadow's bottom edge lies at 50 + 8 = 58.
  shadow->y = picture->y + picture->height() / 2 + 0.08f * picture->height();
  piece.insertAt(0, shadow);
  piece.shadow = shadow;
}

void removeShadow(TilePiece& piece) {
  if (piece.shadow) piece.shadow->removeSelf();
  piece.shadow.reset();
}

void growToCentre(platform::Run& run, platform::TaggedTweens& tweens, const std::shared_ptr<platform::Image>& picture) {
  if (!picture) return;
  auto& g = run.use<tamsel::Globals>();
  picture->fillEffect.reset();
  platform::TweenParams grow;
  grow.time = kCompletionMs;
  // Each axis is scaled separately: at a screen height of 600, a 400 x 300 picture gets 1.425 and
  // 1.9, so both sides become 570. A picture without size is only moved, as the division needs a
  // nonzero side.
  if (picture->width() > 0 && picture->height() > 0) {
    grow.set(platform::Prop::XScale, 0.95f * g.h / picture->width());
    grow.set(platform::Prop::YScale, 0.95f * g.h / picture->height());
  }
  grow.set(platform::Prop::X, g.centerX).set(platform::Prop::Y, g.centerY);
  tweens.to(picture, std::move(grow));
}

bool onScreen(platform::Run& run, const platform::DisplayObject* object) {
  if (!object) return false;
  const platform::DisplayObject* top = object;
  for (const platform::DisplayObject* o = object; o; o = o->parent()) {
    if (o->isRemoved() || !o->isVisible) return false;
    top = o;
  }
  // A detached group also ends the walk at a null parent, so the last object reached must be the
  // stage itself.
  return top == &run.runtime().display().stage();
}

}  // namespace engines::tile_puzzle
