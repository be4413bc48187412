/*
 * Ties SDL's lifetime to one object: the constructor starts it, the destructor closes the image
 * decoders before SDL itself, so the object must outlive SDL's users.
 */
#include "platform/host/sdl_session.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace platform::host {

SdlSession::SdlSession(bool window) {
  Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
  if (window) flags |= SDL_INIT_VIDEO | SDL_INIT_AUDIO;
  if (SDL_Init(flags) != 0) throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlSession::~SdlSession() {
  IMG_Quit();
  SDL_Quit();
}

}  // namespace platform::host
