#pragma once
// Decodes the common kinds of PNG (eight-bit grey or colour, with or without opacity) and colour
// JPEG files straight into a texture's pixels, with the pixels SDL_image gives them: one pass,
// no intermediate surface. Anything else is left to the general loader.
#include <string>

#include "platform/display/texture.hpp"

namespace platform {

// True when `path` was decoded into `out` (straight-alpha RGBA); false (out left empty) when the
// file is of another kind or cannot be read, for the general loader to try and explain.
bool decodeImageFile(const std::string& path, Texture& out);

}  // namespace platform
