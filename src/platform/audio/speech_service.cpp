#include "platform/audio/speech_service.hpp"

#include "platform/audio/audio_service.hpp"

namespace platform::audio {

// Made after the audio service it uses, so the registry ends it first.
SpeechService::SpeechService(Runtime& rt)
    : speech_(std::make_unique<Speech>(rt.service<AudioService>().audio())) {}

}  // namespace platform::audio
