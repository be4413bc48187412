#pragma once
// Blend factors for drawing one picture over another on the CPU. Factors act on premultiplied
// colour, as on a GPU with premultiplied textures: result = src * srcFactor + dst * dstFactor,
// separately for colour and for opacity; pictures themselves stay straight-alpha.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::pixels {

enum class BlendFactor {
  Zero,
  One,
  SrcAlpha,
  OneMinusSrcAlpha,
  DstAlpha,
  OneMinusDstAlpha,
  SrcColor,
  OneMinusSrcColor,
  DstColor,
  OneMinusDstColor,
};

// Parses "zero", "one", "srcAlpha", "oneMinusSrcAlpha", "dstAlpha", "oneMinusDstAlpha",
// "srcColor", "oneMinusSrcColor", "dstColor", "oneMinusDstColor"; no value for anything else.
std::optional<BlendFactor> blendFactorFromName(const std::string& name);

struct BlendFactors {
  BlendFactor srcColor = BlendFactor::One;
  BlendFactor dstColor = BlendFactor::OneMinusSrcAlpha;
  BlendFactor srcAlpha = BlendFactor::One;
  BlendFactor dstAlpha = BlendFactor::OneMinusSrcAlpha;
  bool operator==(const BlendFactors&) const = default;

  // Source over destination.
  static BlendFactors normal() { return {}; }
  // Adds the source's colour; the destination's opacity stays.
  static BlendFactors add() {
    return {BlendFactor::One, BlendFactor::One, BlendFactor::Zero, BlendFactor::One};
  }
  // Multiplies the destination's colour by the source's; the destination's opacity stays.
  static BlendFactors multiply() {
    return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha, BlendFactor::Zero,
            BlendFactor::One};
  }
  // Source zero, destination one minus source alpha for colour and opacity: the destination
  // keeps (1 - source opacity) of itself, so an opaque source erases it.
  static BlendFactors erase() {
    return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha, BlendFactor::Zero,
            BlendFactor::OneMinusSrcAlpha};
  }
};

// Applies one set of factors to many pixels; the factors are looked at once, when it is made.
class Blender {
 public:
  explicit Blender(const BlendFactors& f);

  // Blends one premultiplied source pixel (colour components no larger than a, all 0 to 255)
  // into `dst`, a straight-alpha RGBA pixel.
  void pixel(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const;
  // Blends a run of `count` straight-alpha source pixels into `dst`, the source's opacity first
  // multiplied by `alpha` (0 to 255).
  void span(uint8_t* dst, const uint8_t* src, int count, uint32_t alpha) const;

 private:
  struct Term {
    int constant = 0;
    int sign = 0;
    int value = 0;
  };
  enum class Kind { Erase, Normal, Generic };
  void generic(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) const;

  Kind kind_ = Kind::Generic;
  Term srcColor_, dstColor_, srcAlpha_, dstAlpha_;
};

// a * b / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

}  // namespace platform::pixels
