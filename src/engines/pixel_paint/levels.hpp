#pragma once
// engines.pixel_paint.levels: the categories and levels of the "pixel" entry of the
// application configuration, their files in the resource folder ("<path>/<name>.json" and
// "<path>/<name>.thumb.png") and the current level. Logs under "PixelLevels".
//
// Its first load reads the "pixel" entry; with only the older per-topic configuration that
// stops with the configuration's assertion.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::pixel_paint {

using platform::Json;

class Levels {
 public:
  static constexpr const char* kTag = "PixelLevels";

  explicit Levels(platform::Run& run);

  // The categories' names in list order; no value without a "pixel" entry.
  std::optional<std::vector<std::string>> getCategories() const;
  // The `levels` list of the first category of that name; no value when there is none.
  std::optional<Json> getLevels(const std::string& category) const;
  void setCurrent(Json level, std::optional<std::string> category);
  // The current level record (null when none) and category.
  std::pair<Json, std::optional<std::string>> getCurrent() const { return {current_, category_}; }
  // A new image of the level's thumbnail at the picture's own size; nullptr (logged) when the
  // file cannot be loaded.
  std::shared_ptr<platform::Image> getThumbForLevel(const Json& level) const;
  // The decoded level file; no value when it is missing or does not decode.
  std::optional<Json> getDataForLevel(const Json& level) const;
  // The level after the current one in the current category (the first after the last), which
  // becomes current; no value, changing nothing, without a category or when the current level
  // is not in it.
  std::optional<Json> nextLevel();

 private:
  const Json* category(const std::string& name) const;
  std::optional<std::string> fileOf(const Json& level, const std::string& suffix) const;

  platform::Run& run_;
  std::optional<Json> config_;
  Json current_;
  std::optional<std::string> category_;
};

}  // namespace engines::pixel_paint
