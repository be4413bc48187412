/*
 * Forwards the public calls of the scratch surface to a shared State that holds the picture,
 * cover, cells and progress. The record and the play area are stored before build reads them, so
 * restart and difficulty can build again from the same values. State refers back to this object
 * for the record and the names, while its listeners and timers hold State weakly and do nothing
 * once it is gone.
 */
#include "engines/scratch/Manager.hpp"

#include "engines/scratch/FilterEffects.hpp"
#include "engines/scratch/Manager_state.hpp"
#include "platform/particles/particles_service.hpp"
#include "tamsel/sound/sound.hpp"

namespace engines::scratch {

platform::particles::ParticleSystem& Manager::State::particles() {
  return run.runtime().service<platform::particles::ParticlesService>().system();
}

// watchScrapeTouch takes a weak pointer to State, which exists only once make_shared has finished,
// so it is called here and not from State's own constructor.
Manager::Manager(platform::Run& run) : s_(std::make_shared<State>(*this, run)) {
  run.use<tamsel::sound::Sound>();
  run.use<Engine>();
  run.use<FilterEffects>();
  run.use<ShowCatalogue>();
  s_->watchScrapeTouch();
}

Manager::~Manager() {
  auto& rt = s_->run.runtime();
  if (s_->voiceTimer) rt.timers().cancel(s_->voiceTimer);
  if (s_->frameListener) rt.listeners().remove(s_->frameListener);
  // The particle types hold handlers of this instance; the system outlives the modules.
  if (auto* service = rt.findService<platform::particles::ParticlesService>()) service->system().clear();
  // The cells sit on the stage and not in the caller's group, so removing that group would leave
  // them behind.
  for (auto& cell : s_->cells) cell->removeSelf();
}

ShownSize Manager::initWithScratchPack(const platform::GroupPtr& group, const ScratchPack& pack, float width,
                                       float height, const platform::Json& levelSoundsDir) {
  shouldBeDestroyed = false;
  s_->caller = group;
  s_->areaWidth = width;
  s_->areaHeight = height;
  s_->levelSoundsDir = levelSoundsDir;
  scratchPack = pack;
  return s_->build(group);
}

// The old picture goes even when there is no record to build from; the answer is then 0 x 0.
ShownSize Manager::restart(const platform::GroupPtr& group) {
  emitterName1.clear();
  emitterName2.clear();
  s_->removePicture();
  if (scratchPack.name.empty()) {
    s_->logger().error(TAG, "restart without a picture");
    return {};
  }
  return s_->build(group);
}

void Manager::difficulty(const platform::GroupPtr& group) {
  // The effect has to change before restart, because buildCover asks for the current one.
  s_->run.use<FilterEffects>().nextEffect();
  restart(group);
}

void Manager::destroy() {
  s_->particles().clear();
  s_->removePicture();
  s_->tint.reset();
}

void Manager::win() { s_->win(); }

std::shared_ptr<platform::Image> Manager::picture() const { return s_->picture; }
std::shared_ptr<platform::Snapshot> Manager::cover() const { return s_->cover; }
std::shared_ptr<platform::Rect> Manager::frame() const { return s_->frame; }
const std::vector<std::shared_ptr<platform::Rect>>& Manager::cells() const { return s_->cells; }
platform::GroupPtr Manager::titleGroup() const { return s_->title; }
int Manager::markedCount() const { return s_->progress.marked(); }
bool Manager::isWon() const { return s_->progress.won(); }
const std::string& Manager::effectName() const { return s_->effectName; }
std::optional<platform::Color> Manager::tint() const { return s_->tint; }
std::optional<int> Manager::scrapeChannel() const { return s_->scrapeChannel; }

}  // namespace engines::scratch
