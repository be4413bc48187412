// The surface's sounds: the scrape loop while a finger rubs, the voice chain and the effects.
#include "engines/scratch/Manager_state.hpp"
#include "platform/audio/audio_service.hpp"
#include "tamsel/sound/sound.hpp"

namespace engines::scratch {

using platform::Folder;

void Manager::State::startScrapeLoop(int touchId) {
  const char* file = effectName == "blackAndWhite" ? Manager::SPRAY_LOOP : Manager::SCRAPE_LOOP;
  int channel = run.use<tamsel::sound::Sound>().loop(file);
  if (channel == 0) return;  // sound off, or the file could not be played: rubbing is silent
  scrapeChannel = channel;
  scrapeTouchId = touchId;
}

void Manager::State::stopScrapeLoop() {
  if (!scrapeChannel) return;
  run.use<tamsel::sound::Sound>().stopSound(*scrapeChannel);
  scrapeChannel.reset();
}

void Manager::State::watchScrapeTouch() {
  std::weak_ptr<State> weak = weak_from_this();
  frameListener = run.runtime().listeners().add(platform::EventType::EnterFrame, [weak](platform::Event&) {
    auto s = weak.lock();
    if (!s || !s->scrapeChannel) return false;
    auto& rt = s->run.runtime();
    // A loop that something else stopped (all effects stopped, sound switched off) is no
    // longer ours to stop: its channel may serve another sound next.
    if (!rt.service<platform::audio::AudioService>().audio().isChannelActive(*s->scrapeChannel)) {
      s->scrapeChannel.reset();
      return false;
    }
    // The picture only sees phases over itself: a touch that started the loop and ended
    // elsewhere is noticed here, in the frame it ended.
    if (!rt.input().isTouchActive(s->scrapeTouchId)) s->stopScrapeLoop();
    return false;
  });
}

void Manager::State::playVoice(std::uint64_t forChain) {
  std::string voice = Engine::voicePath(owner.scratchPack.name);
  // The sound module answers a missing file with a completion; a voice that cannot be found
  // must end the chain, so neither the name sound nor the show follows.
  bool exists = run.runtime().files().exists(voice, Folder::Resource);
  std::weak_ptr<State> weak = weak_from_this();
  run.use<tamsel::sound::Sound>().loadAndPlaySoundFile(
      voice,
      [weak, forChain, exists](const platform::audio::CompletionEvent& e) {
        if (auto s = weak.lock()) s->afterVoice(forChain, exists && e.completed);
      },
      Folder::Resource, true);
}

void Manager::State::playNameSound() {
  run.use<tamsel::sound::Sound>().loadAndPlaySoundFile(Engine::nameSoundPath(owner.scratchPack.name), {},
                                                       Folder::Resource, true);
}

void Manager::State::playFile(const std::string& file) {
  run.use<tamsel::sound::Sound>().loadAndPlaySoundFile(file);
}

}  // namespace engines::scratch
