/*
 * Turns the scratch entry of the configuration into checked values and paths for the scenes. The
 * constructor only keeps a pointer to the entry; the getters that need it go through entry(), and
 * those for picture names also through images(), so a missing block shows at first use and not at
 * construction. ScratchPack::fromJson stands between a raw record and its paths: level() and
 * createEngineIcon() both build a pack with it before they join a path.
 */
#include "engines/scratch/engine.hpp"

#include <algorithm>
#include <vector>

#include "platform/files.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::scratch {

using platform::member;

namespace {

// A value of another type counts as absent, so a number under "text" gives a pack without a title
// rather than an exception.
std::optional<std::string> optionalText(const Json& record, const char* key) {
  const Json* v = member(record, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

}  // namespace

// Only the name can reject a record, because it becomes a folder name in the paths below; text and
// winParticle may be absent.
std::optional<ScratchPack> ScratchPack::fromJson(const Json& record) {
  auto name = optionalText(record, "name");
  if (!name || !platform::isPlainName(*name)) return std::nullopt;
  return ScratchPack{*name, optionalText(record, "text"), optionalText(record, "winParticle")};
}

Engine::Engine(platform::Run& run) : run_(run) {
  config_ = run.use<tamsel::configuration::App>().getEngineConfig("scratch");
  run.use<tamsel::Logger>().log(TAG, "config", config_ ? *config_ : Json());
  auto& g = run.use<tamsel::Globals>();
  // A screen 320 units high gives an icon of 60 x 40.
  iconWidth_ = g.h * 1.5f / 8;
  iconHeight_ = g.h / 8;
}

const Json& Engine::entry() const {
  if (!config_) tamsel::assertionFailure("configuration/app.json has no engine of type \"scratch\"");
  return *config_;
}

const Json& Engine::images() const {
  const Json* block = member(entry(), "images");
  if (!block || !block->is_object()) tamsel::assertionFailure("the scratch engine configuration has no images block");
  return *block;
}

std::string Engine::imageName(const char* key) const {
  const Json* v = member(images(), key);
  if (!v || !v->is_string()) tamsel::assertionFailure(std::string("the scratch images block has no ") + key);
  return v->get<std::string>();
}

const Json& Engine::getLevels() const {
  const Json* levels = member(entry(), "levels");
  if (!levels || !levels->is_array()) tamsel::assertionFailure("the scratch engine configuration has no levels list");
  return *levels;
}

std::optional<ScratchPack> Engine::level(int scratchId) const {
  const Json& levels = getLevels();
  // The test for less than 1 comes first, so the cast never sees a negative number. In a list of
  // five, position 5 reads index 4 and position 6 answers nullopt.
  if (scratchId < 1 || static_cast<size_t>(scratchId) > levels.size()) return std::nullopt;
  auto pack = ScratchPack::fromJson(levels[scratchId - 1]);
  if (!pack) run_.use<tamsel::Logger>().error(TAG, "level without a usable name at position", scratchId);
  return pack;
}

std::string Engine::getLevelImageName() const { return imageName("level"); }
std::string Engine::getLevelThumbnailImageName() const { return imageName("thumb"); }

std::string Engine::getLevelBase() const {
  const Json* base = member(images(), "levelBase");
  return base && base->is_string() ? base->get<std::string>() : DEFAULT_LEVEL_BASE;
}

Json Engine::getLevelSoundsDir() const {
  const Json* dir = member(entry(), "levelSounds");
  return dir ? *dir : Json();
}

std::string Engine::levelImagePath(const ScratchPack& pack) const {
  // With the default base, a pack named "cat" and a level image "full.png", this gives
  // "assets/game/cat/full.png".
  return getLevelBase() + pack.name + "/" + getLevelImageName();
}

std::string Engine::thumbnailPath(const ScratchPack& pack) const {
  return getLevelBase() + pack.name + "/" + getLevelThumbnailImageName();
}

std::string Engine::voicePath(const std::string& name) {
  // For "cat" this is "assets/game/levels/cat/voice_cat.mp3"; a configured levelBase has no effect
  // here.
  return std::string(SOUND_FOLDER) + "/" + name + "/voice_" + name + ".mp3";
}

std::string Engine::nameSoundPath(const std::string& name) {
  return std::string(SOUND_FOLDER) + "/" + name + "/" + name + ".mp3";
}

platform::GroupPtr Engine::createEngineIcon() {
  const Json& levels = getLevels();
  // Must precede the shuffle, since front() of an empty vector is undefined.
  if (levels.empty()) tamsel::assertionFailure("the scratch engine configuration lists no levels");
  // Shuffle a copy, so that the configuration keeps its order.
  std::vector<Json> shuffled(levels.begin(), levels.end());
  std::shuffle(shuffled.begin(), shuffled.end(), run_.runtime().random());
  auto group = platform::newGroup();
  auto& display = run_.runtime().display();
  auto& logger = run_.use<tamsel::Logger>();
  if (auto pack = ScratchPack::fromJson(shuffled.front())) {
    std::string path = levelImagePath(*pack);
    if (!display.newImageRect(group.get(), path, iconWidth_, iconHeight_))
      logger.error(TAG, "cannot load the icon picture", path);
  } else {
    logger.error(TAG, "level without a usable name", shuffled.front());
  }
  // Added after the picture so that it is drawn on top, and added even when the picture failed to
  // load.
  if (!display.newImageRect(group.get(), SELECTION_OVERLAY, iconWidth_, iconHeight_))
    logger.error(TAG, "cannot load the icon overlay", SELECTION_OVERLAY);
  return group;
}

}  // namespace engines::scratch
