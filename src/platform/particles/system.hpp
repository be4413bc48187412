#pragma once
// The particle-effects kit: named emitters that throw particles of named types, moved frame by
// frame on a fixed time step; no drawing of its own (the renderer reads forEachLive()).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.hpp"
#include "platform/particles/params.hpp"
#include "platform/particles/view.hpp"

namespace platform::particles {

// One particle that ended: where it was at that moment and what it was.
struct ParticleDeath {
  std::uint64_t id = 0;
  double x = 0, y = 0;
  std::string typeName;
  std::string emitterName;
  DeathCause cause = DeathCause::lifeTime;
};

using DeathHandler = std::function<void(const ParticleDeath&)>;
using LogHook = std::function<void(const std::string&)>;

// An emitter as it stands: position in content units, direction in degrees (0 up, clockwise).
struct EmitterInfo {
  std::string name;
  double x = 0, y = 0, direction = 0;
  bool running = false;
  double elapsedMs = 0;  // since its last start
  bool looping = false;
};

class ParticleSystem {
 public:
  explicit ParticleSystem(Bounds screen = {});
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // Receives one line per refused call (unknown emitter or type, bad value); none by default.
  void setLogHook(LogHook hook);
  // The visible area in content units used for endOutsideScreen and bounceVertically. An empty
  // or non-finite area is refused with a log line and false.
  bool setScreenBounds(double left, double top, double right, double bottom);
  const Bounds& screenBounds() const;

  // Stops the animation and removes every particle, type and emitter with its death handler.
  // Particles removed this way vanish without reaching any death handler.
  void clear();
  // step() does nothing until this is called, and again after clear().
  void startAnimation();
  bool animating() const;

  // An emitter that draws nothing and does not repeat; an existing one of that name is replaced
  // (its particles in flight then end without a death report). Non-finite values: a log line,
  // false and no emitter.
  bool createEmitter(const std::string& name, double x, double y, double direction);
  // False (and a log line) when there is no such emitter; its particles in flight fly on.
  bool deleteEmitter(const std::string& name);
  std::optional<EmitterInfo> findEmitter(const std::string& name) const;
  // Later particles are born at the new point or direction; false and a log line when unknown
  // or not finite.
  bool moveEmitter(const std::string& name, double x, double y);
  bool turnEmitter(const std::string& name, double direction);
  // Starts all attached types anew from this moment; unknown name: a log line and false.
  bool startEmitter(const std::string& name);
  // A looping emitter starts over each time its last attached type has finished, until it is
  // deleted; unknown name: a log line and false.
  bool setLooping(const std::string& name, bool looping);
  // Called after the frame (or touch) in which a particle of that emitter ended, once per
  // particle. False and a log line for an unknown emitter.
  bool setDeathHandler(const std::string& name, DeathHandler handler);

  // Copies `params` into the type `name`, replacing an existing type of that name.
  void createType(const std::string& name, const ParticleParams& params);
  // Changes one parameter, by its JSON key (see setParam), of the particles born from now on;
  // living particles keep their values. False and a log line for an unknown type, key or value.
  bool setTypeParameter(const std::string& name, const std::string& key, const Json& value);
  // The same through a function that edits a copy of the type's parameters.
  bool changeType(const std::string& name, const std::function<void(ParticleParams&)>& edit);
  // The type's current parameters, or nullptr; valid until the type is next changed or cleared.
  const ParticleParams* typeParams(const std::string& name) const;

  // The type emits `ratePerSecond` particles per second from `delayMs` after each start of the
  // emitter for `durationMs`. False and a log line for an unknown name or a negative value.
  bool attach(const std::string& emitter, const std::string& type, double ratePerSecond,
              double durationMs, double delayMs);

  // Advances every particle and running emitter by dtMs, then reports the deaths. Does nothing
  // while the animation is stopped, for dtMs <= 0, or when called from inside a touch handler.
  void step(double dtMs, std::mt19937& rng);
  // Hands the touch phase to the living particles under (x, y) that have a touch handler, from
  // the top (newest) down until one answers true; answers whether one did.
  bool touch(double x, double y, TouchPhase phase);

  // Living particles in draw order, bottom first. Emission beyond kMaxLiveParticles living
  // particles is dropped, with one log line.
  std::vector<ParticleView> liveParticles() const;
  // The same views handed to `visit` one by one, without gathering them (a frame draws a
  // thousand).
  void forEachLive(const std::function<void(const ParticleView&)>& visit) const;
  std::size_t liveCount() const;
  // Whether step() has work: the animation runs and a particle lives or an emitter still emits.
  bool busy() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace platform::particles
