/*
 * Serves particle effects from one JSON configuration, which init must supply first. An event's
 * entry is told apart by its fields: an emitter entry gives newEmitter two file paths to build an
 * emitter from, and any other object is read by getReward as a map of rewards. Rewards are built
 * on first request and kept in rewards_, so later calls return the same record.
 */
#include "tamsel/particles/particles.hpp"

#include <random>
#include <vector>

#include "platform/particles/emitter_description.hpp"
#include "platform/particles/particles_service.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::particles {

using platform::Json;

namespace {

// An entry lacking any of the three strings counts as a reward map, so a half-filled emitter entry
// gives no emitter.
bool isEmitterEntry(const Json& e) {
  return e.is_object() && e.contains("path") && e["path"].is_string() && e.contains("emitter") &&
         e["emitter"].is_string() && e.contains("particle") && e["particle"].is_string();
}

// The preset named by `param_set`, else a record of the entry's own `params`.
Preset resolve(const Json& part, ParticleEffects& presets) {
  // A preset name that is not found falls through to the entry's own params, and without those to
  // an empty object.
  if (auto* set = platform::member(part, "param_set"); set && set->is_string())
    if (auto preset = presets.get(set->get<std::string>())) return preset;
  const Json* own = platform::member(part, "params");
  return std::make_shared<Json>(own && own->is_object() ? *own : Json::object());
}

}  // namespace

void Particles::init(const Json& config) {
  if (config.is_null()) {
    run_.use<Logger>().error(kTag, "Particles config file is missing. Bailing out.");
    assertionFailure("Particles config file is missing. Bailing out.");
  }
  // These records were built from the previous configuration; callers still holding one keep it
  // alive.
  config_ = config;
  rewards_.clear();
}

const Json* Particles::entry(const std::string& event) const {
  const Json* e = platform::member(config_, event);
  return e && e->is_object() ? e : nullptr;
}

std::optional<std::pair<std::string, std::string>> Particles::getEmitterAndParticle(const std::string& event) const {
  const Json* e = entry(event);
  if (!e || !isEmitterEntry(*e)) return std::nullopt;
  // With path "stars" and emitter "glow.json" the first result is
  // "tamsel/particles/stars/glow.json".
  std::string folder = std::string(kFolder) + (*e)["path"].get<std::string>() + "/";
  return std::make_pair(folder + (*e)["emitter"].get<std::string>(), folder + (*e)["particle"].get<std::string>());
}

std::shared_ptr<platform::particles::DescribedEmitter> Particles::newEmitter(const std::string& event) {
  auto paths = getEmitterAndParticle(event);
  if (!paths) return nullptr;
  auto& rt = run_.runtime();
  auto description = rt.files().loadTable(paths->first, platform::Folder::Resource);
  if (!description || !description->is_object()) return nullptr;
  (*description)["textureFileName"] = paths->second;
  std::string error;
  auto parsed = platform::particles::emitterDescriptionFromJson(*description, error);
  // A description that loads but does not parse is logged, unlike the silent returns above.
  if (!parsed) {
    run_.use<Logger>().warning(kTag, "emitter description " + paths->first + " has a bad " + error);
    return nullptr;
  }
  auto emitter = std::make_shared<platform::particles::DescribedEmitter>(std::move(*parsed));
  rt.service<platform::particles::ParticlesService>().addEmitter(emitter);
  return emitter;
}

std::shared_ptr<RegistryReward> Particles::getReward(const std::string& event, const std::string& name) {
  auto& logger = run_.use<Logger>();
  logger.log(kTag, "Get reward" + name + " for event " + event);
  const Json* map = entry(event);
  std::string chosen = name;
  // An empty map skips the draw, which keeps keys.size() - 1 from wrapping below zero; "random" is
  // then looked up as a plain name and normally ends in the warning.
  if (chosen == "random" && map && !isEmitterEntry(*map) && !map->empty()) {
    std::vector<std::string> keys;
    for (auto it = map->begin(); it != map->end(); ++it) keys.push_back(it.key());
    std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
    chosen = keys[pick(run_.runtime().random())];
  }
  const Json* configured = map && !isEmitterEntry(*map) ? platform::member(*map, chosen) : nullptr;
  if (!configured || !configured->is_object()) {
    logger.warning(kTag, "Couldn't find reward " + chosen + " for event " + event);
    return nullptr;
  }
  // Reached only for a valid reward, so failed lookups leave no empty slots behind.
  auto& slot = rewards_[event][chosen];
  const Json* sub = platform::member(*configured, "subparticle");
  if (sub && !sub->is_object()) sub = nullptr;
  if (!slot) {
    auto& presets = run_.use<ParticleEffects>();
    slot = std::make_shared<RegistryReward>();
    slot->name = chosen;
    slot->entry = *configured;
    slot->params = resolve(*configured, presets);
    if (sub) slot->subparticle = RegistryReward::Sub{resolve(*sub, presets), std::nullopt};
  }
  if (sub) {
    // The start colour lands in the (possibly shared) parameter set on every call, so every
    // holder of the same preset sees the colour set last.
    auto& s = *slot->subparticle;
    std::optional<platform::Color> colour;
    s.color.reset();
    if (const Json* c = platform::member(*sub, "color"); c && c->is_string()) {
      s.color = c->get<std::string>();
      colour = platform::parseColor(*s.color);
      if (!colour) logger.warning(kTag, "bad colour " + *s.color + " for reward " + chosen);
    }
    // Erasing matters as much as setting: a shared preset may still carry the colour that another
    // reward put there.
    if (colour) (*s.params)["color"] = {colour->r, colour->g, colour->b};
    else s.params->erase("color");
  }
  return slot;
}

}  // namespace tamsel::particles
