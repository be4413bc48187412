/*
 * Turns text into 16-bit samples with espeak-ng and plays them through the audio service as an
 * ordinary sound. init has to succeed before speak does any work. speak then stops the current
 * speech, selects a voice, synthesises the whole text in one blocking call, wraps the samples as a
 * WAV and plays it. Early failures are deferred through the audio service, while a played sound
 * reports through its own completion, which also disposes of it. The engine and its sample rate
 * are shared by the whole process.
 */
#include "platform/audio/speech.hpp"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/audio/sound_file.hpp"

namespace platform::audio {

namespace {

constexpr const char* kEngine = "espeak-ng";
constexpr double kMaxSpeechSeconds = 300;

// The engine is one per process and is started once, on the first successful init.
int engineRate = 0;

// Collects the samples of one synthesis; the engine hands its address back to onSynth as
// user_data. limit counts samples, not bytes.
struct Capture {
  std::vector<std::int16_t> pcm;
  std::size_t limit = 0;
  bool overflow = false;
};

int onSynth(short* wav, int count, espeak_EVENT* events) {
  auto* capture = events ? static_cast<Capture*>(events->user_data) : nullptr;
  if (!capture || !wav || count <= 0) return 0;
  // A block that would pass the limit is dropped whole. At 22050 Hz the limit of 300 seconds is
  // 6615000 samples.
  if (capture->pcm.size() + static_cast<std::size_t>(count) > capture->limit) {
    capture->overflow = true;
    return 1;  // stops the synthesis
  }
  capture->pcm.insert(capture->pcm.end(), wav, wav + count);
  return 0;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "en-us" -> "en-US", "en-gb-x-rp" -> "en-GB-x-rp": regions upper case, scripts title case,
// private-use parts left as they are.
std::string tidyLanguage(const std::string& code) {
  std::string out;
  bool privateUse = false;
  std::size_t start = 0;
  // The test is <= so that an empty last part, as after a trailing dash, is still handled; the
  // break below ends the loop after the last part.
  for (int index = 0; start <= code.size(); ++index) {
    std::size_t dash = code.find('-', start);
    std::string part = lower(code.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (index > 0 && !privateUse) {
      if (part.size() == 2) {
        for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      } else if (part.size() == 4) {
        part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
      }
    }
    // Set after the casing above, so it takes effect from the next part on: in "en-gb-x-rp" the
    // "gb" becomes "GB" but "rp" stays lower case.
    if (index > 0 && part.size() == 1) privateUse = true;
    out += (index > 0 ? "-" : "") + part;
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  return out;
}

// The engine's setting for a factor of its normal value; a factor that is not a number counts as 1.
int scaled(double normal, double factor, int lowest, int highest) {
  double v = std::isnan(factor) ? normal : normal * factor;
  // Clamping comes before the cast because converting a double outside the range of int is
  // undefined. A normal of 100 with factor 3 and a highest of 200 gives 200.
  return static_cast<int>(std::clamp(v, static_cast<double>(lowest), static_cast<double>(highest)));
}

std::string primary(const std::string& code) { return lower(code.substr(0, code.find('-'))); }

struct EngineVoice {
  SpeechVoice voice;
  std::string engineLanguage;  // as the engine spells it, for selecting the voice
};

std::vector<EngineVoice> listVoices() {
  std::vector<EngineVoice> out;
  const espeak_VOICE** voices = espeak_ListVoices(nullptr);
  for (; voices && *voices; ++voices) {
    const espeak_VOICE* v = *voices;
    // languages: a priority byte, then a NUL-terminated code, repeated; a zero byte ends it.
    const char* p = v->languages;
    while (p && *p) {
      std::string code = p + 1;
      // Steps over the priority byte, the code and its NUL: 1 + 5 + 1 = 7 bytes for "en-gb". A
      // voice with several languages gets one entry for each.
      p += 1 + code.size() + 1;
      if (code.empty()) continue;
      out.push_back({{v->name ? v->name : "", v->identifier ? v->identifier : "", tidyLanguage(code)}, code});
    }
  }
  return out;
}

}  // namespace

struct Speech::Impl {
  struct State {
    bool ready = false;
    std::vector<EngineVoice> voices;
    LanguagesAndVoices offer;
    // Numbers the utterances, so that the late completion of an older one cannot clear the
    // speaking flag of a newer one.
    std::uint64_t serial = 0;
    bool speaking = false;
    int channel = 0;
  };

  Audio& audio;
  // Shared so that a sound's completion can hold a weak pointer to it and find out whether this
  // object still exists.
  std::shared_ptr<State> state = std::make_shared<State>();

  explicit Impl(Audio& a) : audio(a) {}

  void failLater(const SpeechOptions& options, const std::string& why) {
    if (!options.onComplete) return;
    // The callback and the id are copied, since the options may be gone by the time the deferred
    // call runs.
    audio.defer([cb = options.onComplete, event = SpeechEvent{options.id, false, why}] { cb(event); });
  }

  // Text with nothing to pronounce is done as soon as the loop polls.
  bool saidAtOnce(const SpeechOptions& options) {
    if (options.onComplete)
      audio.defer([cb = options.onComplete, event = SpeechEvent{options.id, true, {}}] { cb(event); });
    return true;
  }

  // The engine's spelling of the closest language on offer: the same code, else the same
  // language in another region; empty when there is none.
  std::string engineLanguageFor(const std::string& wanted) const {
    // The exact match is tried over all voices before the looser one. With en-GB and en-US on
    // offer, "en-us" finds en-US even if en-GB is listed first, while "en-AU" takes whichever of
    // the two comes first.
    std::string want = lower(wanted);
    for (const auto& v : state->voices)
      if (lower(v.voice.language) == want) return v.engineLanguage;
    for (const auto& v : state->voices)
      if (primary(v.voice.language) == primary(want)) return v.engineLanguage;
    return {};
  }

  bool selectVoice(const SpeechOptions& o, std::string* why) {
    std::string language = engineLanguageFor(o.language.empty() ? "en" : o.language);
    if (language.empty()) {
      *why = "no voice speaks " + o.language;
      return false;
    }
    espeak_VOICE wanted{};
    wanted.languages = language.c_str();
    if (espeak_SetVoiceByProperties(&wanted) != EE_OK) {
      *why = "the voice for " + language + " cannot be loaded";
      return false;
    }
    // Parameters stay set in the engine between texts, so all three are written each time, even at
    // their normal values. The last argument, 0, makes the value absolute rather than relative.
    espeak_SetParameter(espeakRATE, scaled(espeakRATE_NORMAL, o.rate, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
    espeak_SetParameter(espeakPITCH, scaled(50, o.pitch, 0, 100), 0);
    espeak_SetParameter(espeakVOLUME, scaled(100, o.volume, 0, 200), 0);
    return true;
  }

  std::optional<std::vector<std::int16_t>> synthesize(const std::string& text, std::string* why) {
    Capture capture;
    capture.limit = static_cast<std::size_t>(kMaxSpeechSeconds * engineRate);
    // The engine was started in synchronous mode, so onSynth has received all the samples when
    // this returns and capture can live on the stack. The size includes the terminating NUL.
    espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                       espeakCHARS_UTF8, nullptr, &capture);
    // Checked before the result, so that a stop caused by the limit is reported as such and not as
    // an engine failure.
    if (capture.overflow) {
      *why = "the text is too long to speak";
      return std::nullopt;
    }
    if (result != EE_OK) {
      *why = "the engine could not speak the text";
      return std::nullopt;
    }
    return std::move(capture.pcm);
  }
};

Speech::Speech(Audio& audio) : impl_(std::make_unique<Impl>(audio)) {}

Speech::~Speech() { stop(); }

void Speech::init(std::function<void(const SpeechInitEvent&)> onReport) {
  auto& st = *impl_->state;
  SpeechInitEvent event;
  // A later init, even from another Speech, skips the start and only reads the voices again. After
  // a failed start the rate is still 0, so the next call tries again.
  if (engineRate <= 0) {
    espeak_SetSynthCallback(onSynth);
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (rate > 0) engineRate = rate;
  }
  if (engineRate <= 0) {
    event.isError = true;
    event.errorMessage = "the speech engine could not start (are its voice data installed?)";
  } else {
    espeak_SetSynthCallback(onSynth);
    st.voices = listVoices();
    std::set<std::string> languages;
    st.offer.voices.clear();
    for (const auto& v : st.voices) {
      languages.insert(v.voice.language);
      st.offer.voices.push_back(v.voice);
    }
    // The set has already sorted the codes and removed duplicates, since many voices can share a
    // language.
    st.offer.languages.assign(languages.begin(), languages.end());
    st.ready = !st.voices.empty();
    if (!st.ready) {
      event.isError = true;
      event.errorMessage = "the speech engine offers no voices";
    } else {
      event.defaultEngine = kEngine;
      event.engines = {kEngine};
    }
  }
  if (onReport) impl_->audio.defer([onReport, event] { onReport(event); });
}

bool Speech::isReady() const { return impl_->state->ready; }

LanguagesAndVoices Speech::getLanguagesAndVoices() const { return impl_->state->offer; }

bool Speech::speak(const std::string& text, SpeechOptions options) {
  Impl& s = *impl_;
  if (!s.state->ready) {
    s.failLater(options, "speech has not been started");
    return false;
  }
  // Comes before the check for blank text, so speaking an empty string still silences what is
  // playing.
  stop();
  if (text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) return s.saidAtOnce(options);
  std::string why;
  if (!s.selectVoice(options, &why)) {
    s.failLater(options, why);
    return false;
  }
  auto pcm = s.synthesize(text, &why);
  if (!pcm) {
    s.failLater(options, why);
    return false;
  }
  if (pcm->empty()) return s.saidAtOnce(options);
  Audio& audio = s.audio;
  SoundHandle h = audio.loadSoundBytes(wavFromPcm16(pcm->data(), pcm->size(), engineRate, 1), "speech \"" + options.id + "\"");
  if (!h) {
    s.failLater(options, "the speech could not be loaded");
    return false;
  }
  std::uint64_t serial = ++s.state->serial;
  std::weak_ptr<Impl::State> weak = s.state;
  // The flag is cleared before the callback runs, so a callback that starts the next text does not
  // have its new state overwritten. The weak pointer covers a completion that arrives after this
  // object has gone; audio is held by reference and must still exist.
  auto done = [&audio, weak, serial, h, id = options.id, cb = options.onComplete](const CompletionEvent& e) {
    audio.dispose(h);
    if (auto st = weak.lock(); st && st->serial == serial) st->speaking = false;
    if (cb) cb(SpeechEvent{id, e.completed, {}});
  };
  int channel = audio.play(h, PlayOptions{0, 0, done});
  if (channel == 0) {
    // Nothing is playing that could complete, so the sound is disposed of here instead of in done.
    audio.dispose(h);
    s.failLater(options, "no free channel to speak on");
    return false;
  }
  s.state->speaking = true;
  s.state->channel = channel;
  return true;
}

void Speech::stop() {
  // Read before the flag is cleared, because isSpeaking depends on it.
  bool live = isSpeaking();
  impl_->state->speaking = false;
  if (live) impl_->audio.stop(impl_->state->channel);
}

bool Speech::isSpeaking() const {
  const auto& st = *impl_->state;
  // The flag alone is not enough: it stays set until the completion runs, and the channel may be
  // inactive before that.
  return st.speaking && impl_->audio.isChannelActive(st.channel);
}

}  // namespace platform::audio
