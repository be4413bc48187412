#pragma once
// The run's audio: SDL_mixer in the window, the silent back end in headless runs and tests (or
// when no device opens), polled by the main loop; starts and stops go to the run's event log.
#include "platform/audio/audio.hpp"
#include "platform/runtime.hpp"

namespace platform::audio {

class AudioService {
 public:
  explicit AudioService(Runtime& rt);
  ~AudioService();
  Audio& audio() { return *audio_; }

 private:
  Runtime& rt_;
  std::unique_ptr<Audio> audio_;
  std::uint64_t hook_;
};

}  // namespace platform::audio
