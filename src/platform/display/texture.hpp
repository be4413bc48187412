#pragma once
// Pixels kept on the CPU (straight-alpha RGBA, row-major) that the renderer uploads as a texture.
// The version and the changed rectangle tell the renderer what to upload again; the change
// history tells a renderer that keeps a copy of the pixels which parts of it to bring up to date.
// A texture the display loads while pictures decode side by side has its size at once and its
// pixels once ready() has returned: whatever reads or writes rgba of a loaded texture calls it
// first (pixel() and opaque() do).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class DecodeJob;
class Display;

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  PixelRect united(const PixelRect& o) const;
};

struct Texture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 1;  // raised on every change
  PixelRect dirty;            // changed since the last upload; empty means all of it
  bool wholeDirty = true;
  std::string source;         // the file it came from, for dumps and logs
  // Sampled nearest-neighbour when drawn at another size (pictures whose pixels are cells);
  // otherwise linearly.
  bool nearestSampling = false;
  // False for a texture that changes nearly every frame (a canvas): opaque() then answers false
  // at once instead of looking at every pixel after each change.
  bool scanOpacity = true;

  Texture() = default;
  Texture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  // A copy of pixels still being decoded would be empty; textures are shared, not copied.
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  Texture(Texture&&) = default;
  Texture& operator=(Texture&&) = default;
  // Waits until pixels still being decoded are in rgba (decoding them on this thread when no
  // worker has started); returns at once for every other texture. The main thread's call.
  void ready() const {
    if (pending_) settle();
  }
  // Why the picture's pixels could not be decoded after its header was read; it is then
  // transparent. Empty for every other texture.
  const std::string& decodeProblem() const { return decodeProblem_; }
  std::uint8_t* pixel(int x, int y) {
    ready();
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
  const std::uint8_t* pixel(int x, int y) const {
    ready();
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
  // Marks a rectangle as changed (clipped to the texture) and raises the version.
  void touch(const PixelRect& r);
  void touchAll();
  // The rectangles changed from version `since` to the current one, appended to `out` (none when
  // nothing changed). False when that is not known: `since` is older than the last kHistory
  // changes, a change since then took the whole texture, or `since` is not one of its versions.
  bool changesSince(std::uint64_t since, std::vector<PixelRect>& out) const;
  static constexpr std::size_t kHistory = 32;
  // Whether every pixel has opacity 255 (a JPEG, an opaque PNG): such a texture is drawn
  // without blending. Looked at once per version.
  bool opaque() const;
  // A number no other texture of this process has: a renderer tells by it whether a drawing
  // shows the texture an earlier one showed, without holding on to that texture (a texture made
  // later may lie where a released one lay).
  std::uint64_t id() const { return id_.value; }

 private:
  struct Id {
    std::uint64_t value;
    Id();
    Id(Id&&) noexcept : Id() {}
    Id& operator=(Id&&) noexcept {
      value = Id().value;
      return *this;
    }
  };
  Id id_;
  friend class Display;
  void settle() const;
  mutable std::shared_ptr<DecodeJob> pending_;
  mutable std::string decodeProblem_;
  mutable std::uint64_t opaqueVersion_ = 0;
  mutable bool opaque_ = false;
  // The rectangle each of the last changes touched, by the version it made: change v sits at
  // v % kHistory. Versions up to wholeAt_ are not covered (the whole texture changed then).
  std::array<PixelRect, kHistory> changes_{};
  std::uint64_t wholeAt_ = 1;
  std::uint64_t recorded_ = 1;  // the version the history was last brought to
};

using TexturePtr = std::shared_ptr<Texture>;

// Loads a PNG/JPG file into a texture; nullptr when it cannot be read, is not a PNG or JPEG
// picture, or is larger than the limits of pixels/image_header.hpp (checked before decoding),
// with `reason` (when given) saying why.
TexturePtr loadTextureFile(const std::string& path, std::string* reason = nullptr);
// Writes a texture as PNG; false on failure.
bool saveTexturePng(const Texture& t, const std::string& path);

}  // namespace platform
