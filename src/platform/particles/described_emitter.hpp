#pragma once
// One emitter that runs entirely from an emitter description, apart from the kit's named
// emitters and types; it emits from construction on, as its description says.
#include <random>
#include <vector>

#include "platform/particles/emitter_description.hpp"
#include "platform/particles/view.hpp"

namespace platform::particles {

class DescribedEmitter {
 public:
  // An emitter at (x, y) in content units, emitting at once.
  explicit DescribedEmitter(EmitterDescription description, double x = 0, double y = 0);

  // Later particles are born around the new point; living ones fly on where they are. A
  // non-finite point is refused with false.
  bool moveTo(double x, double y);
  double x() const { return x_; }
  double y() const { return y_; }

  // Begins the description's emission anew from this moment.
  void start();
  // Ends the emission; living particles live out their lives.
  void stop();
  // True while the emitter still emits (its duration has not run out and it was not stopped).
  bool emitting() const { return emitting_; }
  // True once it no longer emits and its last particle has ended.
  bool finished() const { return !emitting_ && particles_.empty(); }

  // Advances the particles by dtMs, ends those whose life is over, then emits; dtMs <= 0 does
  // nothing.
  void step(double dtMs, std::mt19937& rng);

  // Living particles in draw order, bottom first; the image view stays valid as long as this
  // emitter does.
  std::vector<ParticleView> liveParticles() const;
  std::size_t liveCount() const { return particles_.size(); }
  const EmitterDescription& description() const { return description_; }

 private:
  struct Particle {
    std::uint64_t id;
    double x, y, vx, vy;
    double age, life;
    double startSize, endSize;
    double rotation, rotationSpeed;
    ColorAlpha startColor, endColor;
  };

  Particle spawn(std::mt19937& rng);

  EmitterDescription description_;
  double x_, y_;
  bool emitting_ = true;
  double elapsed_ = 0;
  double owed_ = 0;
  std::uint64_t nextId_ = 1;
  std::vector<Particle> particles_;
};

}  // namespace platform::particles
