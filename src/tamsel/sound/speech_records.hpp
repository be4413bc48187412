#pragma once
// The speech plug-in's records as JSON values, for the log.
#include "platform/audio/speech.hpp"
#include "platform/json.hpp"

namespace tamsel::sound {

// {languages: [...], voices: [{name, identifier, language}, ...]}
platform::Json toJson(const platform::audio::LanguagesAndVoices& record);
// {isError, errorMessage} on an error, else {isError, defaultEngine, engines}.
platform::Json toJson(const platform::audio::SpeechInitEvent& event);

}  // namespace tamsel::sound
