#include "tamsel/value_text.hpp"

namespace tamsel {

using platform::Json;

bool isStructured(const Json& v) { return v.is_object() || v.is_array(); }

std::string typeName(const Json& v) {
  if (v.is_string()) return "string";
  if (v.is_number()) return "number";
  if (v.is_boolean()) return "boolean";
  if (v.is_null()) return "nil";
  return "table";
}

std::string identityText(const Json& v) { return v.is_array() ? "array" : "object"; }

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\000"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

void forEachEntry(const Json& v, const std::function<void(const std::string&, const Json&)>& fn) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) fn(it.key(), it.value());
  } else if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i) fn(std::to_string(i + 1), v[i]);
  }
}

}  // namespace tamsel
