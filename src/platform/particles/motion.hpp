#pragma once
// Birth and per-frame motion of one particle of the kit's emitters.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/particles/params.hpp"
#include "platform/particles/view.hpp"

namespace platform::particles {

// A particle type's values as they stood when a particle was born; later changes to the type
// make a new TypeData, so living particles keep the values they were born with.
struct TypeData {
  std::string name;
  ParticleParams params;
};

struct LiveParticle {
  std::uint64_t id = 0;
  std::uint64_t emitterId = 0;
  std::shared_ptr<const TypeData> type;
  double x = 0, y = 0;
  double vx = 0, vy = 0;  // units per second, y down
  double age = 0;         // ms since birth
  double alpha = 1, scale = 1, rotation = 0;
  int frame = 0;          // the sheet frame shown, for sheet types
  Color color;
  double heading = 0, targetHeading = 0, wanderClock = 0;  // wandering only
  std::optional<DeathCause> ending;                        // set once it has ended
};

// A new particle of `type` from an emitter at (x, y) turned `direction` degrees.
LiveParticle spawnParticle(std::shared_ptr<const TypeData> type, double x, double y,
                           double direction, std::mt19937& rng);

// Advances one particle by dtMs; answers why it ended in this frame, if it did.
std::optional<DeathCause> advanceParticle(LiveParticle& p, double dtMs, const Bounds& screen,
                                          std::mt19937& rng);

// Whether (x, y) lies within the particle's touch radius: half its larger side times its scale.
bool particleUnder(const LiveParticle& p, double x, double y);

ParticleView viewOf(const LiveParticle& p);

}  // namespace platform::particles
