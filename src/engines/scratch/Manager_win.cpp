// The win of a scratch picture: the cover goes, the picture grows and tilts, the title, the
// voice and name sound (or the completion sound), and the particle show with its pops and bursts.
#include <cctype>

#include "engines/scratch/Manager_state.hpp"
#include "platform/display/text.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace engines::scratch {

using platform::particles::ParticleDeath;
using platform::particles::ParticleTouch;

namespace {

// The title size is measured on this text and not on the picture's own name, so titles share one
// size on a given screen.
constexpr const char* TITLE_SAMPLE = "Long object Name";

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 can be where char is signed.
std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Prepares the emitters and types of the picture's show without starting them; startShow does that
// after the win. An unknown show name leaves show null, and the picture simply has no show.
void Manager::State::setUpShow() {
  show = run.use<ShowCatalogue>().pick(*owner.winParticle);
  if (!show) return;
  auto& ps = particles();
  auto& g = globals();
  owner.emitterName1 = "E1";
  popSound = std::string(ShowCatalogue::FOLDER) + show->sound;
  ps.createEmitter("E1", g.w / 2, g.h, 0);
  if (auto place = placementFor(show->position, g.w, g.h)) {
    ps.moveEmitter("E1", place->x, place->y);
    ps.turnEmitter("E1", place->direction);
  }
  std::weak_ptr<State> weak = weak_from_this();
  // Only deaths on E1 come here, so the burst particles of E2 do not set off further bursts.
  ps.setDeathHandler("E1", [weak](const ParticleDeath& death) {
    if (auto s = weak.lock()) s->onShowDeath(death);
  });
  if (show->subParticle) {
    owner.emitterName2 = "E2";
    owner.subParticleName = show->subParticle->image + "sub";
    ps.createEmitter("E2", g.w / 2, g.h, 0);
    // A copy, so the image path with its folder does not change the catalogue's record.
    auto burst = show->subParticle->params;
    burst.image = std::string(ShowCatalogue::FOLDER) + show->subParticle->image;
    ps.createType(owner.subParticleName, burst);
    ps.attach("E2", owner.subParticleName, 100, 100, 0);
  }
  // Kept as a double so that 5000 / n keeps its fraction. Four images give 1250 for each type,
  // with last arguments of 0, 500, 1000 and 1500.
  double n = static_cast<double>(show->images.size());
  for (size_t k = 0; k < show->images.size(); ++k) {
    auto params = show->params;
    params.image = std::string(ShowCatalogue::FOLDER) + show->images[k];
    // Every phase over a figure pops it, so a finger sliding across pops each one.
    params.onTouch = [weak](ParticleTouch& touch) {
      auto s = weak.lock();
      if (!s) return false;
      s->playFile(s->popSound);
      touch.end = true;
      return true;
    };
    // The image's file name doubles as the type name, which onShowDeath uses to find the burst
    // colour.
    ps.createType(show->images[k], params);
    ps.attach("E1", show->images[k], 3, 5000 / n, static_cast<double>(k) * 500);
  }
}

// Moves E2 to where a figure died and starts it there; a show without a burst has no second
// emitter name and stops at the first line.
void Manager::State::onShowDeath(const ParticleDeath& death) {
  if (owner.emitterName2.empty()) return;
  auto& ps = particles();
  ps.moveEmitter("E2", death.x, death.y);
  // Cuts a four-character ending such as ".png", so "star.png" looks up "star". Without a colour
  // for that name the burst type keeps the one it had.
  if (death.typeName.size() > 4) {
    if (auto colour = run.use<ShowCatalogue>().colorFor(death.typeName.substr(0, death.typeName.size() - 4)))
      ps.changeType(owner.subParticleName, [&](platform::particles::ParticleParams& p) { p.color = *colour; });
  }
  ps.startEmitter("E2");
}

void Manager::State::startShow() {
  if (show) particles().startEmitter("E1");
}

// Can run more than once for the same picture, so the voice timer and the title of an earlier run
// are replaced.
void Manager::State::win() {
  if (!picture) {
    logger().log(Manager::TAG, "win without a picture");
    return;
  }
  stopScrapeLoop();
  // The callback belongs to the scene whose layer holds the picture; once that layer is gone
  // the scene is too.
  auto group = caller.lock();
  if (owner.particlesStartCallback && group && !group->isRemoved()) owner.particlesStartCallback();
  if (!picture) return;  // the callback rebuilt or removed the picture
  if (cover) cover->alpha = 0;
  // Drawn once and used for all three objects, so picture, shadow and frame tilt together.
  float turn = static_cast<float>(randomInt(-5, 5));
  auto& tweens = run.runtime().tweens();
  for (platform::ObjectPtr o : {platform::ObjectPtr(picture), platform::ObjectPtr(shadow), platform::ObjectPtr(frame)}) {
    if (!o) continue;
    platform::TweenParams p;
    p.time = 3000;
    p.easing = "linear";
    p.set(platform::Prop::XScale, 1.15f).set(platform::Prop::YScale, 1.15f).set(platform::Prop::Rotation, turn);
    tweens.to(o, p);
  }
  if (owner.scratchPack.text) {
    buildTitle();
    // Remembers which picture the delay was started for; removePicture raises chain, and the later
    // steps then see a different number.
    std::uint64_t forChain = chain;
    std::weak_ptr<State> weak = weak_from_this();
    if (voiceTimer) run.runtime().timers().cancel(voiceTimer);
    voiceTimer = run.runtime().timers().performWithDelay(500, [weak, forChain](platform::TimerEvent&) {
      if (auto s = weak.lock()) s->voiceStep(forChain);
    });
  } else {
    playFile(Manager::COMPLETION_SOUND);
    startShow();
  }
}

void Manager::State::buildTitle() {
  auto group = caller.lock();
  if (!group) return;
  auto& g = globals();
  auto& fonts = run.use<tamsel::fonts::Fonts>();
  // Taller screens get a larger title box: at a height of 1000 it is 135 units above a ratio of
  // 1.5 and 90 otherwise.
  float boxHeight = g.aspectRatio > 1.5 ? g.h * 0.15f * 0.9f : g.h * 0.1f * 0.9f;
  std::string text = upperCase(*owner.scratchPack.text);
  float size = static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, TITLE_SAMPLE, 0.8f * g.w, boxHeight));
  if (title) title->removeSelf();
  title = platform::newGroup(group.get());
  // Created before the white text and offset by 2 units each way, so it shows as a drop shadow
  // behind it.
  auto shade = platform::newText(title.get(), text, g.w / 2 + 2, g.h - boxHeight / 2 + 2, fonts.defaultFont, size, 0,
                                 "center");
  shade->setFillColor(0, 0, 0);
  auto face = platform::newText(title.get(), text, g.w / 2, g.h - boxHeight / 2, fonts.defaultFont, size, 0, "center");
  face->setFillColor(1, 1, 1);
  title->alpha = 0;
  platform::TweenParams fade;
  fade.time = 1000;
  fade.set(platform::Prop::Alpha, 1);
  run.runtime().tweens().to(title, fade);
}

void Manager::State::voiceStep(std::uint64_t forChain) {
  // The timer has fired, so its id is forgotten and no later step tries to cancel it.
  voiceTimer = 0;
  if (owner.shouldBeDestroyed || forChain != chain) return;
  playVoice(forChain);
}

void Manager::State::afterVoice(std::uint64_t forChain, bool reachedEnd) {
  // A voice cut short, or one whose picture has since been rebuilt or left, ends the chain.
  if (!reachedEnd || forChain != chain) return;
  playNameSound();
  startShow();
}

}  // namespace engines::scratch
