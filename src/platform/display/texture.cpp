#include "platform/display/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace platform {

PixelRect PixelRect::united(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Texture::touch(const PixelRect& r) {
  int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
  if (x1 <= x0 || y1 <= y0) return;
  PixelRect c{x0, y0, x1 - x0, y1 - y0};
  if (!wholeDirty) dirty = dirty.united(c);
  ++version;
}

void Texture::touchAll() {
  wholeDirty = true;
  dirty = {};
  ++version;
}

TexturePtr loadTextureFile(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!c) return nullptr;
  auto t = std::make_shared<Texture>(c->w, c->h);
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(t->pixel(0, y), static_cast<std::uint8_t*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  t->source = path;
  return t;
}

bool saveTexturePng(const Texture& t, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t.rgba.data()), t.width, t.height,
                                                      32, t.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

}  // namespace platform
