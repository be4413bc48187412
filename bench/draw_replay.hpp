#pragma once
// The floor of a frame: what the display tree draws, recorded once as plain textured quads and
// polygons, and replayed with plain SDL calls on a software renderer of the same size.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/display/object.hpp"

namespace bench {

// What the display tree draws, kept as plain records for the SDL baseline to replay.
class Recorder : public platform::DrawContext {
 public:
  struct Quad {
    platform::TexturePtr tex;
    platform::PixelRect src;
    platform::Point corners[4];
    platform::Color tint;
    platform::BlendMode mode;
  };
  struct Polygon {
    std::vector<platform::Point> pts;
    std::vector<platform::Color> colors;
    platform::BlendMode mode;
  };
  explicit Recorder(float scale) : scale_(scale) {}
  void fillPolygon(const std::vector<platform::Point>& pts, platform::Color c, platform::BlendMode m) override {
    order.push_back({false, polygons.size()});
    polygons.push_back({pts, std::vector<platform::Color>(pts.size(), c), m});
  }
  void fillPolygonColors(const std::vector<platform::Point>& pts, const std::vector<platform::Color>& colors,
                         platform::BlendMode m) override {
    order.push_back({false, polygons.size()});
    polygons.push_back({pts, colors, m});
  }
  void drawTexture(const platform::TexturePtr& tex, const platform::PixelRect& src, const platform::Point corners[4],
                   platform::Color tint, platform::BlendMode m) override {
    order.push_back({true, quads.size()});
    quads.push_back({tex, src, {corners[0], corners[1], corners[2], corners[3]}, tint, m});
  }
  void pushClip(const platform::Bounds&) override {}
  void popClip() override {}
  float pixelScale() const override { return scale_; }

  std::vector<Quad> quads;
  std::vector<Polygon> polygons;
  // Every call in drawing order: a quad or a polygon, by its place in its list.
  struct Op {
    bool quad;
    size_t index;
  };
  std::vector<Op> order;

 private:
  float scale_;
};

inline SDL_BlendMode sdlBlend(platform::BlendMode m) {
  return m == platform::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

inline Uint8 byte(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

inline SDL_Texture* plainTexture(SDL_Renderer* r, const platform::Texture& t) {
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, t.rgba.data(), t.width * 4);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

// One textured quad (corners in pixels, clockwise from the top left). An upright one is drawn
// as two triangles, the cheapest way the software renderer draws a stretched picture; a turned
// one with SDL's turned copy, since SDL's software triangles read outside their texture for
// some turned pictures (and crash).
inline void drawQuad(SDL_Renderer* sdl, SDL_Texture* tex, SDL_FRect uv, const platform::Point c[4], SDL_Color col) {
  const float ux = c[1].x - c[0].x, uy = c[1].y - c[0].y, vx = c[3].x - c[0].x, vy = c[3].y - c[0].y;
  if (tex && (std::abs(uy) > 1e-3f || std::abs(vx) > 1e-3f)) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                       static_cast<int>(std::lround(uv.w * tw)), static_cast<int>(std::lround(uv.h * th))};
    const float w = std::hypot(ux, uy), h = std::hypot(vx, vy);
    const float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    const double angle = std::atan2(uy, ux) * 180.0 / M_PI;
    const SDL_RendererFlip flip = ux * vy - uy * vx < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_RenderCopyExF(sdl, tex, &src, &dst, angle, nullptr, flip);
    return;
  }
  SDL_Vertex v[4] = {{{c[0].x, c[0].y}, col, {uv.x, uv.y}},
                     {{c[1].x, c[1].y}, col, {uv.x + uv.w, uv.y}},
                     {{c[2].x, c[2].y}, col, {uv.x + uv.w, uv.y + uv.h}},
                     {{c[3].x, c[3].y}, col, {uv.x, uv.y + uv.h}}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl, tex, v, 4, idx, 6);
}

// The scene layer's drawing replayed on its own software renderer: the recorded quads with the
// recorded textures (uploaded once), then the recorded polygons.
class Replay {
 public:
  explicit Replay(platform::Display& display) : display_(display), rec_(display.scale()) {
    display.sceneLayer().draw(rec_, display.stage().localTransform() * display.sceneLayer().localTransform(), 1.0f);
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, display.pixelWidth(), display.pixelHeight(), 32, SDL_PIXELFORMAT_ABGR8888);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    for (auto& q : rec_.quads)
      if (!textures_.count(q.tex.get())) textures_[q.tex.get()] = plainTexture(sdl_, *q.tex);
  }
  ~Replay() {
    for (auto& [k, t] : textures_)
      if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  platform::Point px(platform::Point p) const { return display_.toPixels(p.x, p.y); }

  // Clears and draws the recorded scene, in the order it was drawn.
  void drawScene() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    for (auto& op : rec_.order) op.quad ? drawQuad(rec_.quads[op.index]) : drawPolygon(rec_.polygons[op.index]);
  }

  // The share of pixels (0 to 1) that lie within 2 of the game's frame on every colour channel.
  double samePixels(const platform::Texture& game) {
    SDL_LockSurface(surface_);
    size_t same = 0, total = static_cast<size_t>(surface_->w) * surface_->h;
    for (int y = 0; y < surface_->h; ++y) {
      auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
      for (int x = 0; x < surface_->w; ++x) {
        const Uint8* a = game.pixel(x, y);
        const Uint8* b = row + x * 4;
        same += std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
      }
    }
    SDL_UnlockSurface(surface_);
    return total ? static_cast<double>(same) / total : 0;
  }

  SDL_Renderer* renderer() { return sdl_; }
  SDL_Surface* surface() { return surface_; }
  const Recorder& recorded() const { return rec_; }

 private:
  void drawQuad(const Recorder::Quad& q) {
    SDL_Texture* tex = textures_[q.tex.get()];
    SDL_SetTextureBlendMode(tex, sdlBlend(q.mode));
    float tw = static_cast<float>(q.tex->width), th = static_cast<float>(q.tex->height);
    SDL_FRect uv{q.src.x / tw, q.src.y / th, q.src.w / tw, q.src.h / th};
    platform::Point c[4] = {px(q.corners[0]), px(q.corners[1]), px(q.corners[2]), px(q.corners[3])};
    bench::drawQuad(sdl_, tex, uv, c, {byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)});
  }
  void drawPolygon(const Recorder::Polygon& p) {
    std::vector<SDL_Vertex> v(p.pts.size());
    for (size_t i = 0; i < v.size(); ++i) {
      auto q = px(p.pts[i]);
      auto& c = p.colors[i];
      v[i] = {{q.x, q.y}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, {0, 0}};
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(p.mode));
    SDL_RenderGeometry(sdl_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  }

  platform::Display& display_;
  Recorder rec_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::map<const platform::Texture*, SDL_Texture*> textures_;
};

}  // namespace bench
