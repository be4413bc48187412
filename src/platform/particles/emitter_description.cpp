/*
 * Turns a JSON object into an emitter description. A table maps each accepted key to a reader that
 * checks the value and stores it in the matching field, or answers why it is refused.
 * emitterDescriptionFromJson looks up the keys one by one and stops at the first unknown key or
 * bad value, so a caller gets either a complete description or an error. Adding a setting means
 * adding a table row.
 */
#include "platform/particles/emitter_description.hpp"

#include <cmath>
#include <functional>
#include <map>

namespace platform::particles {
namespace {

using D = EmitterDescription;
using Reader = std::function<std::optional<std::string>(D&, const Json&)>;

std::optional<double> finiteNumber(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// Builds a reader for one numeric field. The default minimum lets every finite number through; the
// refusal text fits a minimum of 0, the only other one the table uses.
Reader number(double D::*field, double minimum = -INFINITY) {
  return [field, minimum](D& d, const Json& v) -> std::optional<std::string> {
    auto n = finiteNumber(v);
    if (!n) return "expects a number";
    if (*n < minimum) return "must not be negative";
    d.*field = *n;
    return std::nullopt;
  };
}

Reader colour(ColorAlpha D::*field) {
  return [field](D& d, const Json& v) -> std::optional<std::string> {
    // The field is set only once all four numbers have been read. Their range is not checked here;
    // the emitter clamps colours to 0..1 at birth.
    if (!v.is_array() || v.size() != 4) return "expects [red, green, blue, alpha]";
    double c[4];
    for (int i = 0; i < 4; ++i) {
      auto n = finiteNumber(v[i]);
      if (!n) return "expects [red, green, blue, alpha] numbers";
      c[i] = *n;
    }
    d.*field = ColorAlpha{c[0], c[1], c[2], c[3]};
    return std::nullopt;
  };
}

std::optional<std::string> readTexture(D& d, const Json& v) {
  if (!v.is_string()) return "expects a file path";
  d.textureFileName = v.get<std::string>();
  return std::nullopt;
}

std::optional<std::string> readMaxParticles(D& d, const Json& v) {
  auto n = finiteNumber(v);
  // The whole-number and range tests come before the cast to int: 12.0 is taken as 12, while 12.5
  // and -1 are refused.
  if (!n || *n != std::floor(*n) || *n < 0 || *n > static_cast<double>(kMaxLiveParticles)) {
    return "expects a whole number from 0 to " + std::to_string(kMaxLiveParticles);
  }
  d.maxParticles = static_cast<int>(*n);
  return std::nullopt;
}

std::optional<std::string> readBlend(D& d, const Json& v) {
  // A value that is not a string equals neither word and ends in the same refusal.
  if (v == "normal") d.blendMode = BlendMode::normal;
  else if (v == "add") d.blendMode = BlendMode::add;
  else return "expects \"normal\" or \"add\"";
  return std::nullopt;
}

const std::map<std::string, Reader>& readers() {
  // Built once, at first use. duration, endSize, direction, speed, gravity and the rotations take
  // negative values. For duration a negative means emission without end, and for endSize it means
  // keeping the start size, so neither may be given a minimum of 0.
  static const std::map<std::string, Reader> table = {
      {"textureFileName", readTexture},
      {"duration", number(&D::duration)},
      {"emissionRate", number(&D::emissionRate, 0)},
      {"maxParticles", readMaxParticles},
      {"life", number(&D::life, 0)},
      {"lifeRange", number(&D::lifeRange, 0)},
      {"direction", number(&D::direction)},
      {"directionRange", number(&D::directionRange, 0)},
      {"speed", number(&D::speed)},
      {"speedRange", number(&D::speedRange, 0)},
      {"gravityX", number(&D::gravityX)},
      {"gravityY", number(&D::gravityY)},
      {"sourceRangeX", number(&D::sourceRangeX, 0)},
      {"sourceRangeY", number(&D::sourceRangeY, 0)},
      {"startSize", number(&D::startSize, 0)},
      {"startSizeRange", number(&D::startSizeRange, 0)},
      {"endSize", number(&D::endSize)},
      {"endSizeRange", number(&D::endSizeRange, 0)},
      {"rotation", number(&D::rotation)},
      {"rotationRange", number(&D::rotationRange, 0)},
      {"rotationSpeed", number(&D::rotationSpeed)},
      {"rotationSpeedRange", number(&D::rotationSpeedRange, 0)},
      {"startColor", colour(&D::startColor)},
      {"startColorRange", colour(&D::startColorRange)},
      {"endColor", colour(&D::endColor)},
      {"endColorRange", colour(&D::endColorRange)},
      {"blendMode", readBlend},
  };
  return table;
}

}  // namespace

std::optional<EmitterDescription> emitterDescriptionFromJson(const Json& object, std::string& error) {
  if (!object.is_object()) {
    error = "an emitter description must be a JSON object";
    return std::nullopt;
  }
  // Starts from the defaults, so keys left out keep them and an empty object is valid.
  EmitterDescription d;
  for (const auto& [key, value] : object.items()) {
    auto it = readers().find(key);
    if (it == readers().end()) {
      error = "unknown emitter description key \"" + key + "\"";
      return std::nullopt;
    }
    // The reader's answer completes the sentence: a life of -1 gives: emitter description key
    // "life" must not be negative.
    if (auto why = it->second(d, value)) {
      error = "emitter description key \"" + key + "\" " + *why;
      return std::nullopt;
    }
  }
  return d;
}

}  // namespace platform::particles
