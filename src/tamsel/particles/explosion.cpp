/*
 * Plays a burst by giving each piece its own short random delay and then a tween that moves, fades
 * and shrinks it. newExplosion looks up the image and sets the timers; firePiece later creates one
 * piece and hands it to the tween, which removes it at the end. The timers call back into this
 * object, so it must outlive them.
 */
#include "tamsel/particles/explosion.hpp"

#include <cmath>
#include <random>

#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::particles {

namespace {

// Both bounds are included, so 0 to 359 gives each whole degree once.
int uniformInt(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

}  // namespace

platform::Json Explosion::newExplosion(const platform::GroupPtr& group, float x, float y,
                                       std::optional<float> scaleFactor) {
  std::string image = run_.use<imageresources::ImageResources>().getObject("glitter");
  float factor = scaleFactor.value_or(1.0f);
  // Written as a negated comparison so that NaN is caught too; negative and infinite factors also
  // fall back to 1.
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1;  // a zero factor would divide by zero
  auto& rt = run_.runtime();
  // A weak reference lets the group be destroyed while timers are pending; firePiece checks for
  // that.
  std::weak_ptr<platform::Group> weak = group;
  for (int i = 0; i < kPieces; ++i) {
    double delay = uniformInt(rt.random(), 0, 100);
    rt.timers().performWithDelay(delay, [this, weak, image, x, y, factor](platform::TimerEvent&) {
      firePiece(weak, image, x, y, factor);
    });
  }
  return platform::Json::object();
}

void Explosion::firePiece(const std::weak_ptr<platform::Group>& weak, const std::string& image, float x, float y,
                          float factor) {
  auto group = weak.lock();
  if (!group || group->isRemoved() || !group->parent()) {
    run_.use<Logger>().error(kTag, "explosion error");
    return;
  }
  auto& rt = run_.runtime();
  auto piece = rt.display().newImageRect(group.get(), image, kPieceSize, kPieceSize);
  if (!piece) {
    run_.use<Logger>().warning(kTag, "glitter image " + image + " cannot be loaded");
    return;
  }
  piece->setFillColor(1, 1, 1, 1);
  // A factor of 2 draws the 40-unit piece at 20 units and shrinks it to 4. The distances flown are
  // not scaled.
  piece->xScale = piece->yScale = 1 / factor;
  piece->toBack();
  const double radians = uniformInt(rt.random(), 0, 359) * 3.14159265358979323846 / 180.0;
  const float radius = static_cast<float>(uniformInt(rt.random(), 70, 120));
  // Sine goes to x and cosine to y, and start and end share them, so the piece stays on one ray.
  // At 90 degrees with radius 100 it flies from x + 35 to x + 100 at an unchanged y.
  const float s = static_cast<float>(std::sin(radians)), c = static_cast<float>(std::cos(radians));
  piece->x = x + kStartRadius * s;
  piece->y = y + kStartRadius * c;
  platform::TweenParams fly;
  fly.time = uniformInt(rt.random(), 300, 600);
  fly.tag = kTweenTag;
  fly.set(platform::Prop::Alpha, 0)
      .set(platform::Prop::XScale, 0.2f / factor)
      .set(platform::Prop::YScale, 0.2f / factor)
      .set(platform::Prop::X, x + radius * s)
      .set(platform::Prop::Y, y + radius * c);
  // Removing an already removed piece (its group went first) does nothing.
  fly.onComplete = [](platform::DisplayObject& o) { o.removeSelf(); };
  rt.tweens().to(piece, fly);
}

}  // namespace tamsel::particles
