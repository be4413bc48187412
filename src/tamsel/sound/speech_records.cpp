/*
 * Turns the speech plug-in's records into JSON values that TTS and Speech hand to the logger.
 */
#include "tamsel/sound/speech_records.hpp"

namespace tamsel::sound {

using platform::Json;

Json toJson(const platform::audio::LanguagesAndVoices& record) {
  // Starting from an explicit array keeps voices a list, [] rather than null, when the record has
  // none.
  Json voices = Json::array();
  for (const auto& v : record.voices)
    voices.push_back({{"name", v.name}, {"identifier", v.identifier}, {"language", v.language}});
  return {{"languages", record.languages}, {"voices", std::move(voices)}};
}

Json toJson(const platform::audio::SpeechInitEvent& event) {
  if (event.isError) return {{"isError", true}, {"errorMessage", event.errorMessage}};
  return {{"isError", false}, {"defaultEngine", event.defaultEngine}, {"engines", event.engines}};
}

}  // namespace tamsel::sound
