#pragma once
// A headless run with the sound module set up from the game's own configuration, sound and
// music on, and two tones of exact length in the documents folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_fixtures.hpp"
#include "platform/audio/audio_service.hpp"
#include "support/test_run.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/sound/sound.hpp"

namespace sound_test {

using platform::Folder;
using platform::Json;
using platform::audio::CompletionEvent;
using tamsel::sound::Sound;

constexpr double kBeepMs = 500, kLongMs = 2000;

struct SoundRun {
  testing_support::RunFixture fx;
  std::vector<CompletionEvent> events;

  explicit SoundRun(bool initialise = true, testing_support::RunOptions o = {}) : fx(std::move(o)) {
    writeTone("beep.wav", kBeepMs);
    writeTone("long.wav", kLongMs);
    state().enableSound(true);
    state().enableMusic(true);
    if (initialise) sound().init(gameConfig());
  }

  platform::Run& run() { return fx.run(); }
  platform::Runtime& rt() { return fx.rt(); }
  Sound& sound() { return run().use<Sound>(); }
  tamsel::configuration::State& state() { return run().use<tamsel::configuration::State>(); }
  platform::audio::Audio& audio() { return rt().service<platform::audio::AudioService>().audio(); }
  Json gameConfig() { return run().use<tamsel::configuration::App>().getSoundConfig(); }

  void writeTone(const std::string& name, double ms) {
    ASSERT_TRUE(rt().files().write(name, Folder::Documents, audio_test::sineWav(ms)));
  }

  // A callback that keeps every event it is given.
  tamsel::sound::OnComplete record() {
    return [this](const CompletionEvent& e) { events.push_back(e); };
  }

  // Files of the sounds started (effects: kind "sound"; the tune: kind "music"), in order.
  std::vector<std::string> started(const std::string& kind = "sound") {
    std::vector<std::string> out;
    for (const Json& e : rt().log().of(kind))
      if (e["what"] == "start") out.push_back(e["file"].get<std::string>());
    return out;
  }
  // Channels the sounds started on, in order.
  std::vector<int> startChannels(const std::string& kind = "sound") {
    std::vector<int> out;
    for (const Json& e : rt().log().of(kind))
      if (e["what"] == "start") out.push_back(e["channel"].get<int>());
    return out;
  }
  // Console lines that contain the text.
  int logged(const std::string& text) {
    int n = 0;
    for (const Json& e : rt().log().of("console"))
      if (e["line"].get<std::string>().find(text) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace sound_test
