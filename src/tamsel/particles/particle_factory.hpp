#pragma once
// tamsel.particles.particle_factory (`particle_factory`): turns a reward record into effects of
// the particle kit: a looping reward emitter at an edge of the screen whose particles (images,
// or frames of a sprite sheet) a touch ends, and one-shot sub-bursts fired at a point in a
// colour. The only state is the touch callback of the reward started last. Log tag
// "PARTICLE FACTORY" for its debug line; its other lines pass their text as the tag.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/files.hpp"
#include "platform/particles/params.hpp"
#include "platform/particles/system.hpp"
#include "platform/run.hpp"

namespace tamsel::particles {

using ParticleCallback = std::function<void(platform::particles::ParticleTouch&)>;

struct SpriteSheetReward {
  std::string descriptionName;  // the sheet description module
  std::string imageSheetName;   // its image in the resource folder
  std::optional<std::vector<int>> frames;  // frame numbers from 1; all of them when absent
};

struct Reward {
  std::string name;                 // the emitter's name (and a sheet reward's type name)
  std::vector<std::string> images;  // image file names (image rewards, sub-bursts)
  platform::particles::ParticleParams params;  // the factory adds image, sheet and touch handler
  // "bottom", "top", "left", "bottomleft", "right", "bottomright"; else the bottom centre.
  std::optional<std::string> position;
  std::optional<SpriteSheetReward> spriteSheet;
  std::optional<double> particles_per_second;  // sheet rewards; default 10
  ParticleCallback callback;  // when a particle of a reward is touched away
};

struct BurstParams {
  float x = 0, y = 0;
  std::optional<std::string> color;  // "#RRGGBB": the start colour of subparticle_name
  std::string subparticle_name;
};

class ParticleFactory {
 public:
  static constexpr const char* kTag = "PARTICLE FACTORY";
  static constexpr const char* kRewardFolder = "assets/game/rewards/";

  explicit ParticleFactory(platform::Run& run);

  // Builds and starts the looping reward emitter of the record (its params gain what the
  // factory sets). Images come from assetsPath + "rewards/" (default "assets/game/rewards/")
  // of the folder (default the resource folder). Image rewards start one image a second, each
  // for four seconds; a missing image is logged and skipped without delaying the next.
  // Particles are drawn in the particle layer above every scene; a group only gets a log line.
  void initiateReward(Reward& particle, platform::Group* group = nullptr,
                      const std::optional<std::string>& assetsPath = std::nullopt,
                      std::optional<platform::Folder> directory = std::nullopt);
  // Prepares (does not start) the emitter subparticleemitter: the type subparticlename made from
  // params with a random image of particle's images, 100 a second for 100 ms.
  void initiateSubParticle(const Reward& particle, const std::string& subparticlename,
                           const std::string& subparticleemitter, platform::particles::ParticleParams params,
                           const std::optional<std::string>& assetsPath = std::nullopt,
                           std::optional<platform::Folder> directory = std::nullopt);
  // Moves the emitter to (x, y), sets the start colour and starts it; only the log line when
  // there is no such emitter.
  void startEmitter(const std::string& name, const BurstParams& params);
  void deleteReward(const std::string& reward);
  // Every emitter, type and particle of the kit.
  void cleanup();

 private:
  platform::particles::ParticleSystem& kit();
  void initiateSheetReward(Reward& particle, platform::particles::ParticleSystem& kit);
  std::string imageFolder(const std::optional<std::string>& assetsPath) const;
  platform::Run& run_;
  ParticleCallback callback_;
};

}  // namespace tamsel::particles
