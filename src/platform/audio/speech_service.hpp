#pragma once
// The run's text-to-speech plug-in, one for every module that speaks, over the run's audio.
#include <memory>

#include "platform/audio/speech.hpp"
#include "platform/runtime.hpp"

namespace platform::audio {

class SpeechService {
 public:
  explicit SpeechService(Runtime& rt);
  Speech& speech() { return *speech_; }

 private:
  std::unique_ptr<Speech> speech_;
};

}  // namespace platform::audio
