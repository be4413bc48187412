/*
 * Sets up reward emitters in the run's particle system, fed by single images or by a sprite sheet,
 * and small sub-particle bursts beside them. initiateReward places an emitter, attaches particle
 * types and starts it. initiateSubParticle only prepares an emitter and its type; startEmitter
 * later moves, colours and fires it. Emitters and types are found by name, so the same names must
 * be used across these calls. The latest reward's callback is kept in callback_ and serves touches
 * on every reward.
 */
#include "tamsel/particles/particle_factory.hpp"

#include <random>

#include "platform/particles/particles_service.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/scripts/ui/sheetHandler.hpp"
#include "tamsel/sprites/sheet_layout.hpp"

namespace tamsel::particles {

namespace kit_ = platform::particles;

namespace {

struct Placement {
  double x, y, direction;
};

// Names must match exactly; an absent or unknown one gives the bottom centre. On a 320 by 480
// screen "bottomleft" gives (1, 432) with direction 40, and the fallback gives (160, 480) with
// direction 0.
Placement placeFor(const std::optional<std::string>& position, float w, float h) {
  std::string p = position.value_or("");
  if (p == "top") return {w / 2.0, 0, 180};
  if (p == "left") return {0, h / 2.0, 90};
  if (p == "bottomleft") return {1, 0.9 * h, 40};
  if (p == "right") return {w, h / 2.0, 270};
  if (p == "bottomright") return {w - 1.0, 0.9 * h, 320};
  return {w / 2.0, h, 0};
}

}  // namespace

ParticleFactory::ParticleFactory(platform::Run& run) : run_(run) {}

kit_::ParticleSystem& ParticleFactory::kit() { return run_.runtime().service<kit_::ParticlesService>().system(); }

// The path is joined as it is, so it must end in a slash: "pack/" gives "pack/rewards/".
std::string ParticleFactory::imageFolder(const std::optional<std::string>& assetsPath) const {
  return assetsPath ? *assetsPath + "rewards/" : std::string(kRewardFolder);
}

// Writes into the caller's Reward as it goes: onTouch, then image, or sheet and frames, are set in
// particle.params. The touch handler holds this factory and the logger, so both must outlive the
// particles.
void ParticleFactory::initiateReward(Reward& particle, platform::Group* group,
                                     const std::optional<std::string>& assetsPath,
                                     std::optional<platform::Folder> directory) {
  auto& logger = run_.use<Logger>();
  auto& g = run_.use<Globals>();
  auto& rt = run_.runtime();
  platform::Folder folder = directory.value_or(platform::Folder::Resource);
  logger.debug(kTag, "initiateReward", assetsPath.value_or(""), rt.files().folderPath(folder));
  std::string path = imageFolder(assetsPath);
  callback_ = particle.callback;

  // The local name hides the method, so this-> is required; a bare kit() would refer to the
  // variable being declared.
  auto& kit = this->kit();
  kit.startAnimation();
  Placement at = placeFor(particle.position, g.w, g.h);
  kit.createEmitter(particle.name, g.w / 2.0, g.h, 0);
  kit.setLooping(particle.name, true);
  kit.moveEmitter(particle.name, at.x, at.y);
  kit.turnEmitter(particle.name, at.direction);

  // The callback of the reward started last answers for every reward's particles.
  particle.params.onTouch = [this, &logger](kit_::ParticleTouch& touch) {
    // A touch is its first phase; the particle ends there, so no later phase can reach it.
    if (touch.phase != platform::TouchPhase::Began) return false;
    logger.log("Particle destroyed");
    touch.end = true;
    // Calling a local copy keeps the callback intact if it starts another reward, which assigns
    // callback_ again.
    if (auto callback = callback_) callback(touch);
    return true;
  };

  if (particle.spriteSheet) {
    initiateSheetReward(particle, kit);
  } else {
    double delay = 0;
    // Shares a total rate of 3 among the listed images: four images get 0.75 each. Missing images
    // count too, so with one of the four absent the total is 2.25. The empty case avoids a
    // division by zero.
    double rate = particle.images.empty() ? 0 : 3.0 / static_cast<double>(particle.images.size());
    auto& images = run_.use<imageresources::ImageResources>();
    for (const std::string& name : particle.images) {
      particle.params.image = path + name;
      // The particle layer draws from the resource folder only.
      bool exists = folder == platform::Folder::Resource && images.isImageExistingOnFileSystem(particle.params.image, folder);
      if (!exists) {
        logger.log("Image " + name + " does not exist");
        continue;
      }
      // The type is named after the image, without the folder, and attach refers to it by that
      // name, so it is created first.
      kit.createType(name, particle.params);
      kit.attach(particle.name, name, rate, 4000, delay);
      // Moves on only after an image was attached, so a missing one leaves no gap: the attached
      // images get delays 0, 1000, 2000 and so on.
      delay += 1000;
      logger.log("Particle created.", particle.params.image);
    }
  }
  if (group) rt.console("Inserting emitter into group");
  kit.startEmitter(particle.name);
}

void ParticleFactory::initiateSheetReward(Reward& particle, kit_::ParticleSystem& kit) {
  const SpriteSheetReward& spec = *particle.spriteSheet;
  scripts::ui::Sheet sheet = run_.use<scripts::ui::SheetHandler>().createSheet(spec.descriptionName, spec.imageSheetName);
  particle.params.sheet = sheet.imageSheet;
  if (spec.frames) {
    particle.params.frames = *spec.frames;
  } else {
    // Without an explicit list the whole sheet is used, with frames numbered from 1: three entries
    // give 1, 2, 3. If the description has no frames array, the count is 0 and the list stays
    // empty.
    const Json* frames = platform::member(sprites::getSheet(sheet.info), "frames");
    int count = frames && frames->is_array() ? static_cast<int>(frames->size()) : 0;
    particle.params.frames.clear();
    for (int i = 1; i <= count; ++i) particle.params.frames.push_back(i);
    run_.runtime().console("frames created : " + std::to_string(count));
  }
  // The reward's name serves as both type name and emitter name, so a sheet reward has a single
  // type.
  kit.createType(particle.name, particle.params);
  kit.attach(particle.name, particle.name, particle.particles_per_second.value_or(10), 10000, 0);
}

// params is taken by value, so the image chosen here does not reach the caller's copy. With no
// images in the reward, the image already in params is kept.
void ParticleFactory::initiateSubParticle(const Reward& particle, const std::string& subparticlename,
                                          const std::string& subparticleemitter, kit_::ParticleParams params,
                                          const std::optional<std::string>& assetsPath,
                                          std::optional<platform::Folder> directory) {
  auto& g = run_.use<Globals>();
  auto& kit = this->kit();
  run_.use<Logger>().log("initiateSubParticle", particle.name);
  // The name may still belong to an earlier burst, so that emitter is deleted before a new one is
  // created under it.
  if (kit.findEmitter(subparticleemitter)) kit.deleteEmitter(subparticleemitter);
  if (!particle.images.empty()) {
    // The bounds are inclusive, hence size minus 1; on an empty list the unsigned subtraction
    // would wrap, which the check above prevents.
    std::uniform_int_distribution<std::size_t> pick(0, particle.images.size() - 1);
    params.image = assetsPath.value_or("assets/game/") + "rewards/" + particle.images[pick(run_.runtime().random())];
  }
  if (directory && *directory != platform::Folder::Resource)
    run_.use<Logger>().log("initiateSubParticle: particle images come from the resource folder");
  kit.createEmitter(subparticleemitter, g.w / 2.0, g.h, 0);
  kit.createType(subparticlename, params);
  kit.attach(subparticleemitter, subparticlename, 100, 100, 0);
}

void ParticleFactory::startEmitter(const std::string& name, const BurstParams& params) {
  run_.use<Logger>().log("startEmitter");
  auto& kit = this->kit();
  // An unknown name ends the call before the animation is started or a colour is changed.
  if (!kit.findEmitter(name)) return;
  // Also without a reward running, a burst must be stepped to be seen.
  kit.startAnimation();
  kit.moveEmitter(name, params.x, params.y);
  if (params.color) {
    if (auto c = platform::parseColor(*params.color)) {
      // The colour belongs to the particle type, not the emitter, so subparticle_name must be the
      // type name given to initiateSubParticle. A text that is no colour is logged and the burst
      // still starts, with the type's colour unchanged.
      kit.changeType(params.subparticle_name, [&](kit_::ParticleParams& p) { p.color = {c->r, c->g, c->b}; });
    } else {
      run_.use<Logger>().warning(kTag, "not a colour: " + *params.color);
    }
  }
  kit.startEmitter(name);
}

// Deletes the emitter alone; its particle types are not removed here. A name without an emitter is
// ignored, so repeated calls do no harm.
void ParticleFactory::deleteReward(const std::string& reward) {
  auto& kit = this->kit();
  if (kit.findEmitter(reward)) kit.deleteEmitter(reward);
}

// Acts on the whole particle system and not on one reward; callback_ keeps its value.
void ParticleFactory::cleanup() { kit().clear(); }

}  // namespace tamsel::particles
