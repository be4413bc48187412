#pragma once
// tamsel.speech: speaks texts one after the other through the text-to-speech plug-in. A text
// asked for while another is spoken waits in a queue and follows when that one ends.
#include <deque>
#include <memory>
#include <string>

#include "platform/audio/speech.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

class Speech {
 public:
  // Takes the device's language ("en-US") as the language to speak in.
  explicit Speech(platform::Run& run);

  // Starts the plug-in unless it is ready; its report arrives as an event. A failed start may
  // be tried again.
  void init();
  // Speaks a text, or queues it behind the one being spoken; cancelPrevious stops that one and
  // empties the queue first. A value that is not text, or a call before the plug-in is ready,
  // is logged and dropped.
  void speak(const platform::Json& text, bool cancelPrevious = false);
  // Stops what is being spoken; the queue stays, so its next text follows.
  void stopSpeaking();

  bool isReady() const { return ready_; }
  // Set for the rest of the run once a start has failed.
  bool hasError() const { return error_; }
  const std::deque<std::string>& queue() const { return queue_; }
  const platform::audio::LanguagesAndVoices& languagesAndVoices() const { return languagesAndVoices_; }
  const std::string& currentLanguage() const { return currentLanguage_; }

 private:
  void say(const std::string& text);
  void speakCallback();

  platform::Run& run_;
  platform::audio::Speech& plugin_;
  bool ready_ = false, error_ = false;
  std::deque<std::string> queue_;
  platform::audio::LanguagesAndVoices languagesAndVoices_;
  std::string currentLanguage_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamsel
