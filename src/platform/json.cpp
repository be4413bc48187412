#include "platform/json.hpp"

#include <cmath>
#include <cstdio>

namespace platform {

bool truthy(const Json& v) { return !(v.is_null() || (v.is_boolean() && !v.get<bool>())); }
bool truthy(const Json* v) { return v && truthy(*v); }

const Json* member(const Json& v, const std::string& key) {
  if (!v.is_object()) return nullptr;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}

namespace {

// False when the text opens more than `limit` arrays and objects inside each other. Brackets in
// strings do not count; text that is not JSON at all is left to the parser to refuse.
bool nestsWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<Json> parseJson(const std::string& text, int maxDepth) {
  if (!nestsWithin(text, maxDepth)) return std::nullopt;
  try {
    return Json::parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string textOf(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_null()) return "nil";
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f", d);
      return buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", d);
    return buf;
  }
  return v.dump();
}

}  // namespace platform
