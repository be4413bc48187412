#pragma once
// Fill effects by name, computed on the CPU, plus compositing one picture over another.
// Display objects name their effect and settings as JSON; apply() turns that into pixels.
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/pixels/bitmap.hpp"
#include "platform/pixels/blend.hpp"
#include "platform/pixels/blur_filters.hpp"
#include "platform/pixels/colour_filters.hpp"
#include "platform/pixels/warp_filters.hpp"

namespace platform::pixels {

// Applies the named effect with its settings (a JSON object; null or missing keys take the
// defaults) to a copy of `in`. Names and settings (numbers unless said; units in pixels):
//   "grayscale", "invert", "blur": none
//   "sepia": intensity (1)          "emboss": intensity (1)
//   "swirl": intensity (0.5)        "bulge": intensity (1.5)
//   "opTile": tileSize (16), angle (degrees, 0), scale (2)
//   "crystallize": tiles (16)       "frostedGlass": scale (6)
//   "gaussianBlur": size (9), sigma (size / 4); sizeX, sigmaX, sizeY, sigmaY override one axis
//   "linearWipe": direction ([x, y], [1, 0]), smoothness (0), progress (0)
//   "linearGradient": color1, color2 ([r, g, b] or [r, g, b, a], 0 to 1; black, white),
//                     direction ("down", "up", "left", "right"; "down"): the gradient in the
//                     shape of `in` (its opacity kept as coverage)
// No value for an unknown name or a setting of the wrong kind; `error` then says which.
std::optional<Bitmap> apply(const std::string& name, const Json& params, const Bitmap& in,
                            std::string* error = nullptr);

// The names apply() knows, in a fixed order.
const std::vector<std::string>& effectNames();

// `top` drawn over a copy of `base` with its top-left corner at pixel (x, y), its opacity
// multiplied by `alpha` (0 to 1), with the given factors; what falls outside `base` is cut off.
Bitmap composite(const Bitmap& base, const Bitmap& top, int x, int y,
                 const BlendFactors& factors = BlendFactors::normal(), float alpha = 1.0f);

}  // namespace platform::pixels
