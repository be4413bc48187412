/*
 * Answers category and level lookups from a copy of the configuration entry taken at construction,
 * so a configuration changed later is not seen here. Lookups go by category name and then by level
 * name, and the files of a level are read through the runtime's display and file services on each
 * call. nextLevel steps on from the record that setCurrent stored, so setCurrent with a category
 * has to come first.
 */
#include "engines/pixel_paint/levels.hpp"

#include "platform/files.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/logger.hpp"

namespace engines::pixel_paint {

namespace {

std::string textField(const Json& record, const char* key) {
  const Json* v = platform::member(record, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

Levels::Levels(platform::Run& run) : run_(run) {
  if (const Json* entry = run.use<tamsel::configuration::App>().getEngineConfig("pixel")) config_ = *entry;
}

// The pointer points into config_ and stays valid because only the constructor sets config_. A
// record without a textual name reads as "", so it matches a search for "".
const Json* Levels::category(const std::string& name) const {
  const Json* list = config_ ? platform::member(*config_, "categories") : nullptr;
  if (!list || !list->is_array()) return nullptr;
  for (auto& c : *list)
    if (textField(c, "category") == name) return &c;
  return nullptr;
}

std::optional<std::vector<std::string>> Levels::getCategories() const {
  if (!config_) return std::nullopt;
  std::vector<std::string> names;
  if (const Json* list = platform::member(*config_, "categories"); list && list->is_array())
    for (auto& c : *list) names.push_back(textField(c, "category"));
  return names;
}

std::optional<Json> Levels::getLevels(const std::string& name) const {
  const Json* c = category(name);
  const Json* levels = c ? platform::member(*c, "levels") : nullptr;
  if (!levels) return std::nullopt;
  return *levels;
}

void Levels::setCurrent(Json level, std::optional<std::string> category) {
  current_ = std::move(level);
  category_ = std::move(category);
}

std::optional<std::string> Levels::fileOf(const Json& level, const std::string& suffix) const {
  std::string path = textField(level, "path"), name = textField(level, "name");
  if (name.empty()) {
    run_.use<tamsel::Logger>().warning(kTag, "A level record without a name");
    return std::nullopt;
  }
  // Path "a", name "b" and suffix ".json" give "a/b.json"; an empty path gives "b.json", with no
  // leading slash.
  return (path.empty() ? "" : path + "/") + name + suffix;
}

std::shared_ptr<platform::Image> Levels::getThumbForLevel(const Json& level) const {
  auto file = fileOf(level, ".thumb.png");
  auto image = file ? run_.runtime().display().newImage(nullptr, *file) : nullptr;
  if (file && !image) run_.use<tamsel::Logger>().warning(kTag, "Thumbnail " + *file + " not found");
  return image;
}

std::optional<Json> Levels::getDataForLevel(const Json& level) const {
  auto file = fileOf(level, ".json");
  if (!file) return std::nullopt;
  return run_.runtime().files().loadTable(*file, platform::Folder::Resource);
}

std::optional<Json> Levels::nextLevel() {
  if (!category_) return std::nullopt;
  const Json* c = category(*category_);
  const Json* levels = c ? platform::member(*c, "levels") : nullptr;
  if (!levels || !levels->is_array() || levels->empty()) return std::nullopt;
  std::string name = textField(current_, "name");
  for (size_t i = 0; i < levels->size(); ++i) {
    if (textField((*levels)[i], "name") != name) continue;
    // The remainder wraps the step: in a list of 3, index 2 gives (2 + 1) % 3 = 0. The first
    // record with the current name counts, so names need to be unique within a category.
    current_ = (*levels)[(i + 1) % levels->size()];
    return current_;
  }
  return std::nullopt;
}

}  // namespace engines::pixel_paint
