/*
 * Simulates one particle emitter from its description. Each step first moves and ages the living
 * particles, then removes those whose life is over, and last adds the births due for the elapsed
 * time. spawn draws a particle's random values once, at birth, and liveParticles blends size and
 * colour between the start and end values by age. Times are in milliseconds, while speeds, gravity
 * and the emission rate are per second.
 */
#include "platform/particles/described_emitter.hpp"

#include <algorithm>
#include <cmath>

namespace platform::particles {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Lets a sum such as 0.9999999999 count as one whole birth instead of slipping to the next step
// through rounding.
constexpr double kCountSlack = 1e-9;

// Spreads evenly to both sides: 10 with a range of 2 gives 8 to 12. Without a range no random
// number is drawn.
double around(double value, double range, std::mt19937& rng) {
  if (range <= 0) return value;
  return value + std::uniform_real_distribution<double>(-range, range)(rng);
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

ColorAlpha aroundColour(const ColorAlpha& c, const ColorAlpha& range, std::mt19937& rng) {
  // Braces evaluate from left to right, so the draws come in the order red, green, blue, alpha and
  // a seeded generator repeats the same colours.
  return ColorAlpha{clamp01(around(c.r, range.r, rng)), clamp01(around(c.g, range.g, rng)),
                    clamp01(around(c.b, range.b, rng)), clamp01(around(c.a, range.a, rng))};
}

double mix(double from, double to, double t) { return from + (to - from) * t; }

}  // namespace

DescribedEmitter::DescribedEmitter(EmitterDescription description, double x, double y)
    : description_(std::move(description)), x_(x), y_(y) {}

bool DescribedEmitter::moveTo(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  x_ = x;
  y_ = y;
  return true;
}

// Living particles and the id counter are kept, so ids stay unique across restarts.
void DescribedEmitter::start() {
  emitting_ = true;
  elapsed_ = 0;
  owed_ = 0;
}

void DescribedEmitter::stop() { emitting_ = false; }

DescribedEmitter::Particle DescribedEmitter::spawn(std::mt19937& rng) {
  const EmitterDescription& d = description_;
  Particle p{};
  p.id = nextId_++;
  p.x = around(x_, d.sourceRangeX, rng);
  p.y = around(y_, d.sourceRangeY, rng);
  double heading = around(d.direction, d.directionRange, rng) * kPi / 180;
  double speed = around(d.speed, d.speedRange, rng);
  // Degrees turn from negative y towards positive x: 0 gives (0, -speed) and 90 gives (speed, 0).
  p.vx = std::sin(heading) * speed;
  p.vy = -std::cos(heading) * speed;
  p.life = std::max(0.0, around(d.life, d.lifeRange, rng));
  p.startSize = std::max(0.0, around(d.startSize, d.startSizeRange, rng));
  // A negative end size means no change, so the particle keeps the start size drawn for it.
  p.endSize = d.endSize < 0 ? p.startSize : std::max(0.0, around(d.endSize, d.endSizeRange, rng));
  p.rotation = around(d.rotation, d.rotationRange, rng);
  p.rotationSpeed = around(d.rotationSpeed, d.rotationSpeedRange, rng);
  p.startColor = aroundColour(d.startColor, d.startColorRange, rng);
  p.endColor = aroundColour(d.endColor, d.endColorRange, rng);
  return p;
}

void DescribedEmitter::step(double dtMs, std::mt19937& rng) {
  // Written as a negation so that NaN is refused too.
  if (!(dtMs > 0) || !std::isfinite(dtMs)) return;
  const EmitterDescription& d = description_;
  double seconds = dtMs / 1000;
  for (auto& p : particles_) {
    p.age += dtMs;
    // Velocity changes before position, so gravity already acts on the movement of the same step.
    p.vx += d.gravityX * seconds;
    p.vy += d.gravityY * seconds;
    p.x += p.vx * seconds;
    p.y += p.vy * seconds;
    p.rotation += p.rotationSpeed * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life - 1e-6; });

  if (!emitting_) return;
  double from = elapsed_, to = elapsed_ + dtMs;
  elapsed_ = to;
  // Only time within the duration earns births: with a duration of 100, a step from 90 to 106
  // counts 10 ms. A negative duration never ends.
  double until = d.duration < 0 ? to : std::min(to, d.duration);
  // The fraction carries over: at 50 per second, steps of 16 ms owe 0.8, then 1.6, which gives no
  // birth, then one with 0.6 left.
  owed_ += d.emissionRate * std::max(0.0, until - from) / 1000;
  double whole = std::floor(owed_ + kCountSlack);
  // The slack can round up past what is owed, and the remainder must not go below zero.
  owed_ = std::max(0.0, owed_ - whole);
  for (double i = 0; i < whole; ++i) {
    // A full emitter skips births rather than saving them up for later.
    if (particles_.size() >= static_cast<std::size_t>(d.maxParticles)) break;
    particles_.push_back(spawn(rng));
  }
  if (d.duration >= 0 && to >= d.duration - 1e-6) emitting_ = false;
}

std::vector<ParticleView> DescribedEmitter::liveParticles() const {
  std::vector<ParticleView> views;
  views.reserve(particles_.size());
  for (const auto& p : particles_) {
    // A life of zero counts as fully aged, which avoids a division by zero.
    double t = p.life > 0 ? std::min(1.0, p.age / p.life) : 1.0;
    ParticleView v;
    v.id = p.id;
    v.image = description_.textureFileName;
    v.x = p.x;
    v.y = p.y;
    v.width = v.height = mix(p.startSize, p.endSize, t);
    v.rotation = p.rotation;
    v.scale = 1;
    v.color = Color{mix(p.startColor.r, p.endColor.r, t), mix(p.startColor.g, p.endColor.g, t),
                    mix(p.startColor.b, p.endColor.b, t)};
    v.alpha = mix(p.startColor.a, p.endColor.a, t);
    v.blend = description_.blendMode;
    views.push_back(v);
  }
  return views;
}

}  // namespace platform::particles
