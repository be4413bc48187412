#pragma once
// What the renderer needs of one live particle, shared by both emitter kinds.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {
class ImageSheet;
}

namespace platform::particles {

// No emitter keeps more living particles than this, so a runaway rate cannot exhaust memory.
inline constexpr std::size_t kMaxLiveParticles = 20000;

// Red, green and blue, each 0 to 1, multiplied onto the image.
struct Color {
  double r = 1, g = 1, b = 1;
  bool operator==(const Color&) const = default;
};

// How a particle's pixels combine with what lies beneath: ordinary alpha blending or additive.
enum class BlendMode { normal, add };

// One live particle as drawn: the image shown at width x height (content units) times scale,
// centred on (x, y), turned by rotation degrees clockwise. The string views stay valid until the
// next step(), touch() or clear() of the system that answered them.
struct ParticleView {
  std::uint64_t id = 0;
  std::string_view image;
  std::string_view typeName;
  double x = 0, y = 0;
  double width = 0, height = 0;
  double rotation = 0;
  double scale = 1;
  double alpha = 1;
  Color color;
  BlendMode blend = BlendMode::normal;
  // A sheet particle shows frame `frame` (from 1) of this sheet instead of `image`.
  const ImageSheet* sheet = nullptr;
  int frame = 0;
};

// The visible area in content units; particles of types with endOutsideScreen end when their
// centre leaves it, and bouncing ones turn at its top and bottom. Unset: no particle ends or
// bounces at an edge.
struct Bounds {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool set = false;
};

// What ended a particle.
enum class DeathCause { lifeTime, fadedOut, leftScreen, touched };

}  // namespace platform::particles
