/*
 * Plays sound effects and loops by loading them once into a cache, choosing a channel and handing
 * the sound to the audio service. The loadAndPlay methods fill the cache and then go through
 * startSound or startFile, which need the entry to be there already; both end in start, as loop
 * does. start picks the channel through chooseChannel and records where the sound really runs in
 * effectChannels_, the set that stopping and fading work from. Started carries back whether a
 * refusal has already run the caller's callback, so that it is not answered twice.
 */
#include "tamsel/sound/sound.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/audio/audio_service.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::sound {

using platform::member;
using platform::audio::kMusicChannel;

namespace {

constexpr const char* kTag = "SOUND";

// The module's own answer to a request it settles at once.
void completeNow(const OnComplete& cb, const std::string& phase = "") {
  if (cb) cb(CompletionEvent{true, 0, 0, phase});
}

// A missing key and a value that is not a string give the same empty answer, so callers need only
// one check.
std::optional<std::string> textMember(const Json& v, const std::string& key) {
  const Json* m = member(v, key);
  if (!m || !m->is_string()) return std::nullopt;
  return m->get<std::string>();
}

std::string notFound(const std::string& category, const std::string& name) {
  return "Sound " + category + " -> " + name + " not found. Bailing out.";
}

}  // namespace

Sound::Sound(platform::Run& run)
    : run_(run), audio_(run.runtime().service<platform::audio::AudioService>().audio()) {
  run.use<Logger>();
  run.use<configuration::State>();
  // The listener captures `this`, which is why the destructor has to remove it.
  listener_ = run.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
    onSystemEvent(e.type);
    return false;
  });
}

Sound::~Sound() { run_.runtime().listeners().remove(listener_); }

void Sound::init(const Json& config, const Json& enabled) {
  auto& logger = run_.use<Logger>();
  logger.log(kTag, "Initializing SoundModule");
  logger.debug(kTag, config);
  // Checked before any member or global changes, so a rejected config leaves the earlier set-up in
  // force.
  if (!config.is_object()) assertionFailure("sound config file is missing. Bailing out.");
  if (!enabled.is_null()) logger.debug(kTag, "Music enabled: " + platform::textOf(enabled));

  if (const Json* settings = member(config, "settings"); settings && !settings->is_null()) {
    recordedVoiceLanguages_.clear();
    const Json* list = member(*settings, "recordedVoiceLanguages");
    if (list && list->is_array())
      for (const Json& code : *list)
        if (code.is_string()) recordedVoiceLanguages_.push_back(code.get<std::string>());
    auto& g = run_.use<Globals>();
    // With recorded languages "de" and "fr", a locale of "es" becomes "en" / "en-US". A settings
    // block without a list leaves the vector empty and so also ends in English; without a settings
    // block both the list and the locale stay as they were.
    bool recorded = std::find(recordedVoiceLanguages_.begin(), recordedVoiceLanguages_.end(), g.localeLanguage) !=
                    recordedVoiceLanguages_.end();
    if (!recorded) {
      g.localeLanguage = "en";
      g.localeLanguageAndCountry = "en-US";
    }
  }
  const Json* sfx = member(config, "sfx");
  const Json* music = member(config, "music");
  sfx_ = sfx ? *sfx : Json();
  music_ = music ? *music : Json();
  logger.debug(kTag, "Dumping SoundModule config for sfx and music");
  logger.debug(kTag, sfx_);
  logger.debug(kTag, music_);
}

bool Sound::isSoundEnabled() const {
  // Read from State on each call, so a switch flipped there counts from the next request on.
  return platform::truthy(run_.use<configuration::State>().get(SOUND_TAG));
}

bool Sound::hasRecordedVoiceForLanguage(const std::optional<std::string>& language) {
  run_.use<Logger>().log(kTag, "hasRecordedVoiceForLanguage " + language.value_or(""));
  if (!language || language->empty()) return false;
  return std::find(recordedVoiceLanguages_.begin(), recordedVoiceLanguages_.end(), *language) !=
         recordedVoiceLanguages_.end();
}

bool Sound::cached(const std::string& category, const std::string& name) const {
  auto it = sounds_.find(category);
  return it != sounds_.end() && it->second.count(name);
}

void Sound::loadSound(const std::string& category, const std::string& name) {
  if (cached(category, name)) return;
  const Json* names = member(sfx_, category);
  auto base = textMember(sfx_, "baseDir");
  auto path = names ? textMember(*names, name) : std::nullopt;
  // The two parts are joined as they stand, so baseDir has to end in its own separator: "fx/" and
  // "pop.wav" give "fx/pop.wav". Handle 0 stands for both an incomplete configuration and a failed
  // load; neither is cached, so the next request tries again.
  SoundHandle h = base && path ? audio_.loadSound(*base + *path) : 0;
  if (!h) {
    run_.use<Logger>().error(kTag, notFound(category, name));
    return;
  }
  sounds_[category][name] = h;
  // Stored under the same keys as the handle, so getDuration can answer from the map without
  // asking the audio service.
  durations_[category][name] = audio_.getDuration(h);
}

bool Sound::loadSoundFile(const std::string& file, Folder folder) {
  if (files_.count(file)) return true;
  SoundHandle h = audio_.loadSound(file, folder);
  if (!h) return false;
  files_[file] = h;
  return true;
}

void Sound::loadSoundCategory(const std::string& category) {
  const Json* names = member(sfx_, category);
  if (!names || !names->is_object()) {
    run_.use<Logger>().log(kTag, "WARNING: SOUNDMODULE: CANT FIND SOUND CATEGORY");
    return;
  }
  for (const auto& [name, path] : names->items()) loadSound(category, name);
}

std::optional<double> Sound::getDuration(const std::string& category, const std::string& name) const {
  auto c = durations_.find(category);
  if (c == durations_.end()) return std::nullopt;
  auto n = c->second.find(name);
  if (n == c->second.end()) return std::nullopt;
  return n->second;
}

// Draws from the run's generator as it stands: seeding it anew from the clock would give every
// pick within one second the same name.
std::optional<std::string> Sound::randomName(const std::string& category) {
  const Json* names = member(sfx_, category);
  // The empty case must leave here: size() - 1 below is unsigned and would wrap round to a huge
  // upper bound.
  if (!names || !names->is_object() || names->empty()) return std::nullopt;
  // Both bounds are inclusive: three names draw 0, 1 or 2, and the iterator advances by that many
  // steps.
  std::uniform_int_distribution<std::size_t> pick(0, names->size() - 1);
  auto it = names->begin();
  std::advance(it, static_cast<std::ptrdiff_t>(pick(run_.runtime().random())));
  return it.key();
}

bool Sound::loadAndPlaySound(const std::string& category, const std::optional<std::string>& name, bool stopCurrent,
                             OnComplete onComplete) {
  if (!isSoundEnabled()) {
    completeNow(onComplete);
    return false;
  }
  // "random" is a reserved word here, so an effect configured under that very name cannot be asked
  // for by name through this method.
  std::optional<std::string> chosen = name && *name != "random" ? name : randomName(category);
  if (!chosen) {
    run_.use<Logger>().error(kTag, notFound(category, name.value_or("random")));
    completeNow(onComplete);
    return false;
  }
  // A failed load is not checked here: startSound then finds nothing cached and answers channel 0,
  // which the check after it settles.
  loadSound(category, *chosen);
  Started s = startSound(category, *chosen, stopCurrent, onComplete);
  // Channel 0 has two causes. If nothing was cached, no one has answered yet and the callback runs
  // here; if the play was refused, start() has already run it and calledBack prevents a second
  // call.
  if (!s.channel && !s.calledBack) completeNow(onComplete);
  return s.channel != 0;
}

bool Sound::loadAndPlaySoundFile(const std::string& file, OnComplete onComplete, Folder folder, bool stopCurrent) {
  if (!isSoundEnabled()) {
    completeNow(onComplete);
    return false;
  }
  if (!loadSoundFile(file, folder)) {
    run_.use<Logger>().warning(kTag, "Sound " + file + " not found. Bailing out.");
    completeNow(onComplete);
    return false;
  }
  Started s = startFile(file, stopCurrent, onComplete);
  if (!s.channel && !s.calledBack) completeNow(onComplete);
  return s.channel != 0;
}

bool Sound::playSound(const std::string& category, const std::string& name, bool stopCurrent, OnComplete onComplete) {
  return startSound(category, name, stopCurrent, onComplete).channel != 0;
}

// The folder plays no part: nothing is loaded here and files_ is keyed by the path alone.
bool Sound::playSoundFile(const std::string& file, OnComplete onComplete, Folder, bool stopCurrent) {
  return startFile(file, stopCurrent, onComplete).channel != 0;
}

Sound::Started Sound::startSound(const std::string& category, const std::string& name, bool stopCurrent,
                                 const OnComplete& cb) {
  if (!isSoundEnabled()) return {};
  // Stopping comes before the cache check, so with stopCurrent the playing effects end even when
  // the requested one turns out not to be loaded.
  if (stopCurrent) stopSound();
  if (!cached(category, name)) return {};
  run_.use<Logger>().log(kTag, "sound " + category + " - " + name);
  return start(sounds_[category][name], 0, cb);
}

Sound::Started Sound::startFile(const std::string& file, bool stopCurrent, const OnComplete& cb) {
  if (!isSoundEnabled()) return {};
  if (stopCurrent) stopSound();
  auto it = files_.find(file);
  if (it == files_.end()) {
    run_.use<Logger>().debug(kTag, "Sound file " + file + " is not loaded");
    return {};
  }
  return start(it->second, 0, cb);
}

int Sound::loop(const std::string& file, Folder folder) {
  if (!isSoundEnabled()) return 0;
  if (!loadSoundFile(file, folder)) return 0;
  // A loop count of -1 repeats without end, so no completion callback is passed. The channel
  // returned is what stopSound(int) needs to end this loop alone.
  Started s = start(files_[file], -1, {});
  if (s.channel) run_.use<Logger>().debug(kTag, "looping " + file + " " + std::to_string(s.channel));
  return s.channel;
}

Sound::Started Sound::start(SoundHandle h, int loops, const OnComplete& cb) {
  int chosen = chooseChannel();
  int channel = audio_.play(h, platform::audio::PlayOptions{chosen, loops, cb});
  if (channel == 0) {
    run_.use<Logger>().warning(kTag, "Failed to play on channel " + std::to_string(chosen));
    // chooseChannel reuses only channels marked Use and otherwise looks above the highest one
    // known, so a Failed channel is passed over from then on. The test on `chosen` keeps 0, the
    // answer for "none free", out of the pool.
    if (chosen) channels_[chosen] = ChannelMark::Failed;
    completeNow(cb, "stopped");
    return {0, static_cast<bool>(cb)};
  }
  // Records the channel that play() answered rather than the one asked for, as stopping must reach
  // the sound where it runs.
  effectChannels_.insert(channel);
  return {channel, false};
}

// A channel counts as free only when nothing holds it (playing or paused), so the module never
// asks for a channel that another sound (speech, say) occupies and is then refused.
int Sound::chooseChannel() {
  for (const auto& [channel, mark] : channels_)
    if (mark == ChannelMark::Use && !audio_.isChannelActive(channel)) return channel;
  // Grows the pool upwards from its highest number; channel 1 is there from the start, so rbegin()
  // is valid. If 2 is busy and something else holds 3, then 3 joins the pool for later use and 4
  // is tried next. Past the last channel the answer is 0.
  for (int next = channels_.rbegin()->first + 1; next <= audio_.totalChannels(); ++next) {
    channels_[next] = ChannelMark::Use;
    if (!audio_.isChannelActive(next)) return next;
  }
  return 0;
}

void Sound::stopSound() {
  for (int channel : effectChannels_) stopSound(channel);
}

void Sound::stopSound(int channel) {
  if (channel == kMusicChannel || !effectChannels_.count(channel)) return;
  // Channels stay in effectChannels_ after their sound has ended, so idle ones are skipped here.
  // Active includes paused, so a paused effect is stopped too.
  if (audio_.isChannelActive(channel)) audio_.stop(channel);
}

void Sound::fadeOutSound(double ms) {
  // Catches NaN and infinity as well as negative values before ms reaches the fade and the timer.
  if (!std::isfinite(ms) || ms < 0) ms = 0;
  for (int channel : effectChannels_) {
    if (channel == kMusicChannel || !audio_.isChannelPlaying(channel)) continue;
    // Taken before the fade begins, because the fade changes the channel's own volume and a later
    // sound on that channel would inherit it. For the default 1000 ms the value is put back after
    // 1200 ms, when the fade is over.
    double volume = audio_.getVolume(channel);
    audio_.fadeOut(channel, ms);
    // The timer captures the audio object rather than `this`, so it does not depend on this Sound
    // still existing when it fires.
    auto& audio = audio_;
    run_.runtime().timers().performWithDelay(ms + 200, [&audio, channel, volume](platform::TimerEvent&) {
      audio.setVolume(volume, channel);
    });
  }
}

}  // namespace tamsel::sound
