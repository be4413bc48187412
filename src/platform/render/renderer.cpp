/*
 * Draws the display tree into a window, an off-screen frame or a region of the content, on one of
 * two paths chosen by software_. On the GPU path each draw call becomes SDL geometry or a copy
 * from an uploaded texture. On the CPU path soft_ paints straight into surface_, and an SDL
 * software renderer shares that memory for colour gradients, so the two have to be flushed around
 * each other. A frame begins by resetting the clip and clearing, lets the objects call back into
 * the draw methods, then flushes, ends and is presented. Drawing calls do nothing while renderer_
 * is null.
 */
#include "platform/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Screen maps to SDL's additive mode, so shapes that go through SDL look the same for Add and
// Screen.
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
  // Clamping comes before the cast, as a float outside 0 to 255 cannot be converted to a byte.
  // Adding 0.5 rounds: 0.5 gives 128, and 1.0 gives 255.5, which is cut to 255.
  auto q = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{q(c.r), q(c.g), q(c.b), q(c.a)};
}

// Four vertices and six indices of one textured quad, appended to a batch.
void appendQuad(std::vector<SDL_Vertex>& v, std::vector<int>& idx, const SDL_FPoint pos[4], const SDL_FPoint uv[4],
                SDL_Color col) {
  // Indices count from the start of the whole batch, so the second quad has base 4 and gives 4, 5,
  // 6 and 4, 6, 7.
  const int base = static_cast<int>(v.size());
  for (int i = 0; i < 4; ++i) v.push_back({pos[i], col, uv[i]});
  for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

// A batch of quads as one list of vertices and indices: the corners each quad gives (in
// content units, taken to pixels by `toPixels`), the same texture corners for every quad, and
// each quad's colour.
template <class Quad, class ToPixels, class ColourOf>
void buildGeometry(const std::vector<Quad>& quads, const SDL_FPoint uv[4], ToPixels toPixels, ColourOf colourOf,
                   std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
  v.reserve(quads.size() * 4);
  idx.reserve(quads.size() * 6);
  for (const auto& q : quads) {
    SDL_FPoint pos[4];
    for (int k = 0; k < 4; ++k) {
      const Point p = toPixels(q.corners[k]);
      pos[k] = {p.x, p.y};
    }
    appendQuad(v, idx, pos, uv, toSdl(colourOf(q)));
  }
}

}  // namespace

Renderer::Renderer(Display& display) : display_(display) {
  makeSurface(display.pixelWidth(), display.pixelHeight());
}

// Tries an accelerated renderer first and keeps it only if SDL reports it as accelerated.
// Otherwise it is destroyed before the software one is made for the same window.
Renderer::Renderer(Display& display, SDL_Window* window) : display_(display), window_(true) {
  SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  SDL_RendererInfo info{};
  if (gpu && SDL_GetRendererInfo(gpu, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) {
    software_ = false;
    renderer_ = gpu;
    SDL_RenderSetLogicalSize(renderer_, display.pixelWidth(), display.pixelHeight());
    return;
  }
  if (gpu) SDL_DestroyRenderer(gpu);
  // No GPU: the frame is drawn on the CPU and shown through SDL's software renderer, whose
  // logical size also maps the mouse to screen pixels.
  windowRenderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  // windowRenderer_ has to exist before makeSurface runs, because makeSurface creates the window's
  // texture only when there is a renderer to own it.
  if (!windowRenderer_) return;
  SDL_RenderSetLogicalSize(windowRenderer_, display.pixelWidth(), display.pixelHeight());
  makeSurface(display.pixelWidth(), display.pixelHeight());
}

// Draws a part of the content at its own scale, independent of the display's size. A width or
// height of zero or less makes no surface.
Renderer::Renderer(Display& display, int pixelWidth, int pixelHeight, float originX, float originY, float scale)
    : display_(display), region_(true), originX_(originX), originY_(originY), scale_(scale) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  makeSurface(pixelWidth, pixelHeight);
}

Renderer::~Renderer() {
  // Textures go before the renderers, since destroying an SDL renderer also frees the textures
  // made with it and their handles would then dangle.
  for (auto& [k, r] : textures_)
    if (r.tex) SDL_DestroyTexture(r.tex);
  freeSurface();
  // Only a GPU renderer is left to destroy here; freeSurface has already destroyed a software one
  // and cleared the pointer.
  if (!software_ && renderer_) SDL_DestroyRenderer(renderer_);
  if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
}

// Replaces the surface and all that depends on it: the software renderer drawing into it and, with
// a window, the streaming texture of the same size that carries it to the screen. Returns false if
// the surface or its renderer cannot be made.
bool Renderer::makeSurface(int w, int h) {
  freeSurface();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface_) return false;
  freshSurface_ = true;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (windowRenderer_) {
    windowTexture_ = SDL_CreateTexture(windowRenderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_RenderSetLogicalSize(windowRenderer_, w, h);
  }
  return renderer_ != nullptr;
}

// The software renderer is destroyed before the surface it draws into. A GPU renderer does not
// depend on the surface and is left alone. Pointers are cleared, so a second call does nothing.
void Renderer::freeSurface() {
  if (windowTexture_) SDL_DestroyTexture(windowTexture_);
  windowTexture_ = nullptr;
  if (software_ && renderer_) SDL_DestroyRenderer(renderer_);
  if (software_) renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

Point Renderer::toPixels(Point p) const {
  // With origin 10 and scale 2, a content x of 15 lands on pixel 10.
  if (region_) return {(p.x - originX_) * scale_, (p.y - originY_) * scale_};
  return display_.toPixels(p.x, p.y);
}

// Entries do not keep their textures alive; one whose owner has expired loses its SDL texture
// here.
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

// Returns the GPU copy of a texture, creating or refreshing it only where needed, or null if SDL
// cannot create it.
SDL_Texture* Renderer::upload(const TexturePtr& tex) {
  auto& r = textures_[tex.get()];
  // The map is keyed by address, and a new texture may be allocated where a dead one stood.
  // Comparing the owner keeps it from inheriting the old one's pixels and version.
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
    // Version 0 marks the new SDL texture as never filled, which forces a full upload below even
    // if only a small rectangle is dirty.
    r.version = 0;
  }
  tex->ready();
  if (r.version != tex->version) {
    if (r.version == 0 || tex->wholeDirty || tex->dirty.empty()) {
      SDL_UpdateTexture(r.tex, nullptr, tex->rgba.data(), tex->width * 4);
    } else {
      // Only the changed rectangle travels to the texture.
      const PixelRect& d = tex->dirty;
      SDL_Rect rect{d.x, d.y, d.w, d.h};
      // The source pointer is inside the full image, so the pitch stays that of a full row, not of
      // the rectangle: 400 bytes for a texture 100 pixels wide, even if d.w is 8.
      SDL_UpdateTexture(r.tex, &rect, tex->pixel(d.x, d.y), tex->width * 4);
    }
    tex->wholeDirty = false;
    tex->dirty = {};
    r.version = tex->version;
  }
  return r.tex;
}

// Hands soft_ the surface to paint on, the background colour and whether the surface still holds
// an earlier frame. freshSurface_ is cleared only after it has been passed on, so just the first
// frame on a new surface is told there is none.
void Renderer::beginSoftware(bool opaqueBlack) {
  // A new surface holds no earlier frame to draw over.
  soft_.begin({static_cast<std::uint8_t*>(surface_->pixels), surface_->w, surface_->h,
               static_cast<size_t>(surface_->pitch)},
              opaqueBlack ? pixels::Rgba{0, 0, 0, 255} : pixels::Rgba{}, !freshSurface_);
  freshSurface_ = false;
}

void Renderer::presentSoftware() {
  if (!windowRenderer_ || !windowTexture_) return;
  // Only what the frame drew again travels to the window's texture, each redrawn rectangle on
  // its own (a box around them all can be most of the screen).
  for (const pixels::Rect& changed : soft_.redrawn()) {
    if (changed.empty()) continue;
    const SDL_Rect rect{changed.x, changed.y, changed.w, changed.h};
    // The start of the rectangle is y rows of pitch bytes plus 4 bytes a pixel: with a pitch of
    // 400, the corner (10, 2) is at byte 840.
    SDL_UpdateTexture(windowTexture_, &rect,
                      static_cast<Uint8*>(surface_->pixels) + static_cast<size_t>(changed.y) * surface_->pitch +
                          4 * static_cast<size_t>(changed.x),
                      surface_->pitch);
  }
  SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
  SDL_RenderClear(windowRenderer_);
  SDL_RenderCopy(windowRenderer_, windowTexture_, nullptr, nullptr);
  SDL_RenderPresent(windowRenderer_);
}

void Renderer::renderFrame() {
  // Only a software frame that mirrors the display is resized. A region keeps the size it was
  // constructed with.
  if (software_ && !region_ && surface_ &&
      (surface_->w != display_.pixelWidth() || surface_->h != display_.pixelHeight())) {
    // The screen changed size: the frame follows it.
    makeSurface(display_.pixelWidth(), display_.pixelHeight());
  }
  if (!renderer_) return;
  // Textures whose owners went last frame leave at once, so a change of picture or scene never
  // holds two sets of them.
  sweep();
  // Clips left over from earlier drawing are dropped, and applyClip resets both clipPixels_ and
  // SDL's own clip to the full frame.
  clips_.clear();
  applyClip();
  if (software_) {
    beginSoftware(true);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  display_.stage().draw(*this, display_.stage().localTransform(), 1.0f);
  if (software_) {
    // SDL queues its geometry, so it is flushed into the surface before soft_ ends the frame and
    // the redrawn rectangles are copied to the window.
    SDL_RenderFlush(renderer_);
    soft_.end();
    presentSoftware();
  } else if (window_) {
    SDL_RenderPresent(renderer_);
  }
}

// Draws a single object on a transparent background and presents nothing; the result stays in the
// render target, where readPixels can fetch it.
void Renderer::renderObject(DisplayObject& object, const Affine& transform) {
  if (!renderer_) return;
  clips_.clear();
  applyClip();
  if (software_) {
    beginSoftware(false);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
  }
  object.draw(*this, transform, 1.0f);
  if (software_) {
    SDL_RenderFlush(renderer_);
    soft_.end();
  }
}

// Copies what has been drawn so far into a new texture. Both queues are flushed first, as pixels
// still waiting in them would be missing from the copy. Returns null without a renderer or a
// readable output size.
TexturePtr Renderer::readPixels(bool opaque) {
  if (!renderer_) return nullptr;
  if (software_) soft_.flush();
  SDL_RenderFlush(renderer_);
  int w = 0, h = 0;
  if (surface_) {
    w = surface_->w;
    h = surface_->h;
  } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    return nullptr;
  }
  // A window's output has the window's size, which need not be the device's.
  auto t = std::make_shared<Texture>(w, h);
  if (surface_) {
    SDL_LockSurface(surface_);
    // Rows are copied one at a time because the surface's pitch may be larger than its width times
    // 4.
    for (int y = 0; y < surface_->h; ++y)
      std::memcpy(t->pixel(0, y), static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch, surface_->w * 4);
    SDL_UnlockSurface(surface_);
  } else {
    // The whole output, not the logical viewport, so the buffer's size is the one read.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_ABGR8888, t->rgba.data(), t->width * 4);
    // The logical size was switched off for the read and has to be set again, or later drawing
    // would no longer be scaled to the window.
    SDL_RenderSetLogicalSize(renderer_, display_.pixelWidth(), display_.pixelHeight());
  }
  // Alpha is every fourth byte, starting at 3. A region keeps its alpha even when opaque is asked
  // for.
  if (opaque && !region_)
    for (size_t i = 3; i < t->rgba.size(); i += 4) t->rgba[i] = 255;
  return t;
}

void Renderer::fillPolygon(const std::vector<Point>& pts, Color c, BlendMode mode) {
  std::vector<Color> colors(pts.size(), c);
  fillPolygonColors(pts, colors, mode);
}

// Fills a polygon with a colour at each point. If there are fewer colours than points, the last
// one is repeated: with 5 points and 2 colours, points 1 to 4 take the second. Fewer than three
// points, or no colours, draw nothing.
void Renderer::fillPolygonColors(const std::vector<Point>& pts, const std::vector<Color>& colors, BlendMode mode) {
  if (!renderer_ || pts.size() < 3 || colors.empty()) return;
  if (software_) {
    // A single colour needs no shading, so soft_ can fill it within its own queue; fillPolygon
    // arrives here this way.
    if (std::all_of(colors.begin(), colors.end(), [&](const Color& c) { return c == colors.front(); })) {
      std::vector<Point> px(pts.size());
      for (size_t i = 0; i < pts.size(); ++i) px[i] = toPixels(pts[i]);
      soft_.fillPolygon(px, colors.front(), mode, clipPixels_);
      return;
    }
    // A gradient: SDL shades it, over what is drawn so far.
    soft_.flushForeign();
  }
  std::vector<SDL_Vertex> v(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    Point p = toPixels(pts[i]);
    v[i].position = {p.x, p.y};
    v[i].color = toSdl(colors[i < colors.size() ? i : colors.size() - 1]);
    v[i].tex_coord = {0, 0};
  }
  std::vector<int> idx;
  // A fan of triangles around point 0: five points give (0,1,2), (0,2,3) and (0,3,4). This covers
  // exactly the outline of a convex polygon.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(static_cast<int>(i));
    idx.push_back(static_cast<int>(i + 1));
  }
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(mode));
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Corners run in the order of the texture's own: top left, top right, bottom right, bottom left.
// The src rectangle is in texture pixels.
void Renderer::drawTexture(const TexturePtr& tex, const PixelRect& src, const Point corners[4], Color tint,
                           BlendMode mode) {
  if (!renderer_ || !tex || tex->width == 0 || tex->height == 0) return;
  Point px[4];
  for (int i = 0; i < 4; ++i) px[i] = toPixels(corners[i]);
  if (software_) {
    // SDL's own queued fills land before our pixels.
    SDL_RenderFlush(renderer_);
    soft_.drawTexture(tex, src, px, tint, mode, clipPixels_);
    // The frame reads the texture's own pixels: nothing is left waiting to travel.
    tex->wholeDirty = false;
    tex->dirty = {};
    return;
  }
  SDL_Texture* t = upload(tex);
  if (!t) return;
  // Where neither the tint, the mode nor the texture lets anything show through, blending is
  // switched off, as a plain copy gives the same colours.
  const bool opaque = mode == BlendMode::Normal && tint.a >= 1.0f && tex->opaque();
  SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : sdlBlend(mode));
  const SDL_Color col = toSdl(tint);
  // An upright rectangle goes through a plain copy, which takes its tint from the texture's
  // modulation. Corners at (10,20), (110,20), (110,70) and (10,70) give a 100 by 50 target at
  // (10,20).
  if (quadIsAxisAligned(px)) {
    SDL_SetTextureColorMod(t, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(t, col.a);
    const SDL_Rect s{src.x, src.y, src.w, src.h};
    const SDL_FRect d{px[0].x, px[0].y, px[1].x - px[0].x, px[3].y - px[0].y};
    SDL_RenderCopyF(renderer_, t, &s, &d);
    return;
  }
  // Geometry wants texture positions as fractions: in a texture 128 wide, a src from 32 with width
  // 64 runs from 0.25 to 0.75. Here the tint travels in the vertices.
  float u0 = static_cast<float>(src.x) / tex->width, v0 = static_cast<float>(src.y) / tex->height;
  float u1 = static_cast<float>(src.x + src.w) / tex->width, v1 = static_cast<float>(src.y + src.h) / tex->height;
  SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{px[i].x, px[i].y}, col, uv[i]};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

// Draws many quads that share one texture and src, each with its own tint. The quality setting
// matters only to soft_; the GPU path does not use it.
void Renderer::drawTextureQuads(const TexturePtr& tex, const PixelRect& src, const std::vector<TextureQuad>& quads,
                                BlendMode mode, QuadQuality quality) {
  if (!renderer_ || !tex || tex->width == 0 || tex->height == 0 || quads.empty()) return;
  if (software_) {
    SDL_RenderFlush(renderer_);
    // This member buffer keeps its capacity between calls, so repeated batches need not allocate
    // again. Every corner and tint is overwritten, so nothing remains from the last batch.
    std::vector<TextureQuad>& px = pixelTextureQuads_;
    px.resize(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
      for (int k = 0; k < 4; ++k) px[i].corners[k] = toPixels(quads[i].corners[k]);
      px[i].tint = quads[i].tint;
    }
    soft_.drawQuads(tex, src, px, mode, clipPixels_, quality);
    return;
  }
  // On a GPU the whole batch is one call.
  SDL_Texture* t = upload(tex);
  if (!t) return;
  SDL_SetTextureBlendMode(t, sdlBlend(mode));
  // drawTexture may have left a tint on this texture; each quad's colour comes from its vertices
  // instead.
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  float u0 = static_cast<float>(src.x) / tex->width, v0 = static_cast<float>(src.y) / tex->height;
  float u1 = static_cast<float>(src.x + src.w) / tex->width, v1 = static_cast<float>(src.y + src.h) / tex->height;
  const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  buildGeometry(quads, uv, [this](Point c) { return toPixels(c); }, [](const TextureQuad& q) { return q.tint; }, v, idx);
  SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::fillQuads(const std::vector<FillQuad>& quads, BlendMode mode) {
  if (!renderer_ || quads.empty()) return;
  if (software_) {
    pixelQuads_.resize(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
      for (int k = 0; k < 4; ++k) pixelQuads_[i].corners[k] = toPixels(quads[i].corners[k]);
      pixelQuads_[i].color = quads[i].color;
    }
    soft_.fillQuads(pixelQuads_, mode, clipPixels_);
    return;
  }
  // On a GPU the whole batch is one call.
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  // There is no texture to sample, so the positions are all zero and only the vertex colours
  // count.
  const SDL_FPoint uv[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  buildGeometry(quads, uv, [this](Point c) { return toPixels(c); }, [](const FillQuad& q) { return q.color; }, v, idx);
  SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(mode));
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Works out the area all the pushed clips have in common and gives it to both painters:
// clipPixels_ for soft_, and the clip rectangle for SDL.
void Renderer::applyClip() {
  const int fw = surface_ ? surface_->w : display_.pixelWidth(), fh = surface_ ? surface_->h : display_.pixelHeight();
  if (clips_.empty()) {
    clipPixels_ = {0, 0, fw, fh};
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  Bounds b = clips_.front();
  // Clips of x 0 to 100 and 60 to 200 leave 60 to 100. Clips that do not meet end with a maximum
  // below the minimum, which the max(0, ...) below turns into an empty size.
  for (auto& c : clips_) {
    b.xMin = std::max(b.xMin, c.xMin);
    b.yMin = std::max(b.yMin, c.yMin);
    b.xMax = std::min(b.xMax, c.xMax);
    b.yMax = std::min(b.yMax, c.yMax);
  }
  Point p0 = toPixels({b.xMin, b.yMin}), p1 = toPixels({b.xMax, b.yMax});
  // Position and size are each cut to whole pixels: x from 10.6 to 20.4 becomes a left edge of 10
  // and a width of 9.
  SDL_Rect r{static_cast<int>(p0.x), static_cast<int>(p0.y), std::max(0, static_cast<int>(p1.x - p0.x)),
             std::max(0, static_cast<int>(p1.y - p0.y))};
  clipPixels_ = pixels::Rect{r.x, r.y, r.w, r.h}.intersected({0, 0, fw, fh});
  if (!renderer_) return;
  if (clipPixels_.empty()) {
    // SDL reads an empty rectangle as no clip at all; this one shows nothing.
    SDL_Rect none{-1, -1, 1, 1};
    SDL_RenderSetClipRect(renderer_, &none);
  } else {
    SDL_Rect c{clipPixels_.x, clipPixels_.y, clipPixels_.w, clipPixels_.h};
    SDL_RenderSetClipRect(renderer_, &c);
  }
}

// Clips nest: each push narrows the area further and is to be matched by one popClip.
void Renderer::pushClip(const Bounds& b) {
  clips_.push_back(b);
  applyClip();
}

// The remaining clips are intersected afresh, as a narrowed area cannot be widened back. With none
// left, the whole frame is open again.
void Renderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

}  // namespace platform
