#pragma once
// The SDL_mixer functions the mixer back end calls, loaded when a run first opens the sound
// device: headless runs and tests never do, and the mixer with its decoders takes longer to
// load than the rest of a start.
#include <SDL_mixer.h>

#include <string>

namespace platform::audio {

struct MixerApi {
  decltype(&::Mix_Init) init;
  decltype(&::Mix_Quit) quit;
  decltype(&::Mix_OpenAudio) openAudio;
  decltype(&::Mix_CloseAudio) closeAudio;
  decltype(&::Mix_QuerySpec) querySpec;
  decltype(&::Mix_AllocateChannels) allocateChannels;
  decltype(&::Mix_ChannelFinished) channelFinished;
  decltype(&::Mix_HookMusicFinished) hookMusicFinished;
  decltype(&::Mix_LoadWAV) loadWAV;
  decltype(&::Mix_LoadWAV_RW) loadWAV_RW;
  decltype(&::Mix_LoadMUS) loadMUS;
  decltype(&::Mix_LoadMUS_RW) loadMUS_RW;
  decltype(&::Mix_FreeChunk) freeChunk;
  decltype(&::Mix_FreeMusic) freeMusic;
  decltype(&::Mix_MusicDuration) musicDuration;
  decltype(&::Mix_PlayChannel) playChannel;
  decltype(&::Mix_PlayMusic) playMusic;
  decltype(&::Mix_HaltChannel) haltChannel;
  decltype(&::Mix_HaltMusic) haltMusic;
  decltype(&::Mix_Pause) pause;
  decltype(&::Mix_PauseMusic) pauseMusic;
  decltype(&::Mix_Resume) resume;
  decltype(&::Mix_ResumeMusic) resumeMusic;
  decltype(&::Mix_FadeOutChannel) fadeOutChannel;
  decltype(&::Mix_FadeOutMusic) fadeOutMusic;
  decltype(&::Mix_MasterVolume) masterVolume;
  decltype(&::Mix_Volume) volume;
  decltype(&::Mix_VolumeMusic) volumeMusic;
};

// SDL_mixer's functions, loaded once per process; nullptr when the library cannot be loaded,
// with the reason in *error.
const MixerApi* mixerApi(std::string* error = nullptr);

}  // namespace platform::audio
