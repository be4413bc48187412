#pragma once
// Masks: a grey picture whose brightness becomes opacity (white shows, black hides). Everything
// that lies outside the mask picture is hidden.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/pixels/bitmap.hpp"
#include "platform/pixels/view.hpp"

namespace platform::pixels {

class Mask {
 public:
  Mask() = default;
  // Brightness (luminance) times opacity of each pixel of `image`.
  static Mask fromBitmap(const Bitmap& image);
  static Mask fromView(const ConstView& image);
  // Reads a PNG or JPEG mask file; no value (and `reason`, when given) as loadBitmap().
  static std::optional<Mask> load(const std::string& path, std::string* reason = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  // The mask's level (0 hides, 255 shows) at a pixel; 0 outside the mask.
  uint8_t level(int x, int y) const;
  // The levels of row y, width() of them; nullptr outside the mask.
  const uint8_t* row(int y) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> levels_;
};

// Where a mask lies on the object it hides: its centre moved by (x, y) from the object's
// centre and its pixels scaled by scaleX, scaleY, all in the object's own units.
struct MaskPlacement {
  float x = 0.0f, y = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f;
};

// `target` with its opacity multiplied by the mask laid over it. The object spans objectWidth x
// objectHeight units (0 or less: the target's pixel size, one unit per pixel). The mask is
// sampled bilinearly; a zero or non-finite placement hides everything.
Bitmap applyMask(const Bitmap& target, const Mask& mask, const MaskPlacement& placement = {},
                 float objectWidth = 0.0f, float objectHeight = 0.0f);
// The same in one pass from pixels held elsewhere into `out`, which has the target's size (and
// may be the target itself).
void applyMaskInto(const ConstView& target, const Mask& mask, const MaskPlacement& placement, float objectWidth,
                   float objectHeight, const View& out);

}  // namespace platform::pixels
