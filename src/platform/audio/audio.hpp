#pragma once
// The audio service: sounds and streams on numbered channels (1..totalChannels(), channel 1
// kept for the music stream), loops, volume, fade-out and completion events. Completions are
// queued and handed out only by poll(), which the main loop calls every frame.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/backend.hpp"
#include "platform/files.hpp"

namespace platform::audio {

constexpr int kMusicChannel = 1;

struct CompletionEvent {
  bool completed = false;  // true only when the sound played to its end
  int channel = 0;
  SoundHandle handle = 0;
  std::string phase = "stopped";
};

using CompletionCallback = std::function<void(const CompletionEvent&)>;

struct PlayOptions {
  int channel = 0;  // 0: any free channel
  int loops = 0;    // 0 once, -1 endless, n extra passes
  CompletionCallback onComplete;
};

// The back end to use: the mixer unless silent is asked for or no device opens, in which case
// *note (when given) says why the silent one was taken.
std::unique_ptr<Backend> chooseBackend(bool silent, std::string* note = nullptr);

class Audio {
 public:
  using Clock = std::function<double()>;
  using LogHook = std::function<void(const std::string& message)>;
  // what: "start", "stop" (stopped, faded out or disposed) or "end" (played to its end).
  using Observer = std::function<void(const std::string& what, const std::string& file, int channel)>;

  // nowMs is the run's clock in ms. Files must outlive the service.
  Audio(const Files& files, std::unique_ptr<Backend> backend, Clock nowMs);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Receives every load failure and refused play, one line each.
  void setLog(LogHook log);
  // Told of every start and every end of a sound; it must not call back into the service.
  void setObserver(Observer observer);
  // "mixer" or "silent".
  const std::string& backendName() const;

  // A sound decoded whole, for effects; 0 (logged) when the file is missing or undecodable.
  SoundHandle loadSound(const std::string& file, Folder folder = Folder::Resource);
  // A sound read while it plays, for music; plays on channel 1 only. 0 (logged) on failure.
  SoundHandle loadStream(const std::string& file, Folder folder = Folder::Resource);
  // A sound from bytes in memory (any format loadSound reads); name is used in logs only.
  SoundHandle loadSoundBytes(std::string bytes, const std::string& name);
  // Stops every channel playing the handle (completed false), then frees it. False if unknown.
  bool dispose(SoundHandle h);
  // One pass of the sound in ms; 0 for an unknown handle.
  double getDuration(SoundHandle h) const;

  // The channel the sound started on, or 0 when refused (unknown handle, channel out of range
  // or busy, an effect asked for channel 1, a stream for any other, no free channel); a refused
  // play never calls onComplete.
  int play(SoundHandle h, PlayOptions options = {});
  // Stops the channel (0: every channel); each stopped sound completes with completed false.
  // Answers the number of channels stopped.
  int stop(int channel = 0);
  // Fades the channel (0: every playing channel) to silence over ms, then stops it (completed
  // false). The channel's volume setting is unchanged by the fade. Answers the count.
  int fadeOut(int channel, double ms);
  // Holds and continues a channel (0: all). Answers the number of channels changed.
  int pause(int channel = 0);
  int resume(int channel = 0);

  bool isChannelPlaying(int channel) const;  // started, not paused and not yet ended
  bool isChannelActive(int channel) const;   // playing or paused
  // Volume 0..1 of a channel (0: the master volume); 0 for a channel out of range.
  double getVolume(int channel = 0) const;
  // Clamped to 0..1; kept by the channel for every later sound. False for a channel out of range.
  bool setVolume(double volume, int channel = 0);
  int totalChannels() const;

  // Delivers the completions (and deferred tasks) queued before the call, in order, ending
  // first every sound whose time is up by nowMs. Those queued meanwhile wait for the next call.
  // Answers whether anything was delivered.
  bool poll(double nowMs);
  void poll();
  // Runs the task from the next poll(), in order with the completions.
  void defer(std::function<void()> task);
  // Whether a channel is playing or paused, or a completion or task waits for poll().
  bool busy() const;
  // The run's clock, in ms.
  double now() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::audio
