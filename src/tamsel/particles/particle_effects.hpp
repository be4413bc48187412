#pragma once
// tamsel.particles.particle_effects: the catalogue of named parameter sets ("presets") for
// particle types of the particle-effects kit, in the kit's JSON keys (see
// platform::particles::paramsFromJson). Radii given as a share of `w` or `h` are computed from
// the screen globals at the catalogue's first load. Presets are shared records: whoever names
// a preset holds the catalogue's record itself, so a change made through one holder (a start
// colour) is seen by all of them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::particles {

using Preset = std::shared_ptr<platform::Json>;

class ParticleEffects {
 public:
  explicit ParticleEffects(platform::Run& run);
  // The preset of that name, or nullptr.
  Preset get(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Preset> presets_;
};

}  // namespace tamsel::particles
