/*
 * Turns a pair of 1-based positions, category and level, into the path of a picture. The
 * constructor loads the category array and indexes it by name; the setters store a position
 * without checking it, and the step methods move the level within the size of the current
 * category. Range checks happen on reading, in currentCategoryRecord and getCurrentLevelImage, so
 * a bad position yields null, 0 or an empty string.
 */
#include "engines/tile_puzzle/Levels.hpp"

#include "tamsel/assert.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/logger.hpp"

namespace engines::tile_puzzle {

using platform::Json;

Levels::Levels(platform::Run& run) : run_(run) {
  Json* entry = run.use<tamsel::configuration::App>().getEngineConfig("tile");
  if (!entry) tamsel::assertionFailure("the \"tile\" entry of configuration/app.json is missing");
  // When "levels" is absent or is not an array, categories_ stays an empty array and the lookups
  // below find nothing.
  if (const Json* levels = platform::member(*entry, "levels"); levels && levels->is_array()) categories_ = *levels;
  for (size_t i = 0; i < categories_.size(); ++i) {
    const Json* name = platform::member(categories_[i], "name");
    // A category without a string name gets no index entry but still uses up its position, so the
    // numbers match categories_. Of two equal names, emplace keeps the first.
    if (name && name->is_string()) positions_.emplace(name->get<std::string>(), static_cast<int>(i) + 1);
  }
}

void Levels::setLevelByName(int index, const std::string& category) {
  auto it = positions_.find(category);
  level_ = index;
  // An unknown name clears the category but keeps the level, so getCurrentLevelImage then logs a
  // warning and returns an empty string.
  if (it != positions_.end()) category_ = it->second;
  else category_.reset();
  run_.use<tamsel::Logger>().log(TAG, "level", index, "of", category);
}

void Levels::setLevel(int index, int categoryIndex) {
  level_ = index;
  category_ = categoryIndex;
}

const Json* Levels::currentCategoryRecord() const {
  if (!category_ || *category_ < 1 || *category_ > static_cast<int>(categories_.size())) return nullptr;
  return &categories_[static_cast<size_t>(*category_ - 1)];
}

int Levels::categorySize() const {
  const Json* record = currentCategoryRecord();
  const Json* levels = record ? platform::member(*record, "levels") : nullptr;
  return levels && levels->is_array() ? static_cast<int>(levels->size()) : 0;
}

void Levels::nextLevel() {
  int count = categorySize();
  // With 12 pictures, 11 steps to 12 and 12 wraps to 1.
  if (!level_ || *level_ >= count) level_ = 1;
  else level_ = *level_ + 1;
}

void Levels::previousLevel() {
  int count = categorySize();
  if (!level_) level_ = 1;
  else if (*level_ <= 1) level_ = count;
  else level_ = *level_ - 1;
}

std::string Levels::getCurrentLevelImage() {
  const Json* record = currentCategoryRecord();
  const Json* levels = record ? platform::member(*record, "levels") : nullptr;
  if (!levels || !levels->is_array() || !level_ || *level_ < 1 || *level_ > static_cast<int>(levels->size())) {
    run_.use<tamsel::Logger>().warning(TAG, "no such picture in the tile entry");
    return {};
  }
  const Json* name = platform::member(*record, "name");
  const Json* image = platform::member((*levels)[static_cast<size_t>(*level_ - 1)], "image");
  if (!name || !name->is_string() || !image || !image->is_string()) {
    run_.use<tamsel::Logger>().warning(TAG, "a picture of the tile entry has no image");
    return {};
  }
  const std::string folder = name->get<std::string>(), file = image->get<std::string>();
  return "assets/packages/" + folder + "/" + file;
}

}  // namespace engines::tile_puzzle
