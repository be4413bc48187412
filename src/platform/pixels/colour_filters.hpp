#pragma once
// Fill effects that change each pixel's colour or opacity in place: pure functions from one
// straight-alpha picture to a new one of the same size. Opacity is kept unless said otherwise.
#include <optional>
#include <string>

#include "platform/pixels/bitmap.hpp"
#include "platform/pixels/view.hpp"

namespace platform::pixels {

// Grey by luminance (0.30 red, 0.59 green, 0.11 blue): equal red, green and blue.
Bitmap grayscale(const Bitmap& in);
// The same from pixels held elsewhere into `out`, which has the size of `in`.
void grayscaleInto(const ConstView& in, const View& out);

// 255 minus each colour component.
Bitmap invert(const Bitmap& in);

// The classic sepia tone mixed with the original by `intensity` (0 keeps it, 1 full sepia;
// clamped to 0..1).
Bitmap sepia(const Bitmap& in, float intensity = 1.0f);

// Grey relief: mid grey plus `intensity` times the luminance step from the lower-right to the
// upper-left neighbour; intensity 0 gives a flat mid-grey silhouette.
Bitmap emboss(const Bitmap& in, float intensity = 1.0f);

// Multiplies every pixel by the colour (components 0 to 1, clamped), opacity by `a`.
Bitmap tint(const Bitmap& in, float r, float g, float b, float a = 1.0f);

// Fades the picture out along a direction: with progress 0 nothing shows, with 1 everything;
// in between the visible part runs from the side the direction starts at up to the front,
// whose soft edge is `smoothness` (0 to 1, share of the picture) wide. A zero direction counts
// as (1, 0).
Bitmap linearWipe(const Bitmap& in, float directionX, float directionY, float smoothness,
                  float progress);

enum class GradientDirection { Down, Up, Left, Right };

// Parses "down", "up", "left", "right"; no value for anything else.
std::optional<GradientDirection> gradientDirectionFromName(const std::string& name);

// A width x height gradient from `from` to `to`: "down" has `from` on the top row and `to` on
// the bottom row, "up" the reverse, "right" runs from the left column, "left" from the right.
// Colours are mixed premultiplied, so a fade to transparent keeps its colour.
Bitmap linearGradient(int width, int height, Rgba from, Rgba to, GradientDirection direction);

// The gradient in the shape of `shape`: the gradient's colour, its opacity multiplied by the
// shape's.
Bitmap gradientFill(const Bitmap& shape, Rgba from, Rgba to, GradientDirection direction);

}  // namespace platform::pixels
