#pragma once
// JSON values as the game keeps them: key order preserved, "no value" distinct from false.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

namespace platform {

using Json = nlohmann::ordered_json;

// True for every value but null, false and a missing value (how the game's scripts judge truth).
bool truthy(const Json& v);
bool truthy(const Json* v);

// The member `key` of an object, or nullptr when v is not an object or lacks it.
const Json* member(const Json& v, const std::string& key);

// Deepest nesting of arrays and objects accepted from a file or a reply. Deeper text is
// refused before it is parsed: copying or printing a value recurses once per level.
inline constexpr int kMaxJsonDepth = 64;

// Parses text; std::nullopt when it is not valid JSON or nests arrays and objects deeper
// than maxDepth (a top-level array or object is depth 1).
std::optional<Json> parseJson(const std::string& text, int maxDepth = kMaxJsonDepth);

// True when a finite d converts to the integer type T without leaving T's range (the
// conversion truncates towards zero). NaN and infinities are out of range.
template <class T>
bool fitsInteger(double d) {
  static_assert(std::is_integral_v<T>);
  // Both bounds are powers of two (or zero), so they are exact as doubles.
  const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
  const double low = std::is_signed_v<T> ? -high : 0.0;
  const double t = std::trunc(d);
  return t >= low && t < high;
}

// A number from outside data as the integer type T: an integer value in T's range, or a
// finite float without a fractional part in T's range. No value for anything else.
template <class T>
std::optional<T> wholeNumber(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) return std::nullopt;
    } else {
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return std::nullopt;
    }
    return static_cast<T>(i);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!fitsInteger<T>(d) || std::trunc(d) != d) return std::nullopt;
    return static_cast<T>(d);
  }
  return std::nullopt;
}

// The text form the game prints for a value: strings bare, numbers in shortest form.
std::string textOf(const Json& v);

}  // namespace platform
