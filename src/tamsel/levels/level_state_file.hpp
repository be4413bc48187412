#pragma once
// levelState.json in the application-support folder holds two layouts: one entry per package
// id (the package level lists) and the keys of the flash-card list. Its writers never write a
// document of their own over it: each reads the file, merges its own keys and writes it back.
#include <functional>

#include "platform/json.hpp"
#include "platform/runtime.hpp"

namespace tamsel::levels {

inline constexpr const char* LEVEL_STATE_FILE = "levelState.json";

// The file's object; an empty object when it is missing, broken or not an object.
platform::Json readLevelState(platform::Runtime& rt);
// Reads the file, lets `merge` change the document and writes it whole; answers whether the
// file was written.
bool mergeLevelState(platform::Runtime& rt, const std::function<void(platform::Json&)>& merge);

}  // namespace tamsel::levels
