#pragma once
// The parameter set a particle type is made from, with the kit's defaults, and its JSON form.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/particles/view.hpp"

namespace platform {
class ImageSheet;
}

namespace platform::particles {

// Where particles are born: at the emitter, on a line across its direction, or on a circle.
enum class EmissionShape { point = 0, line = 1, ring = 2 };

// One touch phase over a live particle, as its type's touch handler sees it. Setting `end` ends
// the particle at once (its death is reported with the cause `touched`).
struct ParticleTouch {
  double x = 0, y = 0;        // the finger, content units
  TouchPhase phase = TouchPhase::Began;
  std::uint64_t particleId = 0;
  std::string_view typeName;
  double particleX = 0, particleY = 0;
  bool end = false;
};

// Answers true when the touch is handled, so particles beneath do not see this phase.
using TouchHandler = std::function<bool(ParticleTouch&)>;

// Lengths in content units, times in ms, angles in degrees (0 up, clockwise), rates per second.
// Randomised values are the start value plus a uniform share (0 to 1) of the spread.
struct ParticleParams {
  std::string image;
  // A sheet type: each particle shows one frame of `sheet`, drawn uniformly at its birth from
  // `frames` (numbers from 1; empty: every frame of the sheet); `image` is not used then.
  std::shared_ptr<const ImageSheet> sheet;
  std::vector<int> frames;
  double width = 16, height = 16;
  Color color;
  double startSpeed = 0, speedSpread = 0;
  double speedChange = 0;        // relative change of the velocity per second (drag when < 0)
  double weight = 0;             // vertical acceleration weight x 980 units/s^2, down when > 0
  double directionSpread = 0;    // flight direction: emitter direction +- half of this
  double startAlpha = 1, alphaSpread = 0;
  double fadeInSpeed = 0;        // opacity per second until fadeOutDelay; opacity caps at 1
  double fadeOutDelay = 0;       // ms after birth at which fadeOutSpeed takes over (unless 0)
  double fadeOutSpeed = 0;       // opacity per second; below 0 opacity ends the particle
  double startScale = 1, scaleSpread = 0;  // a start scale of 0 counts as 0.0001
  double scaleInSpeed = 0;       // scale per second
  double maxScale = 0;           // growth stops here when above 0
  double startRotation = 0;
  double rotationSpread = 0;     // plus a random whole number 1..spread (none when below 1)
  double rotationChange = 0;     // degrees per second
  bool faceMotion = false;       // the image points along its path instead of rotating
  EmissionShape emissionShape = EmissionShape::point;
  double radius = 0;             // half the line's length, or the ring's radius
  double lifeTime = 1000;
  bool endOutsideScreen = true;  // ends when the centre leaves the screen bounds
  bool bounceVertically = false; // reverses the vertical velocity at the top and bottom edges
  bool wander = false;           // flies along a heading that starts at the birth rotation
  double wanderInterval = 0;     // ms between new target headings; 0 draws one every frame
  double wanderAmount = 0;       // degrees: a new target lies within +- half of this
  BlendMode blendMode = BlendMode::normal;
  Color colorChange{0, 0, 0};    // change of red, green and blue per second
  bool flyOutwards = false;      // heading from the emitter to the birth point, ignoring its turn
  TouchHandler onTouch;          // none: the type's particles take no touches
};

// The content size that radii given as a fraction of `w` or `h` are computed from.
struct ContentSize {
  double w = 0, h = 0;
};

// Reads a parameter set from a JSON object with the keys named as the fields above
// ("image", "width", "lifeTime", ...). "color" and "colorChange" are [r, g, b];
// "emissionShape" is 0, 1 or 2; "blendMode" is "normal" or "add"; "radius" is a number or
// {"w": f} / {"h": f} for a fraction of the content width or height. Keys left out keep their
// defaults. On an unknown key or a bad value: std::nullopt and `error` names the key.
std::optional<ParticleParams> paramsFromJson(const Json& object, std::string& error,
                                             ContentSize content = {});

// Sets the one parameter `key` from a JSON value, as paramsFromJson reads it. False with
// `error` set (and `params` unchanged) for an unknown key or a bad value.
bool setParam(ParticleParams& params, const std::string& key, const Json& value,
              std::string& error, ContentSize content = {});

}  // namespace platform::particles
