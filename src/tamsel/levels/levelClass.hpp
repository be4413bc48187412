#pragma once
// tamsel.levels.levelClass: a placeholder level type. Its operations take nothing, do nothing
// and answer nothing.
#include "platform/json.hpp"

namespace tamsel::levels {

class LevelClass {
 public:
  // The given record as an instance of the type (a new empty one when none is given).
  explicit LevelClass(platform::Json obj = platform::Json::object()) : record(std::move(obj)) {}
  platform::Json record;

  void GetScore() {}
  void SetScore() {}
  void AddScore() {}
  void GetImagePath() {}
  void SetImagePath() {}
};

}  // namespace tamsel::levels
