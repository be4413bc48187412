/*
 * Runs picture effects by name, with settings taken from JSON. apply finds the name in a fixed
 * table, and the entry's function reads what it needs through a Settings object and hands the
 * values to the effect itself. A bad setting doesn't stop the run: it is noted in Settings while
 * the effect works on with a fallback, and apply then drops the picture and reports the error.
 * composite stands apart and draws one picture onto another through a Canvas.
 */
#include "platform/pixels/effects.hpp"

#include <cmath>
#include <functional>
#include <utility>

#include "platform/pixels/canvas.hpp"

namespace platform::pixels {

namespace {

// Reads one effect's settings; the first bad one is remembered and spoils the result.
class Settings {
 public:
  // params is held by reference and must outlive this object. Null is accepted in place of an
  // object.
  Settings(const std::string& effect, const Json& params) : effect_(effect), params_(params) {
    if (!params.is_null() && !params.is_object()) fail("settings must be an object");
  }

  const std::string& error() const { return error_; }

  // A missing or null setting quietly takes the fallback. A wrong one returns it too, so that the
  // effect has a usable value, but also records an error. The other readers follow the same
  // pattern.
  float number(const std::string& key, float fallback) {
    const Json* v = member(params_, key);
    if (!v || v->is_null()) return fallback;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
      fail("'" + key + "' must be a finite number");
      return fallback;
    }
    return static_cast<float>(v->get<double>());
  }

  std::pair<float, float> pair(const std::string& key, std::pair<float, float> fallback) {
    const Json* v = member(params_, key);
    if (!v || v->is_null()) return fallback;
    if (!v->is_array() || v->size() != 2 || !finiteNumbers(*v)) {
      fail("'" + key + "' must be a list of two numbers");
      return fallback;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  }

  Rgba colour(const std::string& key, Rgba fallback) {
    const Json* v = member(params_, key);
    if (!v || v->is_null()) return fallback;
    if (!v->is_array() || v->size() < 3 || v->size() > 4 || !finiteNumbers(*v)) {
      fail("'" + key + "' must be a list of 3 or 4 numbers from 0 to 1");
      return fallback;
    }
    const float a = v->size() == 4 ? (*v)[3].get<float>() : 1.0f;
    return rgbaFromUnit((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), a);
  }

  GradientDirection direction(const std::string& key, GradientDirection fallback) {
    const Json* v = member(params_, key);
    if (!v || v->is_null()) return fallback;
    // d stays empty both for a value that isn't a string and for a name that isn't known, so one
    // check covers both.
    std::optional<GradientDirection> d;
    if (v->is_string()) d = gradientDirectionFromName(v->get<std::string>());
    if (!d) fail("'" + key + "' must be \"down\", \"up\", \"left\" or \"right\"");
    return d.value_or(fallback);
  }

 private:
  static bool finiteNumbers(const Json& list) {
    for (const Json& item : list) {
      if (!item.is_number() || !std::isfinite(item.get<double>())) return false;
    }
    return true;
  }
  void fail(const std::string& what) {
    if (error_.empty()) error_ = "effect '" + effect_ + "': " + what;
  }

  std::string effect_;
  const Json& params_;
  std::string error_;
};

// Keeps a setting that must be a whole number within int's range before converting.
int wholeNumber(float v, int lowest, int highest) {
  // Clamping comes before lround, whose result is unspecified for values too large for a long.
  // With limits 1 and 255, 300 becomes 255, -4 becomes 1 and 9.6 becomes 10. v must not be NaN,
  // which number() rules out.
  return static_cast<int>(std::lround(std::clamp(v, static_cast<float>(lowest), static_cast<float>(highest))));
}

using Effect = std::function<Bitmap(Settings&, const Bitmap&)>;

const std::vector<std::pair<std::string, Effect>>& table() {
  // Built at the first call and kept from then on. apply takes the first entry that matches, so a
  // name must not occur twice, and effectNames lists the names in this order.
  static const std::vector<std::pair<std::string, Effect>> effects = {
      {"grayscale", [](Settings&, const Bitmap& in) { return grayscale(in); }},
      {"invert", [](Settings&, const Bitmap& in) { return invert(in); }},
      {"sepia", [](Settings& s, const Bitmap& in) { return sepia(in, s.number("intensity", 1.0f)); }},
      {"emboss", [](Settings& s, const Bitmap& in) { return emboss(in, s.number("intensity", 1.0f)); }},
      {"swirl", [](Settings& s, const Bitmap& in) { return swirl(in, s.number("intensity", 0.5f)); }},
      {"bulge", [](Settings& s, const Bitmap& in) { return bulge(in, s.number("intensity", 1.5f)); }},
      {"opTile",
       [](Settings& s, const Bitmap& in) {
         return opTile(in, s.number("tileSize", 16.0f), s.number("angle", 0.0f), s.number("scale", 2.0f));
       }},
      {"crystallize",
       [](Settings& s, const Bitmap& in) { return crystallize(in, wholeNumber(s.number("tiles", 16.0f), 1, 1 << 20)); }},
      {"frostedGlass", [](Settings& s, const Bitmap& in) { return frostedGlass(in, s.number("scale", 6.0f)); }},
      {"blur", [](Settings&, const Bitmap& in) { return blur(in); }},
      {"gaussianBlur",
       [](Settings& s, const Bitmap& in) {
         // These two are the fallbacks for the separate axes: size 5 with sizeY 300 gives 5 for
         // sizeX and the upper limit 255 for sizeY.
         const float size = s.number("size", 9.0f), sigma = s.number("sigma", 0.0f);
         return gaussianBlur(in, wholeNumber(s.number("sizeX", size), 1, 255), s.number("sigmaX", sigma),
                             wholeNumber(s.number("sizeY", size), 1, 255), s.number("sigmaY", sigma));
       }},
      {"linearWipe",
       [](Settings& s, const Bitmap& in) {
         const auto [dx, dy] = s.pair("direction", {1.0f, 0.0f});
         return linearWipe(in, dx, dy, s.number("smoothness", 0.0f), s.number("progress", 0.0f));
       }},
      {"linearGradient",
       [](Settings& s, const Bitmap& in) {
         return gradientFill(in, s.colour("color1", {0, 0, 0, 255}), s.colour("color2", {255, 255, 255, 255}),
                             s.direction("direction", GradientDirection::Down));
       }},
  };
  return effects;
}

}  // namespace

// error may be null and is written only on failure. Keys the effect doesn't ask for are ignored.
std::optional<Bitmap> apply(const std::string& name, const Json& params, const Bitmap& in,
                            std::string* error) {
  for (const auto& [effectName, effect] : table()) {
    if (effectName != name) continue;
    Settings settings(name, params);
    if (!settings.error().empty()) {
      if (error) *error = settings.error();
      return std::nullopt;
    }
    Bitmap out = effect(settings, in);
    // The effect reads its settings as it runs, so a bad value is known only now, and the finished
    // picture is dropped.
    if (!settings.error().empty()) {
      if (error) *error = settings.error();
      return std::nullopt;
    }
    return out;
  }
  if (error) *error = "unknown effect '" + name + "'";
  return std::nullopt;
}

const std::vector<std::string>& effectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& entry : table()) out.push_back(entry.first);
    return out;
  }();
  return names;
}

// The canvas starts from base, and its bitmap is taken only after top has been drawn with the
// given factors and alpha.
Bitmap composite(const Bitmap& base, const Bitmap& top, int x, int y, const BlendFactors& factors,
                 float alpha) {
  Canvas canvas(base);
  canvas.draw(top, x, y, factors, alpha);
  return canvas.bitmap();
}

}  // namespace platform::pixels
