/*
 * Names and quotes JSON values and walks through their entries, one level deep with forEachEntry
 * or all the way down with walkEntries. Both count array positions from 1, and a value that is
 * neither object nor array has no entries, so their callbacks are not called for it.
 */
#include "tamsel/value_text.hpp"

#include <vector>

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

void walkEntries(const Json& v, const std::function<void(const std::string&, const Json&, int)>& enter,
                 const std::function<void(int)>& leave) {
  struct Level {
    Json::const_iterator it, end;
    bool isArray;
    std::size_t position;
  };
  // One Level per open structured value, the innermost on top. For {"a": [5]} the calls are
  // enter("a", [5], 0), enter("1", 5, 1), leave(0).
  std::vector<Level> stack;
  if (isStructured(v)) stack.push_back({v.cbegin(), v.cend(), v.is_array(), 0});
  while (!stack.empty()) {
    Level& level = stack.back();
    int depth = static_cast<int>(stack.size()) - 1;
    if (level.it == level.end) {
      stack.pop_back();
      // The level of v itself has depth 0 and ends without a leave, as no entry opened it.
      if (depth > 0) leave(depth - 1);
      continue;
    }
    std::string key = level.isArray ? std::to_string(++level.position) : level.it.key();
    const Json& value = *level.it;
    // Advanced before the push below, which may move the stack's storage and leave level dangling;
    // value refers into the JSON and stays valid.
    ++level.it;
    enter(key, value, depth);
    if (isStructured(value)) stack.push_back({value.cbegin(), value.cend(), value.is_array(), 0});
  }
}

}  // namespace tamsel
