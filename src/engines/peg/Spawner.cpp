/*
 * Cycles puzzle spots between a shared available list, used as a queue, and a reserved record that
 * ConsumeLocation searches for the spot to give back.
 */
#include "engines/peg/Spawner.hpp"

#include "tamsel/logger.hpp"

namespace engines::peg {

namespace {

constexpr const char* kTag = "Spawner";

// The size counts only where `given` has one: (10, 20) without a size matches an entry (10, 20,
// 50, 50), while a given width of 50 fails against an entry without a width.
bool matches(const SpawnLocation& entry, const SpawnLocation& given) {
  if (entry.x != given.x || entry.y != given.y) return false;
  if (given.width && entry.width != given.width) return false;
  if (given.height && entry.height != given.height) return false;
  return true;
}

}  // namespace

Spawner::Spawner(platform::Run& run, SpawnLocations locations)
    : availableSpawnLocations(locations ? std::move(locations) : std::make_shared<std::vector<SpawnLocation>>()),
      run_(run) {
  run_.use<tamsel::Logger>().debug(kTag, "init");
}

std::optional<SpawnLocation> Spawner::ReserveLocation() {
  run_.use<tamsel::Logger>().debug(kTag, "ReserveLocation");
  if (availableSpawnLocations->empty()) return std::nullopt;
  // Copied before the erase, which would invalidate a reference to the front element.
  SpawnLocation location = availableSpawnLocations->front();
  availableSpawnLocations->erase(availableSpawnLocations->begin());
  reservedSpawnLocations.push_back(location);
  return location;
}

void Spawner::ConsumeLocation(const SpawnLocation& location) {
  run_.use<tamsel::Logger>().debug(kTag, "ConsumeLocation");
  for (auto& entry : reservedSpawnLocations)
    if (matches(entry, location)) {
      // The stored entry goes back, not the argument, so a size the caller left out is kept.
      availableSpawnLocations->push_back(entry);
      return;
    }
}

std::optional<SpawnLocation> Spawner::ConsumeAndReserveLocation(const SpawnLocation& location) {
  run_.use<tamsel::Logger>().debug(kTag, "ConsumeAndReserveLocation");
  // Giving back comes first, so with an empty available list the caller can get the same spot
  // again.
  ConsumeLocation(location);
  return ReserveLocation();
}

int Spawner::GetAvailableLocationCount() const {
  run_.use<tamsel::Logger>().debug(kTag, "GetAvailableLocationCount");
  return static_cast<int>(availableSpawnLocations->size());
}

bool Spawner::HasAvailableLocation() const {
  run_.use<tamsel::Logger>().debug(kTag, "HasAvailableLocation");
  return GetAvailableLocationCount() > 0;
}

}  // namespace engines::peg
