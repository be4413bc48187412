#pragma once
// What the audio service needs of a sound device: loading, starting and halting sounds on
// numbered channels, and reporting which channels have finished. The service keeps every other
// piece of bookkeeping itself, so the back ends behave alike.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::audio {

using SoundHandle = std::uint32_t;

// Where a sound's bytes come from: a file path, or bytes held in memory (path left empty).
struct SoundSource {
  std::string path;
  std::string bytes;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // A short name for logs: "mixer" or "silent".
  virtual std::string name() const = 0;
  // Channels are numbered 1..totalChannels(); channel 1 carries the one music stream.
  virtual int totalChannels() const = 0;

  // Decodes (or inspects) a sound; its duration of one pass in ms, or no value with *error set.
  virtual std::optional<double> load(SoundHandle h, const SoundSource& src, bool stream,
                                     std::string* error) = 0;
  virtual void release(SoundHandle h) = 0;

  // loops: 0 once, -1 endless, n extra passes. False (with *error) when the device refuses.
  virtual bool start(int channel, SoundHandle h, int loops, double nowMs, std::string* error) = 0;
  // Silences the channel at once; it is then reported by no later finished() call.
  virtual void halt(int channel, double nowMs) = 0;
  virtual void pause(int channel, double nowMs) = 0;
  virtual void resume(int channel, double nowMs) = 0;
  // Lowers the channel to silence over ms, then it finishes.
  virtual void fadeOut(int channel, double ms, double nowMs) = 0;
  // Channel volume 0..1 (channel 0: the master volume).
  virtual void setVolume(int channel, double volume) = 0;

  // Channels whose sound has finished by nowMs since the last call, earliest first.
  virtual std::vector<int> finished(double nowMs) = 0;
};

// The SDL_mixer device (44.1 kHz stereo); no value, with *error set, when no device opens.
// Only one can be open at a time.
std::unique_ptr<Backend> openMixerBackend(std::string* error);
// The device that plays nothing: each sound lasts its real duration on the caller's clock.
std::unique_ptr<Backend> makeSilentBackend();

}  // namespace platform::audio
