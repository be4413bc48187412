#pragma once
// engines.pixel_paint.History: which cells of a pixel-painting level were coloured, in order.
// The history of a level named N is a list of [column, row] under key N of the data-manager
// entity "pixel_save_N", written with the other entities when the application is suspended
// or exits.
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::pixel_paint {

using platform::Json;

class History {
 public:
  explicit History(platform::Run& run) : run_(run) {}

  // Appends [column, row] to the level's history and stores it back.
  void addToHistory(int column, int row, const std::string& name);
  // Stores an empty history for the level.
  void resetHistory(const std::string& name);
  // The level's stored list; an empty list when none is stored or the stored value is not a list.
  Json getHistory(const std::string& name);

  static std::string entityOf(const std::string& name) { return "pixel_save_" + name; }

 private:
  platform::Run& run_;
};

}  // namespace engines::pixel_paint
