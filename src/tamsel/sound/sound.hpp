#pragma once
// tamsel.sound.sound: the one way the game makes sound. Effects by category and name (the
// `sfx` block of the sound configuration) or by file, endless loops, and one background tune
// on the audio service's reserved channel 1. Every effect and every start of the music first
// reads the "sound" and "music" switches from State, so callers never test them.
//
// First load installs the listener that releases the music on "applicationSuspend" and
// "applicationExit" and starts a tune again on "applicationResume".
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.hpp"
#include "platform/events.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::sound {

using platform::Folder;
using platform::Json;
using platform::audio::CompletionEvent;
using platform::audio::SoundHandle;

// Called once per play request. From the audio service: `completed` true only when the effect
// played to its end (false when stopped or faded out). Answered by the module at once (sound
// off, effect or file missing): completed true, channel 0, phase "". A refused play: completed
// true, channel 0, phase "stopped".
using OnComplete = std::function<void(const CompletionEvent&)>;

enum class ChannelMark { Reserved, Use, Failed };

class Sound {
 public:
  explicit Sound(platform::Run& run);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // The State keys that switch effects and music.
  static constexpr const char* SOUND_TAG = "sound";
  static constexpr const char* MUSIC_TAG = "music";

  // Takes the `sound` block ({sfx, music, settings}). Throws AssertionError when config is not
  // an object. A `settings` block whose recordedVoiceLanguages lacks Globals::localeLanguage
  // turns the locale globals to "en" / "en-US". `enabled` is only logged.
  void init(const Json& config, const Json& enabled = Json());

  // Plays a configured effect; a name that is absent or "random" picks one of the category.
  // True when it started.
  bool loadAndPlaySound(const std::string& category, const std::optional<std::string>& name = std::nullopt,
                        bool stopCurrent = false, OnComplete onComplete = {});
  // Plays a file of the folder, loading it on first use (cached by the path alone). True when
  // it started.
  bool loadAndPlaySoundFile(const std::string& file, OnComplete onComplete = {}, Folder folder = Folder::Resource,
                            bool stopCurrent = false);
  // Plays a file endlessly; answers its channel, or 0 when it did not start.
  int loop(const std::string& file, Folder folder = Folder::Resource);

  // Stops every playing effect and loop. The music is never touched.
  void stopSound();
  // Stops that channel when an effect or loop was started there and it plays; 0 stops nothing.
  void stopSound(int channel);
  // Fades every playing effect out over ms (not finite or below 0: stops them at once) and puts
  // each channel's volume back ms + 200 ms later.
  void fadeOutSound(double ms = 1000);

  // Starts a random tune when none plays, one is configured and music is on; a tune that
  // cannot be loaded or played leaves the music off.
  void loadAndPlayMusic();
  // Stops and releases the tune; a later resume starts nothing.
  void stopMusic();

  // false: stops the effects, then switches sound off in State. Anything else: switches it on.
  void enableSound(const Json& on = Json());
  // false: switches music off in State, then stops it. Anything else: on, then starts it.
  void enableMusic(const Json& on = Json());

  // True when music.background holds at least one entry.
  bool isMusicAvailable() const;
  // True when State's "sound" is a true value (absent counts as off).
  bool isSoundEnabled() const;
  // False for no or an empty code; else whether recorded voices exist in that language.
  bool hasRecordedVoiceForLanguage(const std::optional<std::string>& language);

  // Loads a configured effect (sfx.baseDir + its path) into the category cache; the category,
  // the name or baseDir missing, or a file that does not load, is logged and cached as nothing.
  void loadSound(const std::string& category, const std::string& name);
  // True when the file is (now) in the file cache.
  bool loadSoundFile(const std::string& file, Folder folder = Folder::Resource);
  // Loads every effect of a category; a missing category is logged.
  void loadSoundCategory(const std::string& category);
  // Starts an effect already loaded; false when it is not, sound is off or the play is refused.
  bool playSound(const std::string& category, const std::string& name, bool stopCurrent = false,
                 OnComplete onComplete = {});
  bool playSoundFile(const std::string& file, OnComplete onComplete = {}, Folder folder = Folder::Resource,
                     bool stopCurrent = false);
  // One pass of a loaded configured effect in ms; no value when it is not loaded.
  std::optional<double> getDuration(const std::string& category, const std::string& name) const;

  // The configuration's sections (null before init) and recorded-voice languages.
  const Json& sfx() const { return sfx_; }
  const Json& music() const { return music_; }
  const std::vector<std::string>& recordedVoiceLanguages() const { return recordedVoiceLanguages_; }
  // The module's channel pool: 1 Reserved, then 2, 3, ... as they are handed out.
  const std::map<int, ChannelMark>& channels() const { return channels_; }
  // Every channel an effect or loop has started on.
  const std::set<int>& effectChannels() const { return effectChannels_; }
  bool isMusicPlaying() const { return musicPlaying_; }
  bool musicWasPlaying() const { return musicWasPlaying_; }
  // The channel of the tune that plays; no value when none does.
  std::optional<int> musicChannel() const { return musicChannel_; }

 private:
  struct Started {
    int channel = 0;          // 0: not started
    bool calledBack = false;  // the refusal already ran the callback
  };

  bool musicOn() const;
  std::optional<std::string> randomName(const std::string& category);
  bool cached(const std::string& category, const std::string& name) const;
  Started startSound(const std::string& category, const std::string& name, bool stopCurrent, const OnComplete& cb);
  Started startFile(const std::string& file, bool stopCurrent, const OnComplete& cb);
  Started start(SoundHandle h, int loops, const OnComplete& cb);
  int chooseChannel();
  void releaseMusic();
  void onSystemEvent(platform::SystemEvent type);

  platform::Run& run_;
  platform::audio::Audio& audio_;
  Json sfx_, music_;
  std::vector<std::string> recordedVoiceLanguages_;
  std::map<std::string, SoundHandle> files_;
  std::map<std::string, std::map<std::string, SoundHandle>> sounds_;
  std::map<std::string, std::map<std::string, double>> durations_;
  std::map<int, ChannelMark> channels_{{platform::audio::kMusicChannel, ChannelMark::Reserved}};
  std::set<int> effectChannels_;
  SoundHandle stream_ = 0;
  std::optional<int> musicChannel_;
  bool musicPlaying_ = false, musicWasPlaying_ = false;
  platform::ListenerId listener_ = 0;
};

}  // namespace tamsel::sound
