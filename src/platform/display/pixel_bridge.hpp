#pragma once
// Moves pixels between the renderer's textures and the CPU pixel work (effects, masks,
// canvases), and installs the CPU processors behind fill effects and masks.
#include "platform/display/texture.hpp"
#include "platform/pixels/bitmap.hpp"
#include "platform/pixels/view.hpp"

namespace platform {

// The texture's pixels (straight RGBA) as the pixel work reads them, waiting for them first.
pixels::ConstView viewOf(const Texture& t);
pixels::Bitmap toBitmap(const Texture& t);
TexturePtr toTexture(const pixels::Bitmap& b, const std::string& source = "");
// Copies a rectangle of a bitmap into a texture of the same size and marks it changed.
void copyRect(const pixels::Bitmap& from, Texture& to, const pixels::Rect& r);

// Fill effects ("filter.grayscale" or "grayscale", ...) and masks computed by pixels::.
void installPixelProcessors();

}  // namespace platform
