/*
 * Holds entities in memory as JSON objects, with load() as the shared way in for get(), set() and
 * at(). An entity enters the map from its file, or as an empty object when set() or at() finds
 * none. The system listener calls save(), which writes the whole map, entities that were only read
 * included.
 */
#include "tamsel/DataManager.hpp"

#include "platform/files.hpp"
#include "tamsel/logger.hpp"

namespace tamsel {

using platform::Folder;

namespace {

std::string fileOf(const std::string& entity) { return entity + ".json"; }

}  // namespace

DataManager::DataManager(platform::Run& run) : run_(run) {
  listener_ = run.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
    if (e.type == platform::SystemEvent::ApplicationSuspend || e.type == platform::SystemEvent::ApplicationExit) save();
    // Answering false leaves the event to the other listeners.
    return false;
  });
}

DataManager::~DataManager() { run_.runtime().listeners().remove(listener_); }

// Null stands for an unusable name, no readable file or a file without an object. The pointer
// stays good while entities are added, since std::map does not move its elements.
Json* DataManager::load(const std::string& entity) {
  if (auto it = entities_.find(entity); it != entities_.end()) return &it->second;
  if (!platform::isPlainName(fileOf(entity))) return nullptr;
  run_.runtime().console("load");
  auto value = run_.runtime().files().loadTable(fileOf(entity), Folder::ApplicationSupport);
  if (!value) return nullptr;
  if (!value->is_object()) {
    run_.use<Logger>().warning("DataManager", "Ignoring " + fileOf(entity) + ": it does not hold an object");
    return nullptr;
  }
  return &entities_.emplace(entity, std::move(*value)).first->second;
}

Json DataManager::get(const std::string& entity, const std::string& key) {
  Json* map = load(entity);
  const Json* v = map ? platform::member(*map, key) : nullptr;
  return v ? *v : Json();
}

void DataManager::set(const std::string& entity, const std::string& key, Json value) {
  Json* map = load(entity);
  if (!map) map = &entities_.emplace(entity, Json::object()).first->second;
  if (value.is_null()) map->erase(key);
  else (*map)[key] = std::move(value);
}

Json& DataManager::at(const std::string& entity, const std::string& key) {
  Json* map = load(entity);
  if (!map) map = &entities_.emplace(entity, Json::object()).first->second;
  // A missing key is created as null; if the caller leaves it so, get() still answers null.
  return (*map)[key];
}

bool DataManager::save() {
  auto& logger = run_.use<Logger>();
  // One failure is remembered but does not stop the loop, so the remaining entities are still
  // written.
  bool all = true;
  for (auto& [entity, map] : entities_) {
    logger.log("DataManager", "saving", entity, map);
    if (!platform::isPlainName(fileOf(entity))) {
      // The name would lead out of the folder; such an entity lives in memory only.
      logger.error("DataManager", "Not saving entity " + entity + ": not a plain file name");
      all = false;
    } else if (!run_.runtime().files().saveTable(map, fileOf(entity), Folder::ApplicationSupport)) {
      logger.warning("DataManager", "Could not write " + fileOf(entity) + "; it is written at the next save");
      all = false;
    }
  }
  return all;
}

}  // namespace tamsel
