/*
 * Plays sounds through SDL_mixer behind the Backend interface. openMixerBackend() claims the
 * device, opens it and builds the one MixerBackend, whose constructor registers the callbacks.
 * Loaded sounds sit in a map by handle, as a decoded chunk for effects or a music object for
 * streams, and start() picks the one its channel needs. Ends travel from the callbacks through a
 * shared list to finished(), which the caller must poll.
 */
#include <SDL.h>

#include <atomic>
#include <map>
#include <mutex>

#include "platform/audio/backend.hpp"
#include "platform/audio/mixer_api.hpp"
#include "platform/audio/sound_file.hpp"
#include "platform/files.hpp"

namespace platform::audio {

namespace {

constexpr int kChannels = 32;

// The mixer reports ends on its own thread, through plain function pointers: the reports are
// only queued here, with the channel's generation at that moment, and drained by the main
// thread. A halt or a new start bumps the generation, so stale reports are dropped.
std::mutex reportsMutex;
std::vector<std::pair<int, unsigned>> reports;
std::atomic<unsigned> generations[kChannels + 1];
std::atomic<bool> mixerInUse{false};

void report(int ch) {
  std::lock_guard<std::mutex> lock(reportsMutex);
  reports.emplace_back(ch, generations[ch].load());
}

// Our channel 1 is the music stream; effect channels 2..32 are the mixer's channels 1..31.
void SDLCALL onChannelFinished(int mixerChannel) {
  if (mixerChannel >= 0 && mixerChannel + 1 <= kChannels) report(mixerChannel + 1);
}

void SDLCALL onMusicFinished() { report(1); }

// Adding 0.5 rounds to the nearest step. MIX_MAX_VOLUME is 128, so 0.7 gives 89.6 + 0.5 and is cut
// to 90.
int mixerVolume(double v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5); }

std::string mixError() { return Mix_GetError(); }

// Loaded by openMixerBackend before any backend exists.
const MixerApi& mix() { return *mixerApi(); }

class MixerBackend final : public Backend {
 public:
  MixerBackend() {
    mix().channelFinished(onChannelFinished);
    mix().hookMusicFinished(onMusicFinished);
  }

  // The callbacks are removed first so that the halts add no reports, and playback stops before
  // the sounds are freed. The list is shared with the next backend, so it is emptied, and
  // mixerInUse is cleared last so that no new one opens during the teardown.
  ~MixerBackend() override {
    mix().channelFinished(nullptr);
    mix().hookMusicFinished(nullptr);
    mix().haltChannel(-1);
    mix().haltMusic();
    for (auto& [h, item] : items_) freeItem(item);
    mix().closeAudio();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    {
      std::lock_guard<std::mutex> lock(reportsMutex);
      reports.clear();
    }
    mixerInUse = false;
  }

  std::string name() const override { return "mixer"; }
  int totalChannels() const override { return kChannels; }

  std::optional<double> load(SoundHandle h, const SoundSource& src, bool stream, std::string* error) override {
    Item item;
    if (!src.path.empty() && stream) {
      item.music = mix().loadMUS(src.path.c_str());
    } else if (stream) {
      // The stream reads from these bytes while it plays, so they stay with the item.
      item.bytes = std::make_shared<std::string>(src.bytes);
      // The shared_ptr keeps the characters at one address when the item is moved into items_; a
      // plain short string could move its characters along. The final 1 makes SDL_mixer free the
      // SDL_RWops.
      item.music = mix().loadMUS_RW(SDL_RWFromConstMem(item.bytes->data(), static_cast<int>(item.bytes->size())), 1);
    } else if (!src.path.empty()) {
      item.chunk = mix().loadWAV(src.path.c_str());
    } else {
      // The chunk is decoded in full during this call, so the source bytes need not be kept.
      item.chunk = mix().loadWAV_RW(SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size())), 1);
    }
    if (!item.music && !item.chunk) {
      if (error) *error = mixError();
      return std::nullopt;
    }
    auto ms = item.chunk ? chunkMs(item.chunk) : streamMs(item.music, src);
    if (!ms) {
      // The item is not in items_ yet, so nothing else would free it.
      freeItem(item);
      if (error) *error = "its length cannot be told";
      return std::nullopt;
    }
    items_[h] = std::move(item);
    return ms;
  }

  void release(SoundHandle h) override {
    auto it = items_.find(h);
    if (it == items_.end()) return;
    freeItem(it->second);
    items_.erase(it);
  }

  bool start(int ch, SoundHandle h, int loops, double, std::string* error) override {
    auto it = items_.find(h);
    if (it == items_.end() || ch < 1 || ch > kChannels) {
      if (error) *error = "sound not loaded";
      return false;
    }
    // Raised before playing, so that a report left over from the channel's previous sound cannot
    // end the new one.
    ++generations[ch];
    int result;
    if (ch == 1) {
      // For music the count is of passes, not of repeats.
      result = it->second.music ? mix().playMusic(it->second.music, loops < 0 ? -1 : loops + 1) : -1;
    } else {
      // Here the mixer counts repeats, as loops does. With loops 2, playChannel gets 2 and
      // playMusic gets 3, and both play three passes.
      result = it->second.chunk ? mix().playChannel(ch - 1, it->second.chunk, loops) : -1;
    }
    if (result == -1 && error) *error = it->second.music || it->second.chunk ? mixError() : "wrong kind of sound";
    return result != -1;
  }

  void halt(int ch, double) override {
    if (ch == 1) mix().haltMusic();
    else mix().haltChannel(ch - 1);
    // Raised after the halt because SDL_mixer reports the end from within the halt call. That
    // report carries the old generation, say 4, and finished() drops it on finding 5.
    ++generations[ch];
  }

  void pause(int ch, double) override {
    if (ch == 1) mix().pauseMusic();
    else mix().pause(ch - 1);
  }

  void resume(int ch, double) override {
    if (ch == 1) mix().resumeMusic();
    else mix().resume(ch - 1);
  }

  void fadeOut(int ch, double ms, double) override {
    // The mixer takes whole milliseconds; 0.4 would be cut to 0, so 1 is the least passed on.
    int whole = ms < 1 ? 1 : static_cast<int>(ms);
    if (ch == 1) mix().fadeOutMusic(whole);
    else mix().fadeOutChannel(ch - 1, whole);
  }

  void setVolume(int ch, double v) override {
    if (ch == 0) mix().masterVolume(mixerVolume(v));
    else if (ch == 1) mix().volumeMusic(mixerVolume(v));
    else mix().volume(ch - 1, mixerVolume(v));
  }

  // The list is swapped out under the lock and examined after it, so the mixer's thread waits for
  // no more than the swap. Of two reports for channel 3 with generation 7, the first matches and
  // raises it to 8, and the second is dropped.
  std::vector<int> finished(double) override {
    std::vector<std::pair<int, unsigned>> taken;
    {
      std::lock_guard<std::mutex> lock(reportsMutex);
      taken.swap(reports);
    }
    std::vector<int> out;
    for (const auto& [ch, generation] : taken) {
      if (generation != generations[ch].load()) continue;
      // Each end is reported once: the next report from this channel belongs to a new start.
      ++generations[ch];
      out.push_back(ch);
    }
    return out;
  }

 private:
  // A loaded item has either chunk or music set. bytes is filled for streams from memory and must
  // live as long as music.
  struct Item {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::shared_ptr<std::string> bytes;
  };

  static void freeItem(Item& item) {
    if (item.chunk) mix().freeChunk(item.chunk);
    if (item.music) mix().freeMusic(item.music);
    item.chunk = nullptr;
    item.music = nullptr;
  }

  // Works because the mixer converts chunks to the device's format on loading. At 44100 Hz in
  // 16-bit stereo a sample frame takes 4 bytes, so 176400 bytes are 44100 frames, or 1000 ms.
  static std::optional<double> chunkMs(const Mix_Chunk* chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!mix().querySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return std::nullopt;
    double frameBytes = SDL_AUDIO_BITSIZE(format) / 8.0 * channels;
    return chunk->alen / frameBytes * 1000.0 / rate;
  }

  // When the mixer cannot tell the length it answers a value that is not positive, and the length
  // is then worked out from the sound's own bytes.
  static std::optional<double> streamMs(Mix_Music* music, const SoundSource& src) {
    double seconds = mix().musicDuration(music);
    if (seconds > 0) return seconds * 1000.0;
    auto bytes = src.path.empty() ? std::optional<std::string>(src.bytes) : readFileBytes(src.path);
    return bytes ? soundDurationMs(*bytes) : std::nullopt;
  }

  std::map<SoundHandle, Item> items_;
};

}  // namespace

std::unique_ptr<Backend> openMixerBackend(std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<Backend> {
    if (error) *error = why;
    return nullptr;
  };
  std::string missing;
  if (!mixerApi(&missing)) return fail(missing);
  // The exchange tests and claims in one step, so of two callers at once just one gets past. Each
  // failure below gives the claim back and undoes the steps already taken.
  if (mixerInUse.exchange(true)) return fail("the mixer is already in use");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    mixerInUse = false;
    return fail(SDL_GetError());
  }
  mix().init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (mix().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::string why = mixError();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerInUse = false;
    return fail(why);
  }
  // These are mixer channels 0..31. Number 0 stays unused, since effects start at channel 2, which
  // is mixer channel 1.
  mix().allocateChannels(kChannels);
  return std::make_unique<MixerBackend>();
}

}  // namespace platform::audio
