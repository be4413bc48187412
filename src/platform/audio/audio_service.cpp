#include "platform/audio/audio_service.hpp"

#include <limits>

namespace platform::audio {

AudioService::AudioService(Runtime& rt) : rt_(rt) {
  std::string note;
  auto backend = chooseBackend(rt.options().silentAudio, &note);
  if (!note.empty()) rt.console("audio: " + note);
  audio_ = std::make_unique<Audio>(rt.files(), std::move(backend), [&rt] { return rt.now(); });
  audio_->setLog([&rt](const std::string& msg) { rt.console("audio: " + msg); });
  audio_->setObserver([&rt](const std::string& what, const std::string& file, int channel) {
    rt.log().record(channel == 1 ? "music" : "sound", {{"what", what}, {"file", file}, {"channel", channel}});
  });
  // While a sound plays its end is looked for a few times a frame's length; a still screen
  // with nothing playing asks for no frame at all.
  constexpr double kPollMs = 25;
  hook_ = rt.addFrameHook(
      Runtime::Phase::Poll,
      [this](double now, double) {
        if (audio_->poll(now)) rt_.display().markDirty();
      },
      [this](double now) { return audio_->busy() ? now + kPollMs : std::numeric_limits<double>::infinity(); });
}

AudioService::~AudioService() { rt_.removeFrameHook(hook_); }

}  // namespace platform::audio
