#pragma once
// Pictures drawn at another size or turned: the software renderer's way to show a scaled or
// rotated image without per-pixel triangle filling. Sampling is bilinear on premultiplied
// colour, so transparent texels never bleed their colour into the edge.
#include "platform/pixels/compose.hpp"
#include "platform/pixels/view.hpp"

#include <vector>

namespace platform::pixels {

// Scales the part `from` of `src` to fill all of `dst` (straight alpha in and out), sampling at
// pixel centres with the edges clamped, as a stretched copy on a GPU does. Shrinking to less
// than half first averages blocks of 2 x 2 pixels, so no pixel of the picture is skipped.
void scaleInto(const ConstView& src, const Rect& from, const View& dst);
// The same with nearest-neighbour sampling: each destination pixel takes the source pixel under
// its centre, so cells stay sharp squares.
void scaleNearestInto(const ConstView& src, const Rect& from, const View& dst);

// Pixel coordinates in, pixel coordinates out: x' = a x + c y + tx, y' = b x + d y + ty.
struct PixelMap {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // False for a map that squashes the plane flat or holds a non-finite value.
  bool invertible() const;
  PixelMap inverse() const;
};

// What lies beyond a picture's edge for a sample that reaches over it.
enum class Edge {
  Fade,   // transparency: the edge fades out over a pixel (an antialiased edge of a turned picture)
  Clamp,  // the edge pixels again: a scaled copy keeps its edge pixels whole
};

// A picture prepared for repeated transformed drawing: premultiplied, with a border of one pixel
// all round (see Edge), so that the inner loop needs no bounds checks.
class PaddedPremul {
 public:
  PaddedPremul() = default;
  // The part `from` of `src` (straight alpha).
  PaddedPremul(const ConstView& src, const Rect& from, Edge edge = Edge::Fade);
  // Prepares again the pixels of `changed` (in src's coordinates, clipped to `from`) after they
  // changed in `src`; `from` and `edge` are those it was made with (another size does nothing).
  void update(const ConstView& src, const Rect& from, const Rect& changed, Edge edge = Edge::Fade);
  int width() const { return width_; }   // of the picture itself, without the border
  int height() const { return height_; }
  const Bitmap& padded() const { return padded_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // The padded picture in blocks of kBlock x kBlock texels: how many blocks hold a texel with
  // some opacity (low 16 bits) and how many hold one not wholly opaque (high 16 bits) in each
  // rectangle of blocks from its top-left corner: entry (x, y), `blocksAcross() + 1` a row,
  // counts those left of block column x and above block row y. A table of blocks stays in the
  // nearest cache while a large frame streams past, where one of texels would not. Made when
  // first asked for after a change; nullptr for a picture larger than kMaxCountedTexels.
  const uint32_t* blockCounts() const;
  static constexpr int kBlockShift = 2, kBlock = 1 << kBlockShift;
  int blocksAcross() const { return (width_ + 2 + kBlock - 1) >> kBlockShift; }
  int blocksDown() const { return (height_ + 2 + kBlock - 1) >> kBlockShift; }
  static constexpr long kMaxCountedTexels = 512 * 512;

 private:
  int width_ = 0, height_ = 0;
  Bitmap padded_;
  mutable std::vector<uint32_t> counts_;
  mutable bool counted_ = false;
};

// How transformInto leaves its samples in `dst`.
enum class Store {
  Straight,  // replaces dst with the straight-alpha sample (building a cached picture)
  Over,      // blends as Blend::Over
  Add,       // blends as Blend::Add
  Multiply,  // blends as Blend::Multiply
  // Over a dst that is wholly transparent where the picture lies (a sprite being made): each
  // sample is written premultiplied, as Over leaves it there, without reading dst.
  OverClear,
};

// How transformInto works through the pixels: the widest vectors this processor offers
// (AVX-512, else AVX2, else SSE2 on x86), or a named narrower way. Results are the same; tests
// compare them.
enum class TransformKernel { Best, Avx512, Avx2, Sse2, Scalar };
// Whether this processor can run `kernel`; one it cannot run falls back to the scalar one.
bool transformKernelAvailable(TransformKernel kernel);

// Pixels of dst that a later opaque drawing covers: `depth` holds one number per dst pixel
// (`pitch` numbers a row), and a pixel whose number is above `self` may be left undrawn.
struct Occlusion {
  const uint16_t* depth = nullptr;
  size_t pitch = 0;
  uint16_t self = 0;
};

// Draws the picture mapped by `toDst` (picture pixel coordinates, (0, 0) its top-left corner,
// to dst pixel coordinates) into the pixels of dst inside `clip`, each sample multiplied by `m`.
// Pixels the picture does not reach are left alone (Straight: set to transparent, within the
// picture's bounding box). A map that cannot be inverted draws nothing. `hidden`: pixels that
// need not be drawn, since what lands on them later hides them wholly (not for Straight).
void transformInto(const View& dst, const PaddedPremul& src, const PixelMap& toDst, const Rect& clip, Store store,
                   Modulate m = {}, TransformKernel kernel = TransformKernel::Best,
                   const Occlusion* hidden = nullptr);

// The dst pixels that a picture of w x h mapped by `toDst` can touch: its bounding box,
// rounded outwards. Empty for a map that cannot be inverted.
Rect mappedBounds(int w, int h, const PixelMap& toDst);

}  // namespace platform::pixels
