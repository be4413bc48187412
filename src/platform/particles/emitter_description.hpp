#pragma once
// The engine's own emitter description: a JSON file that says everything one self-contained
// emitter does, read into a struct. Randomised values are uniform in [value - range, value + range].
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/particles/view.hpp"

namespace platform::particles {

// Red, green, blue and opacity, each 0 to 1.
struct ColorAlpha {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const ColorAlpha&) const = default;
};

// Lengths in content units, times in ms, angles in degrees (0 up, clockwise), rates per second.
struct EmitterDescription {
  std::string textureFileName;   // the particle image
  double duration = -1;          // ms of emission after each start; below 0: without end
  double emissionRate = 20;      // particles per second
  int maxParticles = 100;        // living particles at most; further births are skipped
  double life = 1000, lifeRange = 0;
  double direction = 0, directionRange = 0;
  double speed = 0, speedRange = 0;
  double gravityX = 0, gravityY = 0;          // units/s^2, y down
  double sourceRangeX = 0, sourceRangeY = 0;  // birth point within +- these of the emitter
  double startSize = 32, startSizeRange = 0;  // shown width and height of the image
  double endSize = -1, endSizeRange = 0;      // endSize below 0: keeps the start size
  double rotation = 0, rotationRange = 0;
  double rotationSpeed = 0, rotationSpeedRange = 0;  // degrees per second
  ColorAlpha startColor, startColorRange{0, 0, 0, 0};
  ColorAlpha endColor, endColorRange{0, 0, 0, 0};    // reached at the end of each life
  BlendMode blendMode = BlendMode::normal;
};

// Reads a description from a JSON object with the keys named as the fields above; colours are
// [r, g, b, a] and "blendMode" is "normal" or "add". Keys left out keep their defaults. On an
// unknown key or a bad value: std::nullopt, and `error` names the key.
std::optional<EmitterDescription> emitterDescriptionFromJson(const Json& object, std::string& error);

}  // namespace platform::particles
