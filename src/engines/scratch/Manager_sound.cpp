// The surface's sounds: the scrape loop while a finger rubs, the voice chain and the effects.
#include "engines/scratch/Manager_state.hpp"
#include "platform/audio/audio_service.hpp"

namespace engines::scratch {

namespace {

platform::audio::Audio& audioOf(platform::Run& run) {
  return run.runtime().service<platform::audio::AudioService>().audio();
}

}  // namespace

void Manager::State::startScrapeLoop(int touchId) {
  auto& audio = audioOf(run);
  const char* file = effectName == "blackAndWhite" ? Manager::SPRAY_LOOP : Manager::SCRAPE_LOOP;
  auto handle = audio.loadSound(file);
  if (!handle) return;
  platform::audio::PlayOptions o;
  o.loops = -1;
  int channel = audio.play(handle, o);
  if (channel == 0) return;
  scrapeChannel = channel;
  scrapeTouchId = touchId;
}

void Manager::State::stopScrapeLoop() {
  if (!scrapeChannel) return;
  audioOf(run).stop(*scrapeChannel);
  scrapeChannel.reset();
}

void Manager::State::watchScrapeTouch() {
  std::weak_ptr<State> weak = weak_from_this();
  frameListener = run.runtime().listeners().add("enterFrame", [weak](platform::Event&) {
    auto s = weak.lock();
    // The picture only sees phases over itself: a touch that started the loop and ended
    // elsewhere is noticed here, in the frame it ended.
    if (s && s->scrapeChannel && !s->run.runtime().input().isTouchActive(s->scrapeTouchId)) s->stopScrapeLoop();
    return false;
  });
}

void Manager::State::playVoice(std::uint64_t forChain) {
  auto& audio = audioOf(run);
  auto handle = audio.loadSound(Engine::voicePath(owner.scratchPack.name));
  if (!handle) return;
  audio.stop(0);
  platform::audio::PlayOptions o;
  std::weak_ptr<State> weak = weak_from_this();
  o.onComplete = [weak, forChain](const platform::audio::CompletionEvent& e) {
    if (auto s = weak.lock()) s->afterVoice(forChain, e.completed);
  };
  audio.play(handle, o);
}

void Manager::State::playNameSound() {
  auto& audio = audioOf(run);
  auto handle = audio.loadSound(Engine::nameSoundPath(owner.scratchPack.name));
  if (!handle) return;
  audio.stop(0);
  audio.play(handle);
}

void Manager::State::playFile(const std::string& file) {
  auto& audio = audioOf(run);
  if (auto handle = audio.loadSound(file)) audio.play(handle);
}

}  // namespace engines::scratch
