/*
 * Loads image files into tightly packed RGBA pictures, saves pictures as PNG, and supplies the
 * pixel and rectangle operations around them. Loading checks the file, decodes it through
 * SDL_image, converts it to one byte order and copies it row by row. Saving lends the pixels to
 * SDL, writes a temporary file and renames it onto the target. Both report failure through their
 * result and, if the caller passed one, a reason string.
 */
#include "platform/pixels/bitmap.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/files.hpp"
#include "platform/pixels/row_copy.hpp"

namespace platform::pixels {

namespace {

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. Infinity is caught by the
// comparisons before the conversion.
uint8_t unitToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

void setReason(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

Rgba rgbaFromUnit(float r, float g, float b, float a) {
  return {unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)};
}

// The result also covers any gap between the two: {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0,
// 30, 15}. Two empty sides give all zeros, whatever their positions.
Rect Rect::united(const Rect& o) const {
  if (o.empty()) return empty() ? Rect{} : *this;
  if (empty()) return o;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Bitmap::Bitmap(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
  // The vector starts zeroed, which already is transparent black, so that fill is skipped.
  if (fill != Rgba{}) this->fill(fill);
}

Rgba Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = row(y) + static_cast<size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = row(y) + static_cast<size_t>(x) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Bitmap::fill(Rgba c) {
  uint32_t word;
  const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  // Copying bytes rather than shifting them together keeps the order r, g, b, a on any machine.
  std::memcpy(&word, bytes, 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &word, 4);
}

std::optional<Bitmap> loadBitmap(const std::string& path, std::string* reason) {
  if (std::string problem = imageFileProblem(path); !problem.empty()) {
    setReason(reason, "cannot load image '" + path + "': " + problem);
    return std::nullopt;
  }
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    setReason(reason, "cannot load image '" + path + "': " + SDL_GetError());
    return std::nullopt;
  }
  // The decoded surface may have a palette or no alpha; this format puts r, g, b, a in memory in
  // that order on either endianness.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    setReason(reason, "cannot convert image '" + path + "' to RGBA: " + SDL_GetError());
    return std::nullopt;
  }
  Bitmap out(rgba->w, rgba->h);
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < out.height(); ++y) {
    // SDL may pad its rows, so the source advances by its own pitch while the picture's rows lie
    // without gaps.
    std::memcpy(out.row(y), src + static_cast<size_t>(y) * rgba->pitch, out.pitch());
  }
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  return out;
}

bool savePng(const Bitmap& bitmap, const std::string& path, std::string* reason) {
  if (bitmap.empty()) {
    setReason(reason, "cannot save an empty picture to '" + path + "'");
    return false;
  }
  // SDL only reads from the buffer here, the cast does not lead to a write.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(bitmap.data()), bitmap.width(), bitmap.height(), 32,
      static_cast<int>(bitmap.pitch()), SDL_PIXELFORMAT_RGBA32));
  if (!surface) {
    setReason(reason, std::string("cannot wrap picture for saving: ") + SDL_GetError());
    return false;
  }
  const std::string partial = platform::temporaryPath(path, "part");
  if (IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
    setReason(reason, "cannot write '" + partial + "': " + SDL_GetError());
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    // The message is built before the clean-up below, which overwrites `ec`.
    setReason(reason, "cannot rename '" + partial + "' to '" + path + "': " + ec.message());
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

// The output begins at the clipped corner, not the requested one: {-2, 0, 5, 1} on a picture 10
// wide copies {0, 0, 3, 1}, and out's first pixel is column 0. Callers need the returned rectangle
// to place the copy.
Rect copyRegion(const Bitmap& src, Rect r, uint8_t* out, size_t outPitch) {
  r = r.intersected(src.bounds());
  if (r.empty()) return {};
  copyRows(out, outPitch, src.row(r.y) + static_cast<size_t>(r.x) * 4, src.pitch(),
           static_cast<size_t>(r.w) * 4, r.h);
  return r;
}

}  // namespace platform::pixels
