/*
 * Turns an easing name into a function of progress by splitting it into a direction prefix and a
 * curve name. The table holds just the ease-in form of each curve; easingByName derives the other
 * directions by mirroring and halving it. The returned functions hold their own copy of what they
 * need, so they outlive the call.
 */
#include "platform/easing.hpp"

#include <cmath>
#include <map>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal steepness, each shifted to its own low point and raised so that
// neighbours meet. At t = 0.5 the second applies: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
double bounceOut(double t) {
  const double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) { t -= 1.5 / d1; return n1 * t * t + 0.75; }
  if (t < 2.5 / d1) { t -= 2.25 / d1; return n1 * t * t + 0.9375; }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

using F = double (*)(double);

const std::map<std::string, F>& ins() {
  static const std::map<std::string, F> m = {
      {"Quad", [](double t) { return t * t; }},
      {"Cubic", [](double t) { return t * t * t; }},
      {"Quart", [](double t) { return t * t * t * t; }},
      {"Quint", [](double t) { return t * t * t * t * t; }},
      {"Sine", [](double t) { return 1 - std::cos(t * kPi / 2); }},
      {"Expo", [](double t) { return t <= 0 ? 0.0 : std::pow(2, 10 * t - 10); }},
      {"Circ", [](double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }},
      {"Back", [](double t) { const double c1 = 1.70158, c3 = c1 + 1; return c3 * t * t * t - c1 * t * t; }},
      {"Elastic", [](double t) {
         if (t <= 0) return 0.0;
         if (t >= 1) return 1.0;
         return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
       }},
      {"Bounce", [](double t) { return 1 - bounceOut(1 - t); }},
  };
  return m;
}

}  // namespace

Easing easingByName(const std::string& name) {
  // Pins both ends exactly; between them a curve may leave 0..1, as Back does by dipping below 0.
  auto clampEnds = [](Easing f) -> Easing {
    return [f](double t) {
      if (t <= 0) return 0.0;
      if (t >= 1) return 1.0;
      return f(t);
    };
  };
  // Keys are case-sensitive and begin with a capital: "inQuad" leaves "Quad", while "inquad" finds
  // nothing and ends up linear.
  auto tryKind = [&](const std::string& prefix) -> const F* {
    if (name.rfind(prefix, 0) != 0) return nullptr;
    auto it = ins().find(name.substr(prefix.size()));
    return it == ins().end() ? nullptr : &it->second;
  };
  if (auto f = tryKind("outIn")) {
    F in = *f;
    return clampEnds([in](double t) {
      auto out = [in](double u) { return 1 - in(1 - u); };
      // With Quad, 0.25 gives out(0.5) / 2 = 0.375 and 0.75 gives 0.5 + in(0.5) / 2 = 0.625.
      return t < 0.5 ? out(2 * t) / 2 : 0.5 + in(2 * t - 1) / 2;
    });
  }
  if (auto f = tryKind("inOut")) {
    F in = *f;
    // The second half mirrors the first: with Quad, 0.25 gives 0.125 and 0.75 gives 0.875.
    return clampEnds([in](double t) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; });
  }
  if (auto f = tryKind("in")) {
    F in = *f;
    return clampEnds([in](double t) { return in(t); });
  }
  if (auto f = tryKind("out")) {
    F in = *f;
    return clampEnds([in](double t) { return 1 - in(1 - t); });
  }
  return [](double t) { return t <= 0 ? 0.0 : (t >= 1 ? 1.0 : t); };
}

}  // namespace platform
