#pragma once
// PNG and JPEG files decoded straight into a texture's straight-alpha RGBA rows, with no surface
// in between to allocate, convert and copy: a start decodes several large pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class DecodeResult {
  Done,        // `rgba` holds width x height pixels
  Failed,      // the file is damaged, unreadable or beyond the limits; `reason` says why
  NotHandled,  // a kind of picture these decoders leave to SDL_image (CMYK JPEG, ...)
};

// Decodes the PNG or JPEG file at `path` (sniffed from its first bytes). Sides and pixel count
// are held to the limits of pixels/image_header.hpp. On anything but Done, `rgba` is empty.
DecodeResult decodeImageFile(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                             std::string* reason = nullptr);

}  // namespace platform
