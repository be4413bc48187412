/*
 * Answers lookups in one JSON configuration, which init copies in whole. The readers go down that
 * copy step by step through platform::member, and a step that finds nothing ends in a null Json,
 * an empty text or no pair instead of an error. Callers therefore test the answer.
 */
#include "engines/flashcard_engine/levels/categories.hpp"

#include "tamsel/logger.hpp"

namespace engines::flashcard_engine::levels {

namespace {
// A string gives its bare characters, where dump() would put quotes round it; the number 7 gives
// "7".
std::string asText(const Json& v) { return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : v.dump(); }
}  // namespace

void Categories::init(const std::optional<Json>& cfg) {
  auto& logger = run_.use<tamsel::Logger>();
  logger.log("Categories: Initializing");
  if (!cfg) {
    logger.log("WARNING. No levels cfg supplied");
    return;
  }
  logger.log("categories", *cfg);
  lvlData = *cfg;
}

std::string Categories::getPath(const Json&, const Json& object) const {
  const Json* base = platform::member(lvlData, "categories_base_dir");
  // Anything that is not a record counts as the image itself. No separator is added: base "img/"
  // with image "a.png" gives "img/a.png".
  const Json* image = object.is_object() ? platform::member(object, "image") : &object;
  return (base ? asText(*base) : std::string()) + (image ? asText(*image) : std::string());
}

Json Categories::get(const std::string& key, const std::optional<std::string>& tableKey) const {
  const Json* v = platform::member(lvlData, key);
  if (!v) return Json();
  if (!tableKey) return *v;
  if (!v->is_object()) return Json();
  const Json* inner = platform::member(*v, *tableKey);
  return inner ? *inner : Json();
}

Json Categories::getCategoryValue(const std::string& id, const std::string& key) const {
  auto& logger = run_.use<tamsel::Logger>();
  const Json* categories = platform::member(lvlData, "categories");
  const Json* category = categories ? platform::member(*categories, id) : nullptr;
  if (!category) {
    logger.log("WARNING: Category " + id + " doesn't exist");
    return Json();
  }
  const Json* v = platform::member(*category, key);
  const Json value = v ? *v : Json();
  logger.log("getCategoryValue: Returning " + asText(value));
  return value;
}

std::optional<std::pair<Json, Json>> Categories::getBoardStarLevels(const Json& numItems) const {
  run_.use<tamsel::Logger>().log("getBoardStarLevels");
  const Json* boards = platform::member(lvlData, "boards");
  if (!boards || !boards->is_array()) return std::nullopt;
  for (const auto& board : *boards) {
    const Json* items = platform::member(board, "items");
    // Compared as JSON values, so 12 matches 12 or 12.0 but not the text "12".
    if (items && *items == numItems) {
      const Json* three = platform::member(board, "3stars");
      const Json* two = platform::member(board, "2stars");
      // A matching board without thresholds still answers a pair, with null in the empty place,
      // which differs from finding no board.
      return std::pair{three ? *three : Json(), two ? *two : Json()};
    }
  }
  return std::nullopt;
}

}  // namespace engines::flashcard_engine::levels
