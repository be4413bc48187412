#include "platform/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

SDL_BlendMode sdlBlend(BlendMode m) {
  switch (m) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
    case BlendMode::Screen: return SDL_BLENDMODE_ADD;
    case BlendMode::Normal: break;
  }
  return SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(Color c) {
  auto q = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace

Renderer::Renderer(Display& display) : display_(display) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, display.pixelWidth(), display.pixelHeight(), 32, SDL_PIXELFORMAT_ABGR8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

Renderer::Renderer(Display& display, SDL_Window* window) : display_(display), window_(true) {
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_) SDL_RenderSetLogicalSize(renderer_, display.pixelWidth(), display.pixelHeight());
}

Renderer::Renderer(Display& display, int pixelWidth, int pixelHeight, float originX, float originY, float scale)
    : display_(display), region_(true), originX_(originX), originY_(originY), scale_(scale) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ABGR8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

Point Renderer::toPixels(Point p) const {
  if (region_) return {(p.x - originX_) * scale_, (p.y - originY_) * scale_};
  return display_.toPixels(p.x, p.y);
}

Renderer::~Renderer() {
  for (auto& [k, r] : textures_)
    if (r.tex) SDL_DestroyTexture(r.tex);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* Renderer::upload(const TexturePtr& tex) {
  auto& r = textures_[tex.get()];
  if (r.owner.expired() || r.owner.lock() != tex) {
    if (r.tex) SDL_DestroyTexture(r.tex);
    r = Resident{};
    r.owner = tex;
  }
  if (!r.tex || r.w != tex->width || r.h != tex->height) {
    if (r.tex) SDL_DestroyTexture(r.tex);
    r.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, tex->width, tex->height);
    if (!r.tex) return nullptr;
    SDL_SetTextureScaleMode(r.tex, tex->nearestSampling ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    r.w = tex->width;
    r.h = tex->height;
    r.version = 0;
  }
  if (r.version != tex->version) {
    if (r.version == 0 || tex->wholeDirty || tex->dirty.empty()) {
      SDL_UpdateTexture(r.tex, nullptr, tex->rgba.data(), tex->width * 4);
    } else {
      // Only the changed rectangle travels to the texture.
      const PixelRect& d = tex->dirty;
      SDL_Rect rect{d.x, d.y, d.w, d.h};
      SDL_UpdateTexture(r.tex, &rect, tex->pixel(d.x, d.y), tex->width * 4);
    }
    tex->wholeDirty = false;
    tex->dirty = {};
    r.version = tex->version;
  }
  return r.tex;
}

void Renderer::renderFrame() {
  if (!renderer_) return;
  // Textures whose owners went last frame leave at once, so a change of picture or scene never
  // holds two sets of them.
  sweep();
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  display_.stage().draw(*this, display_.stage().localTransform(), 1.0f);
  if (window_) SDL_RenderPresent(renderer_);
}

void Renderer::renderObject(DisplayObject& object, const Affine& transform) {
  if (!renderer_) return;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  object.draw(*this, transform, 1.0f);
}

TexturePtr Renderer::readPixels(bool opaque) {
  if (!renderer_) return nullptr;
  auto t = surface_ ? std::make_shared<Texture>(surface_->w, surface_->h)
                    : std::make_shared<Texture>(display_.pixelWidth(), display_.pixelHeight());
  if (surface_) {
    SDL_LockSurface(surface_);
    for (int y = 0; y < surface_->h; ++y)
      std::memcpy(t->pixel(0, y), static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch, surface_->w * 4);
    SDL_UnlockSurface(surface_);
  } else {
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, t->rgba.data(), t->width * 4);
  }
  if (opaque && !region_)
    for (size_t i = 3; i < t->rgba.size(); i += 4) t->rgba[i] = 255;
  return t;
}

void Renderer::fillPolygon(const std::vector<Point>& pts, Color c, BlendMode mode) {
  std::vector<Color> colors(pts.size(), c);
  fillPolygonColors(pts, colors, mode);
}

void Renderer::fillPolygonColors(const std::vector<Point>& pts, const std::vector<Color>& colors, BlendMode mode) {
  if (!renderer_ || pts.size() < 3) return;
  std::vector<SDL_Vertex> v(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    Point p = toPixels(pts[i]);
    v[i].position = {p.x, p.y};
    v[i].color = toSdl(colors[i < colors.size() ? i : colors.size() - 1]);
    v[i].tex_coord = {0, 0};
  }
  std::vector<int> idx;
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(mode));
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::drawTexture(const TexturePtr& tex, const PixelRect& src, const Point corners[4], Color tint,
                           BlendMode mode) {
  if (!renderer_ || !tex || tex->width == 0 || tex->height == 0) return;
  SDL_Texture* t = upload(tex);
  if (!t) return;
  SDL_SetTextureBlendMode(t, sdlBlend(mode));
  float u0 = static_cast<float>(src.x) / tex->width, v0 = static_cast<float>(src.y) / tex->height;
  float u1 = static_cast<float>(src.x + src.w) / tex->width, v1 = static_cast<float>(src.y + src.h) / tex->height;
  SDL_Color col = toSdl(tint);
  SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Point p = toPixels(corners[i]);
    v[i].position = {p.x, p.y};
    v[i].color = col;
    v[i].tex_coord = uv[i];
  }
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

void Renderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  Bounds b = clips_.front();
  for (auto& c : clips_) {
    b.xMin = std::max(b.xMin, c.xMin);
    b.yMin = std::max(b.yMin, c.yMin);
    b.xMax = std::min(b.xMax, c.xMax);
    b.yMax = std::min(b.yMax, c.yMax);
  }
  Point p0 = toPixels({b.xMin, b.yMin}), p1 = toPixels({b.xMax, b.yMax});
  SDL_Rect r{static_cast<int>(p0.x), static_cast<int>(p0.y), std::max(0, static_cast<int>(p1.x - p0.x)),
             std::max(0, static_cast<int>(p1.y - p0.y))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::pushClip(const Bounds& b) {
  clips_.push_back(b);
  applyClip();
}

void Renderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

}  // namespace platform
