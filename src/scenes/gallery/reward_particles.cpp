// Gallery host "reward_particles": the reward particle factory. An image reward rises from the
// bottom, one kind of picture a second; a sheet reward rises from the bottom-left corner with
// the gems sheet's frames; a touch ends a particle; a tap on the pad fires a coloured burst.
#include <random>

#include "platform/display/shapes.hpp"
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/particles/particle_factory.hpp"

namespace scenes::gallery {

namespace {

using tamsel::particles::ParticleFactory;
using tamsel::particles::Reward;

// Drives one shared particle factory in two ways. start() registers a burst under a name, and taps
// on the pad fire it with a colour picked at random. The buttons start and stop two named rewards,
// which share the settings of rising(). Names tie the calls together: the one used to delete a
// reward must be the one it was started under. cleanUp() clears the factory, which doesn't belong
// to the host.
const char* const kBurstColours[] = {"#FF5252", "#FFD740", "#69F0AE", "#40C4FF", "#E040FB"};

platform::particles::ParticleParams rising() {
  platform::particles::ParticleParams p;
  p.width = p.height = 46;
  p.startSpeed = 150;
  p.speedSpread = 70;
  p.directionSpread = 36;
  p.lifeTime = 6000;
  p.rotationSpread = 40;
  p.rotationChange = 20;
  return p;
}

class RewardParticlesHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    float cx = (area.xMin + area.xMax) / 2;
    // The pad covers the whole area and is made before the buttons, so they lie above it.
    auto pad = platform::newRect(&view, cx, (area.yMin + area.yMax) / 2, area.width(), area.height());
    pad->name = "gallery_burst_pad";
    pad->fill = platform::paintFromHex("#1E2240");
    pad->addEventListener(platform::EventType::Tap, [this](platform::Event& e) {
      // Both ends are included, so 0 to 4 must match the five entries of kBurstColours; a change
      // to the list needs a change here.
      std::uniform_int_distribution<int> pick(0, 4);
      factory().startEmitter("burst", {e.x, e.y, kBurstColours[pick(run_.runtime().random())], "spark"});
      note("burst");
      return true;
    });
    float y = area.yMin + 30;
    actionButton(run_, view, "gallery_image_reward", "Pictures", cx - 100, y, 92, [this] { imageReward(); });
    actionButton(run_, view, "gallery_sheet_reward", "Gems", cx, y, 92, [this] { sheetReward(); });
    actionButton(run_, view, "gallery_stop_rewards", "Stop", cx + 100, y, 92, [this] {
      factory().deleteReward("pictures");
      factory().deleteReward("gems");
      note("stopped");
    }, "#C14A4A");
  }
  // The burst must be registered before the pad can fire it, and its "spark" and "burst" are the
  // names the pad's listener passes. It starts from rising() and makes the particles smaller (22
  // for 46), shorter-lived (700 for 6000) and spread over 360 instead of 36; speed and rotation
  // stay the same.
  void start() override {
    Reward burst;
    burst.name = "bursts";
    burst.images = {"star.png", "heart.png"};
    auto p = rising();
    p.width = p.height = 22;
    p.lifeTime = 700;
    p.directionSpread = 360;
    p.fadeOutDelay = 300;
    p.fadeOutSpeed = 2.5;
    factory().initiateSubParticle(burst, "spark", "burst", p);
  }
  void cleanUp() override { factory().cleanup(); }

 private:
  ParticleFactory& factory() { return run_.use<ParticleFactory>(); }

  // Holds what both rewards have in common; the callers add the pictures or the sheet. The name is
  // also the key for deleteReward().
  Reward base(const std::string& name) {
    Reward r;
    r.name = name;
    r.params = rising();
    r.callback = [this](platform::particles::ParticleTouch&) { note("touched a particle"); };
    return r;
  }
  void imageReward() {
    // Drops the reward of an earlier tap first, so repeated taps restart it and don't pile up a
    // second one under the same name.
    factory().deleteReward("pictures");
    Reward r = base("pictures");
    r.images = {"balloon_red.png", "star.png", "heart.png", "gift.png"};
    factory().initiateReward(r);
    note("pictures: one kind a second");
  }
  void sheetReward() {
    factory().deleteReward("gems");
    Reward r = base("gems");
    r.position = "bottomleft";
    // Set for the gems only; the picture reward keeps the default rate of Reward.
    r.particles_per_second = 4;
    r.spriteSheet = tamsel::particles::SpriteSheetReward{"assets.game.rewards.gems", "assets/game/rewards/gems.png",
                                                          std::nullopt};
    factory().initiateReward(r);
    note("gems from the sheet");
  }
};

}  // namespace

GALLERY_DEFINE_HOST(reward_particles, RewardParticlesHost)

}  // namespace scenes::gallery
