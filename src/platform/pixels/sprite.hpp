#pragma once
// Pictures turned once and drawn many times over: the software renderer's way with particles.
// A particle is placed at a whole-pixel size, with its centre on a pixel corner and its angle
// one of a few steps (the finer, the larger it is), so that many particles and many frames share
// one turned picture. That picture is resampled once, exactly, and kept premultiplied with the
// run of visible and of opaque pixels of each row, so drawing it is a blend of those runs alone.
#include <cstdint>
#include <vector>

#include "platform/pixels/resample.hpp"
#include "platform/pixels/workers.hpp"

namespace platform::pixels {

// Where a quad is drawn as a sprite. Each corner of the placed quad lies within
// kSpriteCornerError pixels of the true one: the centre moves by up to half a pixel along each
// axis, each side by up to half a pixel in length, and the angle by up to half a step, which
// moves the corners by at most one pixel.
struct SpritePlacement {
  int w = 0, h = 0;    // the drawn size in pixels, 1 or more
  int cx = 0, cy = 0;  // the centre, on the corner between pixels
  int steps = 4;       // angle steps in a full turn, a multiple of 4
  int step = 0;        // the angle in steps, clockwise from upright, 0 to steps - 1
  // The corners of the placed quad (top-left, top-right, bottom-right, bottom-left) for its
  // angle turned on by `extraSteps`.
  void corners(double xs[4], double ys[4], int extraSteps = 0) const;
};

inline constexpr double kSpriteCornerError = 0.7072 + 0.3536 + 1.0;
// Sprites are made no larger than this along either side; larger quads are drawn exactly.
inline constexpr int kMaxSpriteSide = 2048;

// Angle steps in a full turn for a sprite of w x h pixels: enough that the corners move by at
// most one pixel between two steps' halfway point and either step.
int spriteSteps(int w, int h);

// The placement of the quad with these corners (pixels; top-left, top-right, bottom-right,
// bottom-left); false for one that is not an unmirrored rectangle (skewed, flipped, flat, not
// finite) or is larger than kMaxSpriteSide. A square of at most `roundUpTo` pixels a side (of a
// picture that looks the same at every angle) is placed upright, its angle not worked out.
bool placeSprite(const double xs[4], const double ys[4], SpritePlacement& out, int roundUpTo = 0);

// One row of a sprite: its visible pixels [from, to) and the longest run of opaque ones.
struct SpriteRow {
  int16_t from = 0, to = 0;
  int16_t coreFrom = 0, coreTo = 0;
};

// What drawing a sprite reads, small enough to be copied where the sprite is queued: drawing it
// then reads its rows and pixels and nothing else (sprites are small and many, each read once a
// frame, and every look at one more place costs a wait for memory).
struct SpriteView {
  const SpriteRow* rows = nullptr;
  const void* pixels = nullptr;  // premultiplied RGBA, or opacity alone for a white sprite
  int ox = 0, oy = 0;            // the top-left pixel, from the centre
  int width = 0, height = 0;
  bool white = false, core = false;

  // The pixels it can touch when its centre is at (cx, cy): the visible ones' bounding box.
  Rect bounds(int cx, int cy) const { return {cx + ox, cy + oy, width, height}; }
  bool empty() const { return width <= 0 || height <= 0; }
  // Draws it with its centre at (cx, cy) into the pixels of dst inside clip, each pixel
  // multiplied by `m`, blended as transformInto blends (Over or Add; others draw nothing), pixel
  // for pixel as transformInto draws the same placement. `hidden`: pixels to leave undrawn.
  // Every kernel draws the same pixels.
  void draw(const View& dst, int cx, int cy, const Rect& clip, Store store, Modulate m = {},
            const Occlusion* hidden = nullptr, ComposeKernel kernel = ComposeKernel::Best) const;
  // Asks for its rows' runs (and pixels) to be brought into the processor's cache ahead of
  // drawing it, those of the frame's rows [y0, y1) when its centre is on row cy.
  void prefetch(int cy, int y0, int y1, bool withPixels = true) const;
  // Sets to `value` the depths (one per dst pixel, `pitch` a row) of the pixels inside clip
  // that its opaque pixels cover when its centre is at (cx, cy).
  void markCore(uint16_t* depth, size_t pitch, int cx, int cy, const Rect& clip, uint16_t value) const;
};

// A picture turned to one angle at one size, premultiplied, with the runs of each row.
class TurnedSprite {
 public:
  TurnedSprite() = default;
  // `src` (w0 x h0 pixels) shown w x h and turned by step / steps of a full turn about its
  // centre, which lands on the origin. A large one is made in parts of rows, on `workers` side
  // by side when given; the sprite is the same either way.
  TurnedSprite(const PaddedPremul& src, int w, int h, int step, int steps, Workers* workers = nullptr);
  // Sprites turned into a box of at least this many pixels are made in parts.
  static constexpr long kMadeInParts = 128 * 128;

  // `other` mirrored left to right about its centre: for a picture that equals its own mirror
  // image, the sprite of the opposite angle, made without resampling.
  static TurnedSprite mirrored(const TurnedSprite& other);

  SpriteView view() const {
    return {rows_.data(), white_ ? static_cast<const void*>(alpha_.data()) : static_cast<const void*>(pixels_.data()),
            ox_, oy_, width_, height_, white_, core_};
  }
  Rect bounds(int cx, int cy) const { return view().bounds(cx, cy); }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // Whether some pixel is wholly opaque (drawn at full opacity it hides what lies beneath).
  bool hasCore() const { return core_; }
  // How many pixels the opaque runs of its rows hold together.
  long corePixels() const { return corePixels_; }
  size_t bytes() const {
    return pixels_.capacity() * 4 + alpha_.capacity() + rows_.capacity() * sizeof(SpriteRow) + sizeof(*this);
  }
  // See SpriteView.
  void draw(const View& dst, int cx, int cy, const Rect& clip, Store store, Modulate m = {},
            const Occlusion* hidden = nullptr, ComposeKernel kernel = ComposeKernel::Best) const {
    view().draw(dst, cx, cy, clip, store, m, hidden, kernel);
  }
  void markCore(uint16_t* depth, size_t pitch, int cx, int cy, const Rect& clip, uint16_t value) const {
    view().markCore(depth, pitch, cx, cy, clip, value);
  }

 private:
  int ox_ = 0, oy_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;  // premultiplied RGBA, width_ a row
  std::vector<uint8_t> alpha_;    // instead, for a white sprite: its opacity
  bool white_ = false;
  std::vector<SpriteRow> rows_;
  bool core_ = false;
  long corePixels_ = 0;
};

}  // namespace platform::pixels
