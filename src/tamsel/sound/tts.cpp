/*
 * Decides whether synthetic speech is wanted, starts the plug-in and passes it one text at a time.
 * init fixes the current language and a provisional enabled flag; the plug-in's report later
 * confirms or withdraws the flag and replaces the list of languages. isLanguageSupported answers
 * from that flag and list, so its result can change once the report is in. speak goes to the
 * plug-in without consulting either.
 */
#include "tamsel/sound/tts.hpp"

#include <algorithm>

#include "platform/audio/speech_service.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/speech_records.hpp"

namespace tamsel::sound {

using platform::Json;
using platform::member;

namespace {

constexpr const char* kTag = "TTS";

// What the simulator offers before the plug-in has reported.
const std::vector<std::string> kSimulatorLanguages = {"sv-SV", "sv-SE", "it-IT", "ja-JP", "tr-TR",
                                                      "es-ES", "pt-BR", "ru-RU", "de-DE", "fr-FR"};

// A missing list, or one that is not an array, holds nothing, so enableTTS alone is then enough to
// want speech.
bool listHolds(const Json* list, const std::string& code) {
  return list && list->is_array() && std::find(list->begin(), list->end(), Json(code)) != list->end();
}

}  // namespace

TTS::TTS(platform::Run& run)
    : run_(run), plugin_(run.runtime().service<platform::audio::SpeechService>().speech()) {
  run.use<Logger>();
}

void TTS::init(const Json& config) {
  auto& logger = run_.use<Logger>();
  auto& g = run_.use<Globals>();
  logger.log(kTag, "Initializing texttospeech");
  currentLanguage_ = g.localeLanguageAndCountry;
  const Json* enable = member(config, "enableTTS");
  if (enable && *enable == Json(true) && !listHolds(member(config, "recordedVoiceLanguages"), currentLanguage_))
    enabled_ = true;
  if (g.debugEnabled) {
    enabled_ = true;
    languagesAndVoices_.languages = kSimulatorLanguages;
  }
  if (!enabled_) return;
  // The callback keeps a raw this and may run after the object is gone. The weak pointer expires
  // with alive_, so it must be tested before any member is used.
  std::weak_ptr<bool> alive = alive_;
  plugin_.init([this, alive](const platform::audio::SpeechInitEvent& e) {
    if (alive.expired()) return;
    auto& logger = run_.use<Logger>();
    logger.log(kTag, toJson(e));
    if (e.isError) {
      // Withdraws the provisional true set before the start; isLanguageSupported then answers
      // false whatever the list still holds.
      enabled_ = false;
      return;
    }
    enabled_ = true;
    languagesAndVoices_ = plugin_.getLanguagesAndVoices();
    logger.debug(kTag, "TTS supported voices ", toJson(languagesAndVoices_));
    logger.debug(kTag, "TTS engines: (default engine " + e.defaultEngine + ")", Json(e.engines));
  });
}

bool TTS::isLanguageSupported(const std::optional<std::string>& language) const {
  if (!enabled_) return false;
  const auto& offered = languagesAndVoices_.languages;
  return std::find(offered.begin(), offered.end(), language.value_or(currentLanguage_)) != offered.end();
}

bool TTS::speak(const std::optional<std::string>& text, SpeechCallback onComplete) {
  run_.use<Logger>().log(kTag, "speak " + text.value_or("") + " / " + (onComplete ? "callback" : "no callback"));
  if (!text || text->empty()) {
    // The plug-in is not involved here: the callback runs before speak returns.
    if (onComplete) onComplete(platform::audio::SpeechEvent{"", true, ""});
    return true;
  }
  platform::audio::SpeechOptions options;
  options.language = currentLanguage_;
  // The text doubles as the id, so two requests for the same text carry equal ids.
  options.id = *text;
  options.onComplete = std::move(onComplete);
  plugin_.speak(*text, std::move(options));
  return true;
}

void TTS::stopSpeaking() { plugin_.stop(); }

void TTS::destroy() {
  for (std::uint64_t id : timers_) run_.runtime().timers().cancel(id);
  timers_.clear();
}

void TTS::cancelTimer() {
  if (timer_) run_.runtime().timers().cancel(*timer_);
  timer_.reset();
}

}  // namespace tamsel::sound
