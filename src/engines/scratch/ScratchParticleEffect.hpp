#pragma once
// engines.scratch.ScratchParticleEffect: the parameter set of the sparks that fly while the
// cover is rubbed (small circles, gone about 250 ms after birth).
#include "platform/particles/params.hpp"
#include "platform/run.hpp"

namespace engines::scratch {

class ScratchParticleEffect {
 public:
  static constexpr const char* IMAGE = "engines/scratch/assets/circle.png";
  explicit ScratchParticleEffect(platform::Run&);
  // The spark set; white until the surface colours a copy of it.
  const platform::particles::ParticleParams& particleSettings() const { return settings_; }

 private:
  platform::particles::ParticleParams settings_;
};

}  // namespace engines::scratch
