/*
 * Keeps the books on sounds and channels while a Backend does the playing. Loading hands a source
 * to the back end and files the duration it answers under a new handle, and play() ties that
 * handle to a channel. A channel is freed in finish(), which is reached through halt() on a stop
 * or disposal and from poll() when the back end reports an end. finish() queues the completion
 * callback instead of calling it, and poll() runs that queue, which deferred tasks share.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>
#include <vector>

namespace platform::audio {

namespace {

struct Sound {
  std::string file;
  bool stream = false;
  double durationMs = 0;
};

// Handle 0 marks a free channel. A paused channel keeps its handle and so stays taken; fading is
// what later turns the reported end into a stop instead of a completion.
struct Channel {
  SoundHandle handle = 0;
  bool paused = false;
  bool fading = false;
  CompletionCallback onComplete;
};

}  // namespace

struct Audio::Impl {
  const Files& files;
  std::unique_ptr<Backend> backend;
  Clock clock;
  std::string backendName;
  int total = 0;
  LogHook log;
  Observer observer;
  SoundHandle nextHandle = 1;
  std::map<SoundHandle, Sound> sounds;
  std::vector<Channel> channels;  // index 0 unused
  std::vector<double> volumes;    // index 0: the master volume
  std::deque<std::function<void()>> queue;

  // The vectors get total + 1 entries so that channel numbers index them directly: with 32
  // channels the last index is 32. The member backend is used here because the parameter b has
  // already been moved from.
  Impl(const Files& f, std::unique_ptr<Backend> b, Clock c)
      : files(f), backend(std::move(b)), clock(std::move(c)) {
    backendName = backend->name();
    total = backend->totalChannels();
    channels.resize(total + 1);
    volumes.assign(total + 1, 1.0);
  }

  void warn(const std::string& message) const {
    if (log) log(message);
  }

  bool valid(int ch) const { return ch >= 1 && ch <= total; }
  bool active(int ch) const { return valid(ch) && channels[ch].handle != 0; }

  // The handle is used up even when loading fails: if handle 1 fails, the next sound gets 2.
  // Counting starts at 1, which leaves 0 free to mean failure.
  SoundHandle load(const SoundSource& source, const std::string& file, bool stream) {
    SoundHandle h = nextHandle++;
    std::string error;
    auto duration = backend->load(h, source, stream, &error);
    if (!duration) {
      warn("cannot load sound " + file + ": " + error);
      return 0;
    }
    // A sound of no length would end before it began (and loop forever in no time).
    if (*duration <= 0) {
      // The back end has already accepted the sound under this handle, so it must be told to drop
      // it; no entry in sounds will exist through which dispose() could do so.
      backend->release(h);
      warn("cannot load sound " + file + ": it holds no audio");
      return 0;
    }
    sounds[h] = Sound{file, stream, *duration};
    return h;
  }

  SoundHandle loadFile(const std::string& file, Folder folder, bool stream) {
    if (!isSafeRelativePath(file)) {
      warn("cannot load sound " + file + ": not a plain relative path");
      return 0;
    }
    auto path = files.pathForFile(file, folder);
    // The error_code overload makes a failing file system query answer false instead of throwing,
    // so it ends as a logged refusal.
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
      warn("cannot load sound " + file + ": no such file");
      return 0;
    }
    return load(SoundSource{*path, {}}, file, stream);
  }

  // Effects get the lowest free channel from 2 up: with 2 busy and 3 free the answer is 3. A
  // stream can get channel 1 or nothing. 0 means none is free.
  int freeChannel(bool stream) const {
    if (stream) return active(kMusicChannel) ? 0 : kMusicChannel;
    for (int ch = kMusicChannel + 1; ch <= total; ++ch)
      if (!active(ch)) return ch;
    return 0;
  }

  int refuse(const std::string& file, int ch, const std::string& why) const {
    warn("cannot play " + file + " on channel " + std::to_string(ch) + ": " + why);
    return 0;
  }

  // Frees the channel in the books and queues its completion; the device is already silent.
  void finish(int ch, bool completed) {
    // The record is moved out and the slot reset first, so the channel already counts as free when
    // the observer is told and when the callback runs.
    Channel c = std::move(channels[ch]);
    channels[ch] = Channel{};
    auto it = sounds.find(c.handle);
    std::string file = it == sounds.end() ? std::string() : it->second.file;
    if (observer) observer(completed ? "end" : "stop", file, ch);
    if (c.onComplete) {
      CompletionEvent event{completed, ch, c.handle, "stopped"};
      queue.push_back([cb = std::move(c.onComplete), event] { cb(event); });
    }
  }

  void halt(int ch) {
    backend->halt(ch, clock());
    finish(ch, false);
  }

  // Runs fn on one channel, or on 1..total when ch is 0, and counts the calls that answered true.
  // The range check comes before fn, which lets the lambdas below index channels without a check
  // of their own.
  template <class Fn>
  int forChannels(int ch, Fn&& fn) {
    if (ch != 0) return valid(ch) && fn(ch) ? 1 : 0;
    int count = 0;
    for (int c = 1; c <= total; ++c) count += fn(c) ? 1 : 0;
    return count;
  }
};

std::unique_ptr<Backend> chooseBackend(bool silent, std::string* note) {
  if (!silent) {
    std::string error;
    if (auto mixer = openMixerBackend(&error)) return mixer;
    if (note) *note = "no audio device (" + error + "): sounds play silently";
  }
  return makeSilentBackend();
}

Audio::Audio(const Files& files, std::unique_ptr<Backend> backend, Clock nowMs)
    : impl_(std::make_unique<Impl>(files, std::move(backend), std::move(nowMs))) {}

Audio::~Audio() = default;

void Audio::setLog(LogHook log) { impl_->log = std::move(log); }
void Audio::setObserver(Observer observer) { impl_->observer = std::move(observer); }
const std::string& Audio::backendName() const { return impl_->backendName; }
int Audio::totalChannels() const { return impl_->total; }
double Audio::now() const { return impl_->clock(); }

SoundHandle Audio::loadSound(const std::string& file, Folder folder) {
  return impl_->loadFile(file, folder, false);
}

SoundHandle Audio::loadStream(const std::string& file, Folder folder) {
  return impl_->loadFile(file, folder, true);
}

// The empty path marks the source as held in memory. The name takes the place of the file name, so
// the observer is given it too.
SoundHandle Audio::loadSoundBytes(std::string bytes, const std::string& name) {
  return impl_->load(SoundSource{{}, std::move(bytes)}, name, false);
}

bool Audio::dispose(SoundHandle h) {
  auto it = impl_->sounds.find(h);
  if (it == impl_->sounds.end()) return false;
  // The order matters: channels are halted while the back end still holds the sound, and the entry
  // is erased last because finish() looks up the file name in it.
  for (int ch = 1; ch <= impl_->total; ++ch)
    if (impl_->channels[ch].handle == h) impl_->halt(ch);
  impl_->backend->release(h);
  impl_->sounds.erase(h);
  return true;
}

double Audio::getDuration(SoundHandle h) const {
  auto it = impl_->sounds.find(h);
  return it == impl_->sounds.end() ? 0.0 : it->second.durationMs;
}

// The checks come before any change, so a refused play leaves the channels as they were.
// options.onComplete is moved into the channel once the device has accepted the start.
int Audio::play(SoundHandle h, PlayOptions options) {
  Impl& s = *impl_;
  int ch = options.channel;
  auto it = s.sounds.find(h);
  if (it == s.sounds.end()) return s.refuse("sound #" + std::to_string(h), ch, "no such sound");
  const Sound& sound = it->second;
  if (options.loops < -1) return s.refuse(sound.file, ch, "a loop count below -1");
  if (ch == 0) {
    ch = s.freeChannel(sound.stream);
    if (ch == 0) return s.refuse(sound.file, 0, "no free channel");
  } else if (!s.valid(ch)) {
    return s.refuse(sound.file, ch, "no such channel");
  } else if (sound.stream != (ch == kMusicChannel)) {
    // A stream and channel 1 must go together: an effect on channel 1 compares false with true, a
    // stream on channel 5 true with false, and both are refused.
    return s.refuse(sound.file, ch, sound.stream ? "streams play on the music channel only"
                                                 : "the channel is kept for music");
  } else if (s.active(ch)) {
    return s.refuse(sound.file, ch, "the channel is busy");
  }
  std::string error;
  if (!s.backend->start(ch, h, options.loops, s.clock(), &error)) return s.refuse(sound.file, ch, error);
  s.channels[ch] = Channel{h, false, false, std::move(options.onComplete)};
  if (s.observer) s.observer("start", sound.file, ch);
  return ch;
}

int Audio::stop(int channel) {
  return impl_->forChannels(channel, [&](int ch) {
    if (!impl_->active(ch)) return false;
    impl_->halt(ch);
    return true;
  });
}

int Audio::fadeOut(int channel, double ms) {
  // This path also ends paused and already fading channels, which the fade below skips.
  if (ms <= 0) return stop(channel);
  return impl_->forChannels(channel, [&](int ch) {
    Channel& c = impl_->channels[ch];
    if (!c.handle || c.paused || c.fading) return false;
    impl_->backend->fadeOut(ch, ms, impl_->clock());
    // The channel stays active until the back end reports its end. poll() then sees this flag and
    // completes it with completed false, even if the sound ran out before the fade did.
    c.fading = true;
    return true;
  });
}

int Audio::pause(int channel) {
  return impl_->forChannels(channel, [&](int ch) {
    Channel& c = impl_->channels[ch];
    if (!c.handle || c.paused) return false;
    impl_->backend->pause(ch, impl_->clock());
    c.paused = true;
    return true;
  });
}

int Audio::resume(int channel) {
  return impl_->forChannels(channel, [&](int ch) {
    Channel& c = impl_->channels[ch];
    if (!c.handle || !c.paused) return false;
    impl_->backend->resume(ch, impl_->clock());
    c.paused = false;
    return true;
  });
}

bool Audio::isChannelPlaying(int ch) const { return impl_->active(ch) && !impl_->channels[ch].paused; }
bool Audio::isChannelActive(int ch) const { return impl_->active(ch); }

double Audio::getVolume(int ch) const {
  return ch >= 0 && ch <= impl_->total ? impl_->volumes[ch] : 0.0;
}

bool Audio::setVolume(double volume, int ch) {
  if (ch < 0 || ch > impl_->total) return false;
  // NaN is handled apart because clamp would hand it back unchanged. Otherwise -0.5 becomes 0 and
  // 1.7 becomes 1.
  volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
  impl_->volumes[ch] = volume;
  impl_->backend->setVolume(ch, volume);
  return true;
}

// Ends are collected first, so the callback of a sound found finished here is delivered in this
// same call.
bool Audio::poll(double nowMs) {
  Impl& s = *impl_;
  for (int ch : s.backend->finished(nowMs))
    if (s.active(ch)) s.finish(ch, !s.channels[ch].fading);
  bool delivered = !s.queue.empty();
  // Only what was queued before delivery began: a callback that starts and stops sounds at
  // once cannot keep this call going.
  for (std::size_t n = s.queue.size(); n > 0 && !s.queue.empty(); --n) {
    // The task is taken off the queue before it runs, so it may queue more work or call poll()
    // itself without being run twice. With two tasks waiting, a third added by the first stays for
    // the next call.
    auto task = std::move(s.queue.front());
    s.queue.pop_front();
    task();
  }
  return delivered;
}

void Audio::poll() { poll(impl_->clock()); }

bool Audio::busy() const {
  if (!impl_->queue.empty()) return true;
  for (int ch = 1; ch <= totalChannels(); ++ch)
    if (isChannelActive(ch)) return true;
  return false;
}

void Audio::defer(std::function<void()> task) {
  // An empty function is dropped here, since calling it in poll() would throw
  // std::bad_function_call.
  if (task) impl_->queue.push_back(std::move(task));
}

}  // namespace platform::audio
