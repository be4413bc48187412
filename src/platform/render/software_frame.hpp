#pragma once
// Textures drawn into a software renderer's pixels on the CPU, near the memory-bandwidth floor:
// a picture drawn at its own size is composed straight from the texture (copied without
// blending when it is opaque); one drawn scaled or turned the same way in two frames running
// is resampled once into a cached picture of exactly the size it is drawn at, and composed from
// there for as long as it stays put. A picture seen for the first time, or moving through sizes
// or angles (a tween), is resampled straight into the frame, so no cache is built only to be
// thrown away.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/pixels/resample.hpp"

namespace platform {

// Whether a quad's edges run along the pixel grid, unflipped: it is drawn as a (scaled) copy.
bool quadIsAxisAligned(const Point corners[4]);

class SoftwareFrame {
 public:
  // Starts a frame drawn into `target`, which is to be filled with `background` first. The fill
  // waits for the first drawing: when that is an opaque picture over the whole frame, it is
  // never needed.
  void begin(const pixels::View& target, pixels::Rgba background);
  // Fills the frame now if it still waits for its background (before drawing of others).
  void settle();
  // Ends it: cached pictures not drawn in this frame are let go.
  void end();

  // One textured quad, corners in frame pixels, clipped to `clip`.
  void drawTexture(const TexturePtr& tex, const PixelRect& src, const Point corners[4], Color tint, BlendMode mode,
                   const pixels::Rect& clip);
  // Many quads of one texture (particles), corners in frame pixels, each resampled straight into
  // the frame.
  void drawQuads(const TexturePtr& tex, const PixelRect& src, const std::vector<TextureQuad>& quads, BlendMode mode,
                 const pixels::Rect& clip);

  // Pictures held for scaled or turned draws, and premultiplied copies held for direct ones.
  size_t cachedPictures() const { return slots_.size(); }
  size_t preparedTextures() const { return prepared_.size(); }

 private:
  // The place a picture is drawn at, relative to whole pixels: for a scaled picture its size,
  // for a turned one its corners measured from the top-left pixel of its bounding box.
  struct Shape {
    bool turned = false;
    int x = 0, y = 0, w = 0, h = 0;
    float corners[8] = {};
    bool operator==(const Shape&) const = default;
  };
  struct SlotKey {
    const Texture* tex;
    int sx, sy, sw, sh;
    int occurrence;  // the n-th scaled or turned draw of this texture in the frame
    bool operator==(const SlotKey&) const = default;
  };
  struct SlotHash {
    size_t operator()(const SlotKey& k) const;
  };
  struct Slot {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    Shape shape;
    pixels::Bitmap pixels;
    bool built = false;
    std::uint64_t frame = 0;
  };
  struct PreparedKey {
    const Texture* tex;
    int sx, sy, sw, sh;
    bool clamp;
    bool operator==(const PreparedKey&) const = default;
  };
  struct PreparedHash {
    size_t operator()(const PreparedKey& k) const;
  };
  struct Prepared {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    pixels::PaddedPremul pixels;
    std::uint64_t frame = 0;
  };

  const pixels::PaddedPremul& prepared(const TexturePtr& tex, const PixelRect& src, pixels::Edge edge);
  void drawResampled(const TexturePtr& tex, const PixelRect& src, const pixels::PixelMap& map, const Shape& shape,
                     pixels::Blend blend, pixels::Modulate m, bool opaque, const pixels::Rect& clip);

  // Whether an opaque copy of w x h at (x, y) inside `clip` replaces every pixel of the frame.
  bool coversFrame(int x, int y, int w, int h, const pixels::Rect& clip) const;

  pixels::View target_;
  bool pendingFill_ = false;
  pixels::Rgba background_;
  std::uint64_t frame_ = 0;
  std::unordered_map<SlotKey, Slot, SlotHash> slots_;
  std::unordered_map<PreparedKey, Prepared, PreparedHash> prepared_;
  std::unordered_map<const Texture*, int> occurrences_;
};

}  // namespace platform
