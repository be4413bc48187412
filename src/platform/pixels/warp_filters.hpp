#pragma once
// Fill effects that move pixels about: each output pixel is read from somewhere else of the
// input. Pure functions; the output has the input's size. Every one of them gives the same
// picture for the same input and settings.
#include "platform/pixels/bitmap.hpp"

namespace platform::pixels {

// Twists the picture around its centre within the circle of half its shorter side: a pixel
// at distance r turns by intensity x 2 pi x (1 - r / radius)^2 radians; outside the circle
// nothing moves. Intensity 0 leaves the picture as it is; negative intensities turn the other way.
Bitmap swirl(const Bitmap& in, float intensity);

// Magnifies the middle of the picture within the circle of half its shorter side: the centre
// is enlarged `intensity` times, easing back to 1 at the circle. 1 leaves the picture as it
// is; values below 1 pinch instead (clamped to 0.7..10).
Bitmap bulge(const Bitmap& in, float intensity);

// Op-art tiling: the picture cut into square tiles of `tileSize` pixels on a grid turned by
// `angle` degrees about the centre; each tile shows the picture around its own centre shrunk
// `scale` times (scale 1 gives back the picture, 0 fills each tile with its centre's colour).
// tileSize is clamped to 1..4096 and scale to 0..100.
Bitmap opTile(const Bitmap& in, float tileSize, float angle, float scale);

// Crystals: `tiles` irregular cells along the shorter side (a jittered grid of seeds, each
// pixel taking the colour at its nearest seed). tiles is clamped to 1..the shorter side.
Bitmap crystallize(const Bitmap& in, int tiles);

// Frosted glass: every pixel taken from a fixed pseudo-random spot up to `scale` pixels away
// (clamped to 0..64).
Bitmap frostedGlass(const Bitmap& in, float scale);

}  // namespace platform::pixels
