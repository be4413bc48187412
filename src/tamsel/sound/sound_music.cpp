// The music and the settings switches of tamsel.sound.sound.
#include <random>

#include "tamsel/configuration/state.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"

namespace tamsel::sound {

using platform::member;
using platform::audio::kMusicChannel;

namespace {

constexpr const char* kTag = "SOUND";

// Only a real JSON false counts as off. Null, 0 or the text "false" all take the branch that
// switches on.
bool isFalse(const Json& v) { return v.is_boolean() && !v.get<bool>(); }

}  // namespace

bool Sound::musicOn() const { return platform::truthy(run_.use<configuration::State>().get(MUSIC_TAG)); }

bool Sound::isMusicAvailable() const {
  // A true answer guarantees a non-empty array, which loadAndPlayMusic relies on when it
  // dereferences the member and computes size() - 1.
  const Json* tunes = member(music_, "background");
  return tunes && tunes->is_array() && !tunes->empty();
}

// The tune always goes to the reserved channel, and the music counts as playing only once the
// stream has really started there.
void Sound::loadAndPlayMusic() {
  auto& logger = run_.use<Logger>();
  if (!isMusicAvailable()) {
    logger.log(kTag, "Music couldn't be found");
    return;
  }
  if (musicPlaying_ || !musicOn()) return;
  logger.log(kTag, "Turning on music ");
  const Json& tunes = *member(music_, "background");
  // Both bounds are inclusive: three tunes give an index from 0 to 2.
  std::uniform_int_distribution<std::size_t> pick(0, tunes.size() - 1);
  const Json& tune = tunes[pick(run_.runtime().random())];
  const Json* base = member(music_, "baseDir");
  if (!tune.is_string() || !base || !base->is_string()) {
    logger.warning(kTag, "Music " + platform::textOf(tune) + " is not a file of music.baseDir; the music stays off");
    return;
  }
  std::string file = base->get<std::string>() + tune.get<std::string>();
  SoundHandle h = audio_.loadStream(file);
  if (!h) {
    logger.warning(kTag, "Music " + file + " could not be loaded; the music stays off");
    return;
  }
  int channel = audio_.play(h, platform::audio::PlayOptions{kMusicChannel, -1, {}});
  // The handle is not in stream_ yet, so releaseMusic could not reach it; a failed start has to
  // dispose of it here.
  if (channel != kMusicChannel) {
    audio_.dispose(h);
    logger.warning(kTag, "Music " + file + " could not be played; the music stays off");
    return;
  }
  stream_ = h;
  musicChannel_ = channel;
  musicPlaying_ = true;
}

// Stops the channel before the stream it plays is disposed of. musicWasPlaying_ is left to the
// caller: stopMusic clears it, a suspend sets it so that the resume starts a tune again.
void Sound::releaseMusic() {
  if (musicChannel_ && audio_.isChannelActive(*musicChannel_)) audio_.stop(*musicChannel_);
  musicChannel_.reset();
  audio_.dispose(stream_);
  stream_ = 0;
  musicPlaying_ = false;
}

// A loaded tune is released even when its channel was stopped behind the module's back, so the
// music can start again.
void Sound::stopMusic() {
  if (!stream_) return;
  releaseMusic();
  musicWasPlaying_ = false;
}

void Sound::onSystemEvent(platform::SystemEvent type) {
  using platform::SystemEvent;
  if (type == SystemEvent::ApplicationSuspend || type == SystemEvent::ApplicationExit) {
    // Returning before the flag is touched lets an exit that follows a suspend keep the true set
    // by the suspend.
    if (!stream_) return;
    releaseMusic();
    musicWasPlaying_ = true;
  } else if (type == SystemEvent::ApplicationResume) {
    // A new tune is picked at random, and loadAndPlayMusic asks musicOn() again, so nothing starts
    // if the setting is off by then.
    if (musicWasPlaying_) loadAndPlayMusic();
  }
}

void Sound::enableSound(const Json& on) {
  auto& state = run_.use<configuration::State>();
  if (isFalse(on)) {
    stopSound();
    state.enableSound(false);
  } else {
    state.enableSound(true);
  }
}

void Sound::enableMusic(const Json& on) {
  auto& state = run_.use<configuration::State>();
  if (isFalse(on)) {
    // The setting is written before the music is touched. In the other branch that order is
    // essential, because loadAndPlayMusic reads the setting through musicOn() and returns when it
    // is off.
    state.enableMusic(false);
    stopMusic();
  } else {
    state.enableMusic(true);
    loadAndPlayMusic();
  }
}

}  // namespace tamsel::sound
