#pragma once
// tamsel.sound.tts (`TTS`): one text at a time in the device's language, through the
// text-to-speech plug-in, for languages that have no recorded voices.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/speech.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::sound {

using SpeechCallback = std::function<void(const platform::audio::SpeechEvent&)>;

class TTS {
 public:
  explicit TTS(platform::Run& run);
  TTS(const TTS&) = delete;
  TTS& operator=(const TTS&) = delete;

  // config {enableTTS, recordedVoiceLanguages} (optional). Speech is wanted when enableTTS is
  // true and the list does not hold Globals::localeLanguageAndCountry, and always in the
  // simulator; then the plug-in is started and its report (an event) settles it.
  void init(const platform::Json& config = platform::Json());
  // False while disabled; else whether the plug-in offers the code (default: the current
  // language).
  bool isLanguageSupported(const std::optional<std::string>& language = std::nullopt) const;
  const std::string& getCurrentLanguage() const { return currentLanguage_; }
  // Speaks the text in the current language; no or an empty text completes at once
  // (completed true, id ""). Always true.
  bool speak(const std::optional<std::string>& text, SpeechCallback onComplete = {});
  void stopSpeaking();
  // Cancels the delayed calls of the module's list, and of its slot.
  void destroy();
  void cancelTimer();

  bool isEnabled() const { return enabled_; }
  const platform::audio::LanguagesAndVoices& languagesAndVoices() const { return languagesAndVoices_; }

 private:
  platform::Run& run_;
  platform::audio::Speech& plugin_;
  bool enabled_ = false;
  platform::audio::LanguagesAndVoices languagesAndVoices_;
  std::string currentLanguage_;
  std::vector<std::uint64_t> timers_;
  std::optional<std::uint64_t> timer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamsel::sound
