#pragma once
// The text-to-speech plug-in: espeak-ng synthesises each text into memory, and the audio
// service plays it as a sound on a free effect channel, so speech has its real length on every
// back end. Reports and completions arrive through the audio service's poll().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"

namespace platform::audio {

struct SpeechInitEvent {
  bool isError = false;
  std::string errorMessage;
  std::string defaultEngine;         // the engine's name on success
  std::vector<std::string> engines;  // every engine on offer
};

struct SpeechVoice {
  std::string name;
  std::string identifier;
  std::string language;  // language code as "sv" or "en-US"
};

struct LanguagesAndVoices {
  std::vector<std::string> languages;  // sorted, each once, as "sv" or "en-US"
  std::vector<SpeechVoice> voices;
};

struct SpeechEvent {
  std::string id;
  bool completed = false;  // true when the text was spoken to its end
  std::string error;       // why nothing was spoken, when that is so
};

struct SpeechOptions {
  std::string language;  // "en-US", "sv", ...; empty: the engine's default voice
  double pitch = 1.0;    // 1 normal; 0.5 to 2 is the useful range
  double rate = 1.0;     // 1 normal speed; clamped to the engine's range
  double volume = 1.0;   // 0..2, 1 normal
  std::string id;        // handed back in the completion event
  std::function<void(const SpeechEvent&)> onComplete;
};

class Speech {
 public:
  // The audio service must outlive this object.
  explicit Speech(Audio& audio);
  ~Speech();
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Starts the engine; the report arrives once from the next poll(). A failed start may be
  // tried again.
  void init(std::function<void(const SpeechInitEvent&)> onReport);
  bool isReady() const;
  // Empty until init has succeeded.
  LanguagesAndVoices getLanguagesAndVoices() const;
  // Stops what is being spoken (its completion: completed false) and speaks the text. False
  // when nothing could be spoken; the completion then still comes, with completed false and
  // the reason in error.
  bool speak(const std::string& text, SpeechOptions options = {});
  void stop();
  bool isSpeaking() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::audio
