#pragma once
// tamsel.particles.particles: the particle registry, keyed by event name. For an event it
// builds the engine's own emitter from a description file under tamsel/particles/ (put on
// screen through the particle service), or hands out a named reward whose parameter set comes
// from a preset of tamsel.particles.particle_effects. Empty until init; log tag "particles".
//
// An emitter entry: {"path": folder under tamsel/particles/, "emitter": description file,
// "particle": image file}. A reward map: {name: {"param_set", "params", "subparticle":
// {"param_set", "params", "color"}, and any keys for whoever plays it}}.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/json.hpp"
#include "platform/particles/described_emitter.hpp"
#include "platform/run.hpp"
#include "tamsel/particles/particle_effects.hpp"

namespace tamsel::particles {

// A reward entry with its parameter sets resolved. `params` is the preset itself when the
// entry names one (shared with every other holder of that preset), else the entry's own set.
struct RegistryReward {
  std::string name;
  platform::Json entry;  // the entry as configured
  Preset params;
  struct Sub {
    Preset params;
    std::optional<std::string> color;
  };
  std::optional<Sub> subparticle;
};

class Particles {
 public:
  static constexpr const char* kTag = "particles";
  static constexpr const char* kFolder = "tamsel/particles/";

  explicit Particles(platform::Run& run) : run_(run) {}

  // Keeps the configuration as the registry, replacing an earlier one. A null configuration
  // logs "Particles config file is missing. Bailing out." and throws AssertionError.
  void init(const platform::Json& config);
  // The description and image paths of the event's emitter entry, or no value.
  std::optional<std::pair<std::string, std::string>> getEmitterAndParticle(const std::string& event) const;
  // A new emitter for the event, on screen at (0, 0) until the caller moves it, or nullptr
  // (nothing logged) when the event has no emitter entry or its description cannot be read.
  std::shared_ptr<platform::particles::DescribedEmitter> newEmitter(const std::string& event);
  // The reward `name` of the event (a random one for "random"), the registry's own record
  // completed in place; nullptr with a warning when there is none.
  std::shared_ptr<RegistryReward> getReward(const std::string& event, const std::string& name);

 private:
  const platform::Json* entry(const std::string& event) const;
  platform::Run& run_;
  platform::Json config_ = platform::Json::object();
  std::map<std::string, std::map<std::string, std::shared_ptr<RegistryReward>>> rewards_;
};

}  // namespace tamsel::particles
