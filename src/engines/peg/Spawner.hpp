#pragma once
// engines.peg.Spawner: the pool of spots where waiting pieces of a peg puzzle appear. Locations
// are taken from the front of the available list and given back at its end. Logs each
// operation's name at debug level under "Spawner".
#include <memory>
#include <optional>
#include <vector>

#include "platform/run.hpp"

namespace engines::peg {

// A spot's centre on the screen and its size (content units); the size may be absent.
struct SpawnLocation {
  float x = 0, y = 0;
  std::optional<float> width, height;
  bool operator==(const SpawnLocation&) const = default;
};

using SpawnLocations = std::shared_ptr<std::vector<SpawnLocation>>;

class Spawner {
 public:
  // The list becomes the available list itself (not a copy); nullptr counts as an empty list.
  Spawner(platform::Run& run, SpawnLocations locations);

  SpawnLocations availableSpawnLocations;
  // Every location handed out so far; entries are never taken out.
  std::vector<SpawnLocation> reservedSpawnLocations;

  // Takes the first available location and records it as reserved; none when none is left.
  std::optional<SpawnLocation> ReserveLocation();
  // Gives the first reserved entry equal to `location` (x and y, and the size where `location`
  // has one) back at the end of the available list; nothing when there is none.
  void ConsumeLocation(const SpawnLocation& location);
  // ConsumeLocation, then ReserveLocation's answer.
  std::optional<SpawnLocation> ConsumeAndReserveLocation(const SpawnLocation& location);
  int GetAvailableLocationCount() const;
  bool HasAvailableLocation() const;

 private:
  platform::Run& run_;
};

}  // namespace engines::peg
