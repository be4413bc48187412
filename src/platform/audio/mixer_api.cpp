/*
 * Binds the SDL_mixer functions at run time into one table of function pointers. The first call to
 * mixerApi() opens the library and fills the table under a once flag; later calls reuse the stored
 * result, be it the table or the error. Callers must therefore test for nullptr before using a
 * pointer.
 */
#include "platform/audio/mixer_api.hpp"

#include <mutex>

#include "platform/shared_library.hpp"

namespace platform::audio {

namespace {

constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
  MixerApi api{};
  std::string error;
};

Loaded& load() {
  static Loaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    // Static, so that the library object is not destroyed when this lambda returns while the table
    // still points into the library.
    static SharedLibrary lib(kSoname);
    MixerApi& a = loaded.api;
    lib.bind(a.init, "Mix_Init");
    lib.bind(a.quit, "Mix_Quit");
    lib.bind(a.openAudio, "Mix_OpenAudio");
    lib.bind(a.closeAudio, "Mix_CloseAudio");
    lib.bind(a.querySpec, "Mix_QuerySpec");
    lib.bind(a.allocateChannels, "Mix_AllocateChannels");
    lib.bind(a.channelFinished, "Mix_ChannelFinished");
    lib.bind(a.hookMusicFinished, "Mix_HookMusicFinished");
    lib.bind(a.loadWAV, "Mix_LoadWAV");
    lib.bind(a.loadWAV_RW, "Mix_LoadWAV_RW");
    lib.bind(a.loadMUS, "Mix_LoadMUS");
    lib.bind(a.loadMUS_RW, "Mix_LoadMUS_RW");
    lib.bind(a.freeChunk, "Mix_FreeChunk");
    lib.bind(a.freeMusic, "Mix_FreeMusic");
    lib.bind(a.musicDuration, "Mix_MusicDuration");
    lib.bind(a.playChannel, "Mix_PlayChannel");
    lib.bind(a.playMusic, "Mix_PlayMusic");
    lib.bind(a.haltChannel, "Mix_HaltChannel");
    lib.bind(a.haltMusic, "Mix_HaltMusic");
    lib.bind(a.pause, "Mix_Pause");
    lib.bind(a.pauseMusic, "Mix_PauseMusic");
    lib.bind(a.resume, "Mix_Resume");
    lib.bind(a.resumeMusic, "Mix_ResumeMusic");
    lib.bind(a.fadeOutChannel, "Mix_FadeOutChannel");
    lib.bind(a.fadeOutMusic, "Mix_FadeOutMusic");
    lib.bind(a.masterVolume, "Mix_MasterVolume");
    lib.bind(a.volume, "Mix_Volume");
    lib.bind(a.volumeMusic, "Mix_VolumeMusic");
    // A failure is kept for the life of the process: later calls give the same reason and do not
    // try again.
    if (!lib.ok()) loaded.error = "cannot load the sound mixer: " + lib.error();
  });
  return loaded;
}

}  // namespace

const MixerApi* mixerApi(std::string* error) {
  Loaded& l = load();
  if (!l.error.empty() && error) *error = l.error;
  return l.error.empty() ? &l.api : nullptr;
}

}  // namespace platform::audio
