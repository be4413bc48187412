#pragma once
// What the tile puzzle's variants share: the tween owner of the mode, the lifted piece's
// shadow, and the test that a board is still on screen.
#include <memory>

#include "engines/tile_puzzle/Piece.hpp"
#include "platform/run.hpp"
#include "platform/tweens.hpp"

namespace engines::tile_puzzle {

inline constexpr const char* kTweenTag = "engines.tile_puzzle";
inline constexpr const char* kShadowImage = "assets/images/level_shadow.png";
inline constexpr const char* kGrayscaleEffect = "filter.grayscale";
inline constexpr double kCompletionMs = 300;

// The drop shadow inside the piece, behind its picture: the 256 x 256 shadow image stretched to
// the picture, anchored at its bottom edge, 0.08 of its height below the picture's.
void addShadow(platform::Run& run, TilePiece& piece);
void removeShadow(TilePiece& piece);
// The completion of the drag and rotate variants: the picture, in colour, grows in 300 ms to
// 0.95 h on both sides at the screen's centre.
void growToCentre(platform::Run& run, platform::TaggedTweens& tweens, const std::shared_ptr<platform::Image>& picture);
// Whether the object hangs in the stage and it and every group above it are visible: a board
// of a host that has left (hidden or removed) is not.
bool onScreen(platform::Run& run, const platform::DisplayObject* object);

}  // namespace engines::tile_puzzle
