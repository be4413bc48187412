/*
 * Speaks texts in turn through the plug-in, holding back those that arrive while one is being
 * spoken. init must have been answered by a successful report before speak accepts anything. speak
 * either queues a text or passes it to say, whose completion callback leads to speakCallback,
 * which feeds the next queued text back into speak. With "a", "b" and "c" asked for in a row, "a"
 * is spoken at once and the queue holds "b" and "c" until "a" ends.
 */
#include "tamsel/speech.hpp"

#include <algorithm>

#include "platform/audio/speech_service.hpp"
#include "platform/string_restrict.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/speech_records.hpp"

namespace tamsel {

using platform::Json;

namespace {

PELLOMAR_STRING_RESTRICT_BEGIN
std::string deviceLanguage(const platform::SystemInfo& sys) {
  // Language "en" with country "US" gives "en-US", and without a country "en". Without a language
  // the result is empty, even if a country is known.
  Json language = sys.getPreference("locale", "language");
  Json country = sys.getPreference("locale", "country");
  std::string out = language.is_string() ? language.get<std::string>() : "";
  if (!out.empty() && country.is_string() && !country.get<std::string>().empty()) out += "-" + country.get<std::string>();
  return out;
}
PELLOMAR_STRING_RESTRICT_END

}  // namespace

Speech::Speech(platform::Run& run)
    : run_(run),
      plugin_(run.runtime().service<platform::audio::SpeechService>().speech()),
      currentLanguage_(deviceLanguage(run.runtime().system())) {
  run.use<Logger>();
}

void Speech::init() {
  auto& logger = run_.use<Logger>();
  logger.log("init");
  if (ready_) return;
  std::weak_ptr<bool> alive = alive_;
  plugin_.init([this, alive](const platform::audio::SpeechInitEvent& e) {
    // Must come first: this may already be destroyed when the report arrives, and the weak pointer
    // is what tells.
    if (alive.expired()) return;
    auto& logger = run_.use<Logger>();
    logger.log("doCompleteInit");
    if (e.isError) {
      error_ = true;
      ready_ = false;
      return;
    }
    languagesAndVoices_ = plugin_.getLanguagesAndVoices();
    logger.log("languagesAndVoices", sound::toJson(languagesAndVoices_));
    ready_ = true;
  });
}

void Speech::speak(const Json& text, bool cancelPrevious) {
  auto& logger = run_.use<Logger>();
  logger.log("speak");
  if (!text.is_string()) {
    logger.error("Can not speak something that is not a string");
    return;
  }
  if (!ready_) {
    logger.error("Not ready to speak");
    return;
  }
  if (plugin_.isSpeaking()) {
    if (!cancelPrevious) {
      queue_.push_back(text.get<std::string>());
      return;
    }
    plugin_.stop();
    queue_.clear();
  }
  say(text.get<std::string>());
}

void Speech::say(const std::string& text) {
  const auto& offered = languagesAndVoices_.languages;
  platform::audio::SpeechOptions options;
  // The language is set only if the plug-in listed exactly this code; otherwise the option keeps
  // its default.
  if (std::find(offered.begin(), offered.end(), currentLanguage_) != offered.end()) options.language = currentLanguage_;
  options.id = text;
  std::weak_ptr<bool> alive = alive_;
  options.onComplete = [this, alive](const platform::audio::SpeechEvent&) {
    if (!alive.expired()) speakCallback();
  };
  plugin_.speak(text, std::move(options));
}

// Only the end of the utterance in progress moves the queue on: the late completion of one that
// a cancelPrevious cut short must not take the next text out of turn.
void Speech::speakCallback() {
  run_.use<Logger>().log("speakCallback");
  if (queue_.empty() || plugin_.isSpeaking()) return;
  std::string next = std::move(queue_.front());
  // The text leaves the queue before it is spoken, so its own completion finds the one after it at
  // the front. As the plug-in was just found idle, speak passes it on instead of queueing it
  // again.
  queue_.pop_front();
  speak(next);
}

void Speech::stopSpeaking() {
  run_.use<Logger>().log("stopSpeaking");
  plugin_.stop();
}

}  // namespace tamsel
