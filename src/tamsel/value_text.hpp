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

}  // namespace tamsel
