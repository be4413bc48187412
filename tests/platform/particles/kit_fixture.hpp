#pragma once
// A particle system on a 1024 x 768 screen with a captured log and a fixed random seed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/particles/system.hpp"

namespace particles_test {

using namespace platform::particles;

inline constexpr double kFrame = 1000.0 / 60;

class Kit : public ::testing::Test {
 protected:
  Kit() {
    sys.setScreenBounds(0, 0, 1024, 768);
    sys.setLogHook([this](const std::string& line) { logs.push_back(line); });
    sys.startAnimation();
  }

  // Steps on a fixed frame until `ms` have passed (the last frame may be shorter).
  void runFor(double ms, double dt = kFrame) {
    while (ms > 1e-9) {
      double d = std::min(dt, ms);
      sys.step(d, rng);
      ms -= d;
    }
  }

  // A type that lives long and ignores the screen's edges, for counting births.
  static ParticleParams lasting() {
    ParticleParams p;
    p.lifeTime = 1e9;
    p.endOutsideScreen = false;
    return p;
  }

  // One new particle of `params` (type "one") from an emitter "single" at (x, y), born in a
  // 1 ms step; answers its view at birth.
  ParticleView emitOne(const ParticleParams& params, double x = 500, double y = 400,
                       double direction = 0) {
    const std::size_t before = sys.liveCount();
    sys.createType("one", params);
    sys.createEmitter("single", x, y, direction);
    sys.attach("single", "one", 1000, 1, 0);
    sys.startEmitter("single");
    sys.step(1, rng);
    EXPECT_EQ(sys.liveCount(), before + 1);
    return sys.liveParticles().back();
  }

  ParticleSystem sys;
  std::mt19937 rng{7};
  std::vector<std::string> logs;
};

}  // namespace particles_test
