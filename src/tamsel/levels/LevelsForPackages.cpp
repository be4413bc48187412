/*
 * Serves package configurations, loaded on demand and cached by package name, and separately holds
 * a state document read at construction. A system listener calls save on suspend and exit; the
 * destructor removes it because its callback captures this object.
 */
#include "tamsel/levels/LevelsForPackages.hpp"

#include "tamsel/PackageHandler.hpp"
#include "tamsel/levels/level_state_file.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::levels {

using platform::Json;

LevelsForPackages::LevelsForPackages(platform::Run& run) : run_(run), state_(readLevelState(run.runtime())) {
  listener_ = run.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
    if (e.type == platform::SystemEvent::ApplicationSuspend || e.type == platform::SystemEvent::ApplicationExit) save();
    return false;
  });
}

LevelsForPackages::~LevelsForPackages() { run_.runtime().listeners().remove(listener_); }

const Json* LevelsForPackages::getLevels(const std::string& pkg) {
  if (auto it = configs_.find(pkg); it != configs_.end()) return platform::member(it->second, "levels");
  auto where = run_.use<PackageHandler>().getPathToPackage(pkg);
  if (!where) return nullptr;
  auto doc = run_.runtime().files().loadTable(where->first + "/" + CONFIG_FILE, where->second);
  if (!doc || !doc->is_object()) return nullptr;
  // Map nodes stay put and no entry is erased, so returned pointers last as long as this object. A
  // document without "levels" is cached too.
  return platform::member(configs_.emplace(pkg, std::move(*doc)).first->second, "levels");
}

bool LevelsForPackages::save() {
  auto& logger = run_.use<Logger>();
  logger.debug("levels", "State: Save level state");
  const bool saved = mergeLevelState(run_.runtime(), [this](Json& doc) {
    // Only top-level keys are compared: if the file already has "a", its whole value stands, even
    // where the nested content differs.
    for (const auto& [key, value] : state_.items())
      if (!doc.contains(key)) doc[key] = value;
  });
  if (saved) logger.debug("levels", "LEVEL STATE SAVED");
  else logger.error("levels", "LEVEL STATE COULD NOT BE SAVED");
  return saved;
}

}  // namespace tamsel::levels
