#include "platform/display/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/display/decode_pool.hpp"
#include "platform/display/image_decode.hpp"
#include "platform/pixels/compose.hpp"
#include "platform/pixels/image_header.hpp"

namespace platform {

Texture::Id::Id() {
  static std::atomic<std::uint64_t> next{0};
  value = next.fetch_add(1, std::memory_order_relaxed) + 1;
}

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
  // A version raised by hand in between leaves a gap the history cannot account for.
  if (recorded_ != version) wholeAt_ = version;
  ++version;
  changes_[version % kHistory] = c;
  recorded_ = version;
}

void Texture::touchAll() {
  wholeDirty = true;
  dirty = {};
  ++version;
  wholeAt_ = recorded_ = version;
}

bool Texture::changesSince(std::uint64_t since, std::vector<PixelRect>& out) const {
  if (since == version) return true;
  if (recorded_ != version || since > version || since < wholeAt_ || version - since > kHistory) return false;
  for (std::uint64_t v = since + 1; v <= version; ++v) out.push_back(changes_[v % kHistory]);
  return true;
}

bool Texture::opaque() const {
  if (!scanOpacity) return false;
  ready();
  if (opaqueVersion_ != version) {
    opaque_ = width > 0 && height > 0 && rgba.size() >= static_cast<size_t>(width) * height * 4 &&
              pixels::isOpaque(pixels::ConstView(rgba.data(), width, height, static_cast<size_t>(width) * 4));
    opaqueVersion_ = version;
  }
  return opaque_;
}

namespace {

// The kinds the direct decoder leaves, and every file it refused, after the header check,
// through SDL_image.
TexturePtr loadGeneral(const std::string& path, std::string* reason) {
  if (std::string problem = pixels::imageFileProblem(path); !problem.empty()) {
    if (reason) *reason = problem;
    return nullptr;
  }
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s && reason) *reason = SDL_GetError();
  if (!s) return nullptr;
  // Colour keys and palettes of fewer than 8 bits take SDL's full conversion; other formats
  // convert in one pass below.
  const bool palette8 = s->format->format == SDL_PIXELFORMAT_INDEX8 && s->format->palette && !SDL_HasColorKey(s);
  if (!palette8 && (SDL_ISPIXELFORMAT_INDEXED(s->format->format) || SDL_HasColorKey(s))) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!c) return nullptr;
    s = c;
  }
  auto t = std::make_shared<Texture>();
  t->width = s->w;
  t->height = s->h;
  const size_t row = static_cast<size_t>(s->w) * 4;
  // The pixels go straight into the texture: a start decodes several large pictures, and each
  // extra pass over them (a converted copy, zeroing) costs as much as the copy itself.
  bool ok = true;
  SDL_LockSurface(s);
  if (palette8) {
    // Grey pictures (the jigsaw's masks) decode to a palette: looked up straight into the texture.
    std::uint8_t colours[256][4] = {};
    const SDL_Palette& pal = *s->format->palette;
    for (int i = 0; i < 256; ++i) {
      const SDL_Color c = i < pal.ncolors ? pal.colors[i] : SDL_Color{0, 0, 0, 255};
      colours[i][0] = c.r, colours[i][1] = c.g, colours[i][2] = c.b, colours[i][3] = c.a;
    }
    // Row by row through a small buffer and appended, so the texture's bytes are written once.
    std::vector<std::uint8_t> line(row);
    t->rgba.reserve(row * s->h);
    for (int y = 0; y < s->h; ++y) {
      const auto* p = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      std::uint8_t* d = line.data();
      for (int x = 0; x < s->w; ++x, d += 4) std::memcpy(d, colours[p[x]], 4);
      t->rgba.insert(t->rgba.end(), line.begin(), line.end());
    }
  } else if (s->format->format == SDL_PIXELFORMAT_ABGR8888) {
    t->rgba.reserve(row * s->h);
    for (int y = 0; y < s->h; ++y) {
      auto* p = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
      t->rgba.insert(t->rgba.end(), p, p + row);
    }
  } else {
    t->rgba.resize(row * s->h);
    ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ABGR8888,
                           t->rgba.data(), static_cast<int>(row)) == 0;
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  if (!ok) return nullptr;
  t->source = path;
  return t;
}

}  // namespace

TexturePtr loadTextureFile(const std::string& path, std::string* reason) {
  // The common kinds go straight into the texture (their size checked before decoding).
  if (auto direct = std::make_shared<Texture>(); decodeImageFile(path, *direct)) {
    direct->source = path;
    return direct;
  }
  return loadGeneral(path, reason);
}

void Texture::settle() const {
  const std::shared_ptr<DecodeJob> job = std::move(pending_);
  pending_.reset();
  job->finish();
  // Its users hold it as a texture like any other: the pixels arrive in place, the version
  // stays the one it was handed out with.
  auto& self = const_cast<Texture&>(*this);
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  if (job->ok() && job->pixels().width == width && job->pixels().height == height) {
    self.rgba = std::move(job->pixels().rgba);
    opaque_ = job->opaque();
    opaqueVersion_ = version;
    return;
  }
  // What the direct decoder leaves goes through the general loader, as when loaded at once.
  std::string reason;
  if (TexturePtr general = loadGeneral(job->path(), &reason)) {
    if (general->width == width && general->height == height && general->rgba.size() == bytes) {
      self.rgba = std::move(general->rgba);
      return;
    }
    reason = "its pixels do not have the size its header declares";
  }
  // Shown as nothing, at the size its header gave, so that no reader runs past its pixels.
  self.rgba.assign(bytes, 0);
  decodeProblem_ = reason.empty() ? "cannot be decoded" : reason;
}

bool saveTexturePng(const Texture& t, const std::string& path) {
  t.ready();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t.rgba.data()), t.width, t.height,
                                                      32, t.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return rc == 0;
}

}  // namespace platform
