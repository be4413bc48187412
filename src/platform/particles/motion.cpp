/*
 * Gives a particle its starting state from its type's parameters, moves it frame by frame until a
 * cause of death appears, and answers touch tests and drawing views from that state. Birth fixes
 * position, velocity, rotation, opacity, scale and sheet frame; each later step updates them in
 * place, reading the parameters through the type the particle holds. Randomness comes from the
 * caller's generator, so adding, dropping or reordering a draw changes what a given seed produces.
 * Angles are 0 for up and grow clockwise with y pointing down, which is why velocities use sin for
 * x and minus cos for y.
 */
#include "platform/particles/motion.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/sheet.hpp"

namespace platform::particles {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGravity = 980;        // units per second squared for a weight of 1
constexpr double kMinStartScale = 0.0001;
constexpr double kWanderEasing = 1.0 / 8;
constexpr double kTimeSlack = 1e-6;     // ms; absorbs rounding of summed frame times

double radians(double degrees) { return degrees * kPi / 180; }

// The direction of a vector in the kit's convention: 0 up, clockwise, y pointing down.
double headingOf(double dx, double dy) { return std::atan2(dx, -dy) * 180 / kPi; }

double uniform01(std::mt19937& rng) { return std::uniform_real_distribution<double>(0, 1)(rng); }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Turns the velocity clockwise on screen and keeps its length: straight up (0, -1) turned by 90
// becomes (1, 0), to the right. Both results are computed before either is stored, since each
// needs the old vx and vy.
void rotateVelocity(LiveParticle& p, double degrees) {
  double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
  double vx = p.vx * c - p.vy * s;
  double vy = p.vy * c + p.vx * s;
  p.vx = vx;
  p.vy = vy;
}

void wander(LiveParticle& p, const ParticleParams& k, double dtMs, std::mt19937& rng) {
  p.wanderClock += dtMs;
  // An interval of 0 draws a new target every frame rather than looping without end.
  if (k.wanderInterval <= 0 || p.wanderClock >= k.wanderInterval) {
    // No amount: the target is the heading itself, with no number drawn for it (a thousand
    // sparks keeping their heading every frame).
    p.targetHeading = k.wanderAmount == 0 ? p.heading : p.heading + k.wanderAmount * (uniform01(rng) - 0.5);
    // Keeps the time past the interval so the rhythm does not drift. With an interval of 100 and a
    // clock of 230, one target is drawn and 30 ms carry over.
    p.wanderClock = k.wanderInterval > 0 ? std::fmod(p.wanderClock, k.wanderInterval) : 0;
  }
  // Closes an eighth of the gap on each call, whatever dtMs is: from heading 0 towards 40 the
  // first step is 5, the next 4.375. Heading and velocity turn by the same step, so they stay in
  // line.
  double step = (p.targetHeading - p.heading) * kWanderEasing;
  if (step == 0) return;
  p.heading += step;
  rotateVelocity(p, step);
}

void bounce(LiveParticle& p, const Bounds& screen) {
  // The velocity test leaves a particle that is beyond an edge but already on its way back alone;
  // without it, such a particle would be turned outwards again.
  bool offTop = p.y < screen.top && p.vy < 0;
  bool offBottom = p.y > screen.bottom && p.vy > 0;
  if (!offTop && !offBottom) return;
  // Mirrors the overshoot at the edge: with the top at 0, a y of -3 becomes 3. The headings are
  // mirrored too (30 becomes 150), or wandering would go on easing towards the edge just left.
  p.y = offTop ? 2 * screen.top - p.y : 2 * screen.bottom - p.y;
  p.vy = -p.vy;
  p.heading = 180 - p.heading;
  p.targetHeading = 180 - p.targetHeading;
}

void fade(LiveParticle& p, const ParticleParams& k, double ageBefore, double dtMs) {
  double fadingIn = dtMs;
  // Splits a frame that crosses the delay. With a delay of 500, an age before the frame of 490 and
  // a frame of 20 ms, 10 ms fade in and 10 ms fade out. The age before the step is needed because
  // p.age has already moved on.
  if (k.fadeOutSpeed != 0) fadingIn = std::clamp(k.fadeOutDelay - ageBefore, 0.0, dtMs);
  p.alpha = std::min(1.0, p.alpha + k.fadeInSpeed * fadingIn / 1000);
  if (k.fadeOutSpeed != 0) {
    p.alpha = std::min(1.0, p.alpha + k.fadeOutSpeed * (dtMs - fadingIn) / 1000);
  }
}

void grow(LiveParticle& p, const ParticleParams& k, double seconds) {
  double change = k.scaleInSpeed * seconds;
  if (k.maxScale > 0 && change > 0) {
    // A particle born larger than maxScale is left at its size, not pulled down to the limit.
    if (p.scale < k.maxScale) p.scale = std::min(p.scale + change, k.maxScale);
  } else {
    p.scale = std::max(0.0, p.scale + change);
  }
}

// A centre exactly on an edge still counts as inside. Bouncing particles can leave only sideways,
// as the top and bottom turn them back.
bool outside(const LiveParticle& p, const Bounds& screen, bool bouncing) {
  if (p.x < screen.left || p.x > screen.right) return true;
  return !bouncing && (p.y < screen.top || p.y > screen.bottom);
}

}  // namespace

LiveParticle spawnParticle(std::shared_ptr<const TypeData> type, double x, double y,
                           double direction, std::mt19937& rng) {
  const ParticleParams& k = type->params;
  LiveParticle p;
  double offX = 0, offY = 0;
  if (k.emissionShape == EmissionShape::line) {
    // The line lies across the emitter's direction: perpendicular to (sin d, -cos d).
    double t = k.radius * (2 * uniform01(rng) - 1);
    // For direction 0 (up) this gives (t, 0), a level line running up to radius to either side of
    // the emitter.
    offX = t * std::cos(radians(direction));
    offY = t * std::sin(radians(direction));
  } else if (k.emissionShape == EmissionShape::ring) {
    double a = 360 * uniform01(rng);
    offX = k.radius * std::sin(radians(a));
    offY = -k.radius * std::cos(radians(a));
  }
  p.x = x + offX;
  p.y = y + offY;
  double base = direction;
  // A birth point right on the emitter has no outward direction, so it flies up, at 0.
  if (k.flyOutwards) base = (offX != 0 || offY != 0) ? headingOf(offX, offY) : 0;

  double flight = base + k.directionSpread * (uniform01(rng) - 0.5);
  double speed = k.startSpeed + uniform01(rng) * k.speedSpread;
  // The cap keeps a huge spread within the range of int before the cast. Fractions are dropped:
  // 2.7 draws 1 or 2.
  int spread = static_cast<int>(std::floor(std::min(k.rotationSpread, 1e9)));
  double turn = spread >= 1 ? std::uniform_int_distribution<int>(1, spread)(rng) : 0;
  p.rotation = k.startRotation + turn + base;
  if (k.wander) {
    // A wanderer flies where its image is turned, so the flight angle drawn from directionSpread
    // is replaced; its draw has still been taken from the generator.
    flight = p.rotation;
    p.heading = p.targetHeading = p.rotation;
  }
  p.vx = std::sin(radians(flight)) * speed;
  p.vy = -std::cos(radians(flight)) * speed;
  // At speed 0 there is no path to point along, so the rotation worked out above stays.
  if (k.faceMotion && speed != 0) p.rotation = headingOf(p.vx, p.vy);

  p.alpha = std::min(1.0, k.startAlpha + uniform01(rng) * k.alphaSpread);
  p.scale = (k.startScale == 0 ? kMinStartScale : k.startScale) + uniform01(rng) * k.scaleSpread;
  p.color = k.color;
  if (k.sheet) {
    // An empty list must not reach the first draw, where size() - 1 would wrap around. A sheet
    // without frames leaves the frame at 0.
    if (!k.frames.empty())
      p.frame = k.frames[std::uniform_int_distribution<std::size_t>(0, k.frames.size() - 1)(rng)];
    else if (k.sheet->frameCount() > 0)
      p.frame = std::uniform_int_distribution<int>(1, k.sheet->frameCount())(rng);
  }
  // Moved last: k refers into the object that type points to, and the particle now keeps that
  // object alive.
  p.type = std::move(type);
  return p;
}

std::optional<DeathCause> advanceParticle(LiveParticle& p, double dtMs, const Bounds& screen,
                                          std::mt19937& rng) {
  const ParticleParams& k = p.type->params;
  double seconds = dtMs / 1000;
  double ageBefore = p.age;
  p.age += dtMs;

  // A frame long enough to turn the drag past zero stops the particle instead of reversing it.
  double drag = std::max(0.0, 1 + seconds * k.speedChange);
  p.vx *= drag;
  p.vy *= drag;
  p.vy += k.weight * kGravity * seconds;
  if (k.wander) wander(p, k, dtMs, rng);
  // The position uses the velocity after drag, weight and wandering. Bouncing comes next, so the
  // rotation and the screen test below see the mirrored state.
  p.x += p.vx * seconds;
  p.y += p.vy * seconds;
  if (k.bounceVertically && screen.set) bounce(p, screen);

  if (k.faceMotion) {
    if (p.vx != 0 || p.vy != 0) p.rotation = headingOf(p.vx, p.vy);
  } else {
    p.rotation += k.rotationChange * seconds;
  }
  fade(p, k, ageBefore, dtMs);
  grow(p, k, seconds);
  p.color = Color{clamp01(p.color.r + k.colorChange.r * seconds),
                  clamp01(p.color.g + k.colorChange.g * seconds),
                  clamp01(p.color.b + k.colorChange.b * seconds)};

  // The order of these tests decides the cause reported when several hold in one frame, with the
  // lifetime first. The slack lets frame times that sum to just under the lifetime still end the
  // particle in that frame.
  if (p.age >= k.lifeTime - kTimeSlack) return DeathCause::lifeTime;
  if (p.alpha < 0) return DeathCause::fadedOut;
  if (k.endOutsideScreen && screen.set && outside(p, screen, k.bounceVertically)) {
    return DeathCause::leftScreen;
  }
  return std::nullopt;
}

bool particleUnder(const LiveParticle& p, double x, double y) {
  const ParticleParams& k = p.type->params;
  // For a 16 by 8 particle at scale 2 the radius is 16. Squared distances are compared, which
  // spares a square root, and a point on the rim counts as a hit.
  double r = 0.5 * std::max(k.width, k.height) * p.scale;
  double dx = x - p.x, dy = y - p.y;
  return dx * dx + dy * dy <= r * r;
}

ParticleView viewOf(const LiveParticle& p) {
  const ParticleParams& k = p.type->params;
  ParticleView v;
  v.id = p.id;
  v.image = k.image;
  v.typeName = p.type->name;
  v.x = p.x;
  v.y = p.y;
  v.width = k.width;
  v.height = k.height;
  v.rotation = p.rotation;
  v.scale = p.scale;
  // The particle's own opacity can fall below 0, which is how fading out is noticed, so only the
  // view is limited to 0 to 1.
  v.alpha = clamp01(p.alpha);
  v.color = p.color;
  v.blend = k.blendMode;
  // A plain pointer without ownership: the view must not outlive the particle's hold on its type.
  v.sheet = k.sheet.get();
  v.frame = p.frame;
  return v;
}

}  // namespace platform::particles
