/*
 * Builds the preset catalogue once, in the constructor, by layering small shared JSON fragments
 * and then the values particular to each preset. The finished objects move into shared records in
 * presets_, which get hands out by name and names lists. No preset is added or replaced after
 * construction, though a holder can change a record's contents.
 */
#include "tamsel/particles/particle_effects.hpp"

#include "tamsel/globals.hpp"

namespace tamsel::particles {

using platform::Json;

namespace {

// The parts several presets share.
Json fadeInThenOut() { return {{"startAlpha", 0}, {"fadeInSpeed", 2}, {"fadeOutSpeed", 0.01}, {"fadeOutDelay", 500}}; }
// One side length for both width and height, so presets using it describe square particles.
Json size(double side) { return {{"width", side}, {"height", side}}; }
// Pairs emission shape 1 with its radius; presets with another shape set emissionShape themselves
// and leave this fragment out.
Json line(double radius) { return {{"emissionShape", 1}, {"radius", radius}}; }
Json wander() { return {{"wander", true}, {"wanderInterval", 300}, {"wanderAmount", 30}}; }

// Later parts win: update overwrites a key that is already present, so shared fragments go first
// and a preset's own values last. Each part must be a JSON object, because update rejects other
// types. The parts are copied into the result, so a fragment can be used again unchanged.
Json merged(std::initializer_list<Json> parts) {
  Json out = Json::object();
  for (const auto& p : parts) out.update(p);
  return out;
}

}  // namespace

ParticleEffects::ParticleEffects(platform::Run& run) {
  const auto& g = run.use<Globals>();
  // Screen sizes are read here once, so a later change to the globals does not reach the presets.
  // With w = 320, shoot_up gets a radius of 160, confettiShootUp 32 and confetti 320.
  const double w = g.w, h = g.h;
  // The closing startAlpha of 0.5 replaces the 0 from fadeInThenOut, while that fragment's fade
  // speeds and delay stay. Moving the last part forward would bring the 0 back. Both slide presets
  // start from this object and differ in startRotation alone.
  Json slide = merged({size(96), line(0.5 * h), fadeInThenOut(),
                       {{"startSpeed", 100}, {"speedChange", 0.1}, {"weight", -0.01}, {"directionSpread", 15},
                        {"lifeTime", 10000}, {"endOutsideScreen", true}, {"startAlpha", 0.5}}});
  // Shared by shoot_up and confettiShootUp. It holds neither size nor emission line, so each
  // preset adds what it needs around it.
  Json shootUp = {{"startSpeed", 550}, {"speedChange", -1}, {"weight", 0.2}, {"directionSpread", 30},
                  {"lifeTime", 10000}, {"endOutsideScreen", true}, {"rotationChange", 70}, {"rotationSpread", 50}};
  // Braces holding key and value pairs become JSON objects, while a plain list such as the three
  // colorChange numbers becomes an array. The two confetti presets include no size fragment, so
  // their records have no width or height key. A key left out here is absent from the record, not
  // zero.
  std::map<std::string, Json> table = {
      {"slide_right", merged({slide, {{"startRotation", 270}}})},
      {"slide_left", merged({slide, {{"startRotation", 90}}})},
      {"shoot_up", merged({size(96), line(0.5 * w), shootUp})},
      {"shoot_right",
       merged({size(96),
               {{"startSpeed", 150}, {"speedSpread", 200}, {"speedChange", 0}, {"weight", 0.1},
                {"directionSpread", 0.7}, {"faceMotion", true}, {"bounceVertically", true}, {"emissionShape", 0},
                {"radius", 1}, {"lifeTime", 6000}, {"endOutsideScreen", true}, {"startScale", 0},
                {"scaleInSpeed", 5}, {"maxScale", 1}}})},
      {"confettiShootUp", merged({line(0.1 * w), shootUp, {{"startScale", 0.08}, {"scaleSpread", 0.13}}})},
      {"confetti", merged({line(w), fadeInThenOut(),
                           {{"startSpeed", 2}, {"speedSpread", 0.5}, {"speedChange", -1}, {"weight", 0.1},
                            {"directionSpread", 70}, {"lifeTime", 7000}, {"endOutsideScreen", true},
                            {"startRotation", 120}, {"rotationChange", 35}, {"rotationSpread", 100},
                            {"startScale", 0.08}, {"scaleSpread", 0.13}}})},
      {"drop", merged({size(96), line(0.5 * w), fadeInThenOut(),
                       {{"startSpeed", 0}, {"speedChange", -1.7}, {"weight", 0.1}, {"lifeTime", 7000},
                        {"endOutsideScreen", true}, {"startRotation", 120}, {"rotationChange", 35},
                        {"rotationSpread", 80}}})},
      {"balloon", merged({size(110), line(0.5 * w), fadeInThenOut(), wander(),
                          {{"startSpeed", 10}, {"speedChange", -1.7}, {"weight", -0.1}, {"directionSpread", 0.5},
                           {"lifeTime", 10000}, {"endOutsideScreen", false}}})},
      {"bubble", merged({size(96), line(0.5 * w), fadeInThenOut(), wander(),
                         {{"startSpeed", 10}, {"speedSpread", 10}, {"speedChange", -2}, {"weight", -0.1},
                          {"directionSpread", 0.5}, {"lifeTime", 10000}, {"endOutsideScreen", false},
                          {"startScale", 0.6}, {"scaleSpread", 0.4}}})},
      {"bubble_pop", merged({size(40),
                             {{"startSpeed", 200}, {"speedSpread", 200}, {"speedChange", -4}, {"weight", -0.2},
                              {"directionSpread", 360}, {"emissionShape", 0}, {"lifeTime", 3000},
                              {"endOutsideScreen", true}, {"startAlpha", 1}, {"fadeOutSpeed", -1},
                              {"fadeOutDelay", 500}, {"startScale", 0.5}, {"scaleInSpeed", 1}, {"maxScale", 1.5},
                              {"rotationSpread", 360}}})},
      {"pop", merged({size(16),
                      {{"startSpeed", 500}, {"speedSpread", 500}, {"speedChange", -4}, {"weight", 0.4},
                       {"directionSpread", 360}, {"emissionShape", 0}, {"lifeTime", 3000}, {"endOutsideScreen", true},
                       {"startAlpha", 1}, {"alphaSpread", 0.3}, {"fadeOutSpeed", -1}, {"fadeOutDelay", 500},
                       {"startScale", 0.5}, {"scaleInSpeed", 3}, {"maxScale", 1.5}, {"rotationChange", 70},
                       {"rotationSpread", 360}}})},
      {"starsAndFireworks",
       merged({size(256),
               {{"startSpeed", 10}, {"speedSpread", 20}, {"speedChange", -0.5}, {"weight", 0.008},
                {"directionSpread", 360}, {"flyOutwards", true}, {"emissionShape", 2}, {"radius", 20},
                {"lifeTime", 5000}, {"endOutsideScreen", true}, {"startAlpha", 0}, {"alphaSpread", 0.25},
                {"fadeInSpeed", 2}, {"fadeOutSpeed", -0.3}, {"fadeOutDelay", 500}, {"startScale", 0.45},
                {"scaleSpread", 0.15}, {"scaleInSpeed", 0.5}, {"blendMode", "add"},
                {"colorChange", {-0.39, -0.39, -0.39}}}})},
  };
  // Each name gets its own record, so changing slide_left does not touch slide_right although both
  // came from the same fragment. The loop variable is a non-const reference, which lets the JSON
  // be moved instead of copied; the local table is not used afterwards.
  for (auto& [name, params] : table) presets_[name] = std::make_shared<Json>(std::move(params));
}

// Although the method is const, the returned pointer gives write access to the catalogue's record.
// A caller that wants private changes must copy the JSON first. An unknown name is not logged, so
// the caller has to test for nullptr.
Preset ParticleEffects::get(const std::string& name) const {
  auto it = presets_.find(name);
  return it == presets_.end() ? nullptr : it->second;
}

// The map keeps its keys sorted, so the names come in byte order, from "balloon" to
// "starsAndFireworks", and not in the order of the table above.
std::vector<std::string> ParticleEffects::names() const {
  std::vector<std::string> out;
  for (auto& [name, p] : presets_) out.push_back(name);
  return out;
}

}  // namespace tamsel::particles
