#pragma once
// The size of a picture file read from its header, so that a picture too large to decode is
// refused before any pixel memory is taken.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::pixels {

// Largest side accepted from an image file.
inline constexpr int kMaxImageSide = 16384;
// Largest number of pixels accepted from an image file (64 MiB once decoded to RGBA).
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{16} << 20;

// Whether a picture of w x h pixels is within the limits above (and not empty).
inline bool withinImageLimits(std::int64_t w, std::int64_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

struct ImageHeader {
  std::string format;  // "png" or "jpeg"
  int width = 0, height = 0;
};

// The format and size that a PNG or JPEG file declares. No value for a missing file, another
// format, or a header that is damaged or declares an empty picture; `reason` then says why.
std::optional<ImageHeader> readImageHeader(const std::string& path, std::string* reason = nullptr);

// Empty when the file is a PNG or JPEG picture within kMaxImageSide on each side and
// kMaxImagePixels in all; otherwise why it must not be decoded.
std::string imageFileProblem(const std::string& path);

}  // namespace platform::pixels
