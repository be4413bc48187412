#pragma once
// JSON values as the game keeps them: key order preserved, "no value" distinct from false.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

using Json = nlohmann::ordered_json;

// True for every value but null, false and a missing value (how the game's scripts judge truth).
bool truthy(const Json& v);
bool truthy(const Json* v);

// The member `key` of an object, or nullptr when v is not an object or lacks it.
const Json* member(const Json& v, const std::string& key);

// Parses text; std::nullopt when it is not valid JSON.
std::optional<Json> parseJson(const std::string& text);

// The text form the game prints for a value: strings bare, numbers in shortest form.
std::string textOf(const Json& v);

}  // namespace platform
