/*
 * Turns JSON values into particle parameters through one table that maps each accepted key to a
 * setter. Setting a single key looks up its setter and runs it; reading a whole object starts from
 * the defaults and does the same for each key, stopping at the first failure. A setter checks its
 * value completely before it writes, so a refused value leaves the parameters as they were. A new
 * JSON parameter therefore needs a field and a table entry, and a setter of its own only if the
 * shared ones do not fit.
 */
#include "platform/particles/params.hpp"

#include <cmath>
#include <map>

namespace platform::particles {
namespace {

// Each setter reads its value or answers a short reason why it cannot.
using Setter = std::function<std::optional<std::string>(ParticleParams&, const Json&, ContentSize)>;

// Takes whole numbers and fractions alike. NaN and infinity are refused here, so they cannot enter
// a parameter and spread through the motion sums.
std::optional<double> finiteNumber(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

// Builds a setter bound to one field. The default minimum of minus infinity accepts every finite
// number; the message for a value below the minimum fits a minimum of 0, so another limit would
// need its own wording.
Setter number(double ParticleParams::*field, double minimum = -INFINITY) {
  return [field, minimum](ParticleParams& p, const Json& v, ContentSize) -> std::optional<std::string> {
    auto d = finiteNumber(v);
    if (!d) return "expects a number";
    if (*d < minimum) return "must not be negative";
    p.*field = *d;
    return std::nullopt;
  };
}

Setter flag(bool ParticleParams::*field) {
  return [field](ParticleParams& p, const Json& v, ContentSize) -> std::optional<std::string> {
    if (!v.is_boolean()) return "expects true or false";
    p.*field = v.get<bool>();
    return std::nullopt;
  };
}

// With clampToUnit, out-of-range channels are limited instead of refused: [1.5, -0.2, 0.5] becomes
// [1, 0, 0.5]. Rates of change go without it, since they may be negative or above 1.
Setter colour(Color ParticleParams::*field, bool clampToUnit) {
  return [field, clampToUnit](ParticleParams& p, const Json& v, ContentSize) -> std::optional<std::string> {
    if (!v.is_array() || v.size() != 3) return "expects [red, green, blue]";
    // Collected here first, so that a bad third number does not leave the field half written.
    double c[3];
    for (int i = 0; i < 3; ++i) {
      auto d = finiteNumber(v[i]);
      if (!d) return "expects [red, green, blue] numbers";
      c[i] = clampToUnit ? std::fmin(1.0, std::fmax(0.0, *d)) : *d;
    }
    p.*field = Color{c[0], c[1], c[2]};
    return std::nullopt;
  };
}

std::optional<std::string> readImage(ParticleParams& p, const Json& v, ContentSize) {
  if (!v.is_string()) return "expects a file path";
  p.image = v.get<std::string>();
  return std::nullopt;
}

std::optional<std::string> readShape(ParticleParams& p, const Json& v, ContentSize) {
  auto d = finiteNumber(v);
  // Compared as a double before the cast: 1.0 passes, 1.5 is refused rather than cut down to 1,
  // and the enum can only receive one of its own values.
  if (!d || (*d != 0 && *d != 1 && *d != 2)) return "expects 0 (point), 1 (line) or 2 (ring)";
  p.emissionShape = static_cast<EmissionShape>(static_cast<int>(*d));
  return std::nullopt;
}

std::optional<std::string> readBlend(ParticleParams& p, const Json& v, ContentSize) {
  // A value that is not a string equals neither name and ends in the error below.
  if (v == "normal") p.blendMode = BlendMode::normal;
  else if (v == "add") p.blendMode = BlendMode::add;
  else return "expects \"normal\" or \"add\"";
  return std::nullopt;
}

std::optional<std::string> readRadius(ParticleParams& p, const Json& v, ContentSize content) {
  double r = 0;
  if (auto d = finiteNumber(v)) {
    // A plain number is taken as content units and needs no content size.
    r = *d;
  } else if (v.is_object() && v.size() == 1 && (v.contains("w") || v.contains("h"))) {
    bool ofWidth = v.contains("w");
    // The object has exactly one entry, so the first value belongs to the key found above. With a
    // content width of 320, {"w": 0.25} gives a radius of 80.
    auto f = finiteNumber(v.begin().value());
    if (!f) return "expects a number as the fraction";
    double base = ofWidth ? content.w : content.h;
    // The content size defaults to 0 by 0. Without this test a fraction would quietly turn into a
    // radius of 0.
    if (base <= 0) return "is a fraction of the content size, which was not given";
    r = *f * base;
  } else {
    return "expects a number, {\"w\": fraction} or {\"h\": fraction}";
  }
  // Checked after both forms have been resolved, so a negative fraction is refused like a negative
  // number.
  if (r < 0) return "must not be negative";
  p.radius = r;
  return std::nullopt;
}

const std::map<std::string, Setter>& setters() {
  using P = ParticleParams;
  // Built on the first call and shared from then on. The sheet, its frames and the touch handler
  // have no entry, so they can be set only from code and their names count as unknown keys. A
  // minimum of 0 is given where a negative size or time is to be refused; speeds, spreads and
  // rates may have either sign.
  static const std::map<std::string, Setter> table = {
      {"image", readImage},
      {"width", number(&P::width, 0)},
      {"height", number(&P::height, 0)},
      {"color", colour(&P::color, true)},
      {"startSpeed", number(&P::startSpeed)},
      {"speedSpread", number(&P::speedSpread)},
      {"speedChange", number(&P::speedChange)},
      {"weight", number(&P::weight)},
      {"directionSpread", number(&P::directionSpread)},
      {"startAlpha", number(&P::startAlpha)},
      {"alphaSpread", number(&P::alphaSpread)},
      {"fadeInSpeed", number(&P::fadeInSpeed)},
      {"fadeOutDelay", number(&P::fadeOutDelay, 0)},
      {"fadeOutSpeed", number(&P::fadeOutSpeed)},
      {"startScale", number(&P::startScale)},
      {"scaleSpread", number(&P::scaleSpread)},
      {"scaleInSpeed", number(&P::scaleInSpeed)},
      {"maxScale", number(&P::maxScale)},
      {"startRotation", number(&P::startRotation)},
      {"rotationSpread", number(&P::rotationSpread)},
      {"rotationChange", number(&P::rotationChange)},
      {"faceMotion", flag(&P::faceMotion)},
      {"emissionShape", readShape},
      {"radius", readRadius},
      {"lifeTime", number(&P::lifeTime, 0)},
      {"endOutsideScreen", flag(&P::endOutsideScreen)},
      {"bounceVertically", flag(&P::bounceVertically)},
      {"wander", flag(&P::wander)},
      {"wanderInterval", number(&P::wanderInterval, 0)},
      {"wanderAmount", number(&P::wanderAmount)},
      {"blendMode", readBlend},
      {"colorChange", colour(&P::colorChange, false)},
      {"flyOutwards", flag(&P::flyOutwards)},
  };
  return table;
}

}  // namespace

bool setParam(ParticleParams& params, const std::string& key, const Json& value,
              std::string& error, ContentSize content) {
  auto it = setters().find(key);
  if (it == setters().end()) {
    error = "unknown particle parameter \"" + key + "\"";
    return false;
  }
  // A setter answers with a value on failure and with nothing on success. Its reason is the end of
  // a sentence that starts with the key, as in: particle parameter "width" must not be negative.
  if (auto why = it->second(params, value, content)) {
    error = "particle parameter \"" + key + "\" " + *why;
    return false;
  }
  return true;
}

std::optional<ParticleParams> paramsFromJson(const Json& object, std::string& error,
                                             ContentSize content) {
  if (!object.is_object()) {
    error = "a particle parameter set must be a JSON object";
    return std::nullopt;
  }
  ParticleParams params;
  for (const auto& [key, value] : object.items()) {
    // The values read so far are dropped with the local set, so the caller gets a complete set or
    // none. An empty object gives the plain defaults.
    if (!setParam(params, key, value, error, content)) return std::nullopt;
  }
  return params;
}

}  // namespace platform::particles
