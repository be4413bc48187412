#pragma once
// Text forms of JSON values shared by the logger's and the helpers' listings.
#include <functional>
#include <string>

#include "platform/json.hpp"

namespace tamsel {

// True for objects and arrays, which the listings open up.
bool isStructured(const platform::Json& v);
// "string", "number", "boolean", "nil" (no value) or "table" (object or array).
std::string typeName(const platform::Json& v);
// How a listing names a structured value in its opening line: "object" or "array". Values are
// copied into the logger, so an address would say nothing; the kind is what helps a reader.
std::string identityText(const platform::Json& v);
// The text in double quotes with a backslash before each double quote, backslash and line
// break, a carriage return as \r and a zero byte as \000.
std::string quoted(const std::string& text);
// Calls fn(key, value) for each entry: object keys as they are, array positions counted from 1.
void forEachEntry(const platform::Json& v, const std::function<void(const std::string&, const platform::Json&)>& fn);
// Visits every entry of v and of the structured values inside it, depth first and in order,
// without recursion: enter(key, value, depth) for each entry (depth 0 for v's own), and
// leave(depth) after the last entry inside a structured entry at that depth. Keys as in
// forEachEntry.
void walkEntries(const platform::Json& v,
                 const std::function<void(const std::string& key, const platform::Json& value, int depth)>& enter,
                 const std::function<void(int depth)>& leave);

}  // namespace tamsel
