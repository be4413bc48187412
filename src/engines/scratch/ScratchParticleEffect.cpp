#include "engines/scratch/ScratchParticleEffect.hpp"

namespace engines::scratch {

ScratchParticleEffect::ScratchParticleEffect(platform::Run&) {
  auto& p = settings_;
  p.image = IMAGE;
  p.width = 10;
  p.height = 10;
  p.startAlpha = 1;
  p.fadeInSpeed = 50;
  p.fadeOutDelay = 150;
  p.fadeOutSpeed = -10;
  p.startScale = 0.5;
  p.scaleSpread = 1;
  p.scaleInSpeed = 2;
  p.maxScale = 3;
  p.rotationSpread = 360;
  p.rotationChange = 70;
  p.startSpeed = 100;
  p.speedSpread = 200;
  p.speedChange = 0;
  p.weight = 0;
  p.directionSpread = 360;
  // Wandering with no interval and no amount: each spark keeps the heading of its birth rotation.
  p.wander = true;
  p.wanderInterval = 0;
  p.wanderAmount = 0;
  p.lifeTime = 400;
  p.endOutsideScreen = true;
}

}  // namespace engines::scratch
