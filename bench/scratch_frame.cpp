// One frame of the scratch game with its win show flying (update and render, software renderer,
// phone screen) against a frame that draws the same textures, the same triangles and the same
// live particles with plain SDL calls on an identical software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engines/scratch/Manager.hpp"
#include "platform/particles/particles_service.hpp"
#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

namespace {

using engines::scratch::Manager;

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
    polygons.push_back({pts, std::vector<platform::Color>(pts.size(), c), m});
  }
  void fillPolygonColors(const std::vector<platform::Point>& pts, const std::vector<platform::Color>& colors,
                         platform::BlendMode m) override {
    polygons.push_back({pts, colors, m});
  }
  void drawTexture(const platform::TexturePtr& tex, const platform::PixelRect& src, const platform::Point corners[4],
                   platform::Color tint, platform::BlendMode m) override {
    quads.push_back({tex, src, {corners[0], corners[1], corners[2], corners[3]}, tint, m});
  }
  void pushClip(const platform::Bounds&) override {}
  void popClip() override {}
  float pixelScale() const override { return scale_; }

  std::vector<Quad> quads;
  std::vector<Polygon> polygons;

 private:
  float scale_;
};

SDL_BlendMode sdlBlend(platform::BlendMode m) {
  return m == platform::BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

Uint8 byte(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

SDL_Texture* plainTexture(SDL_Renderer* r, const platform::Texture& t) {
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex, nullptr, t.rgba.data(), t.width * 4);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

void BM_ScratchFrameWithShow(benchmark::State& state) {
  std::string dir = bench::freshDir("frame");
  auto run = bench::phoneRun(dir, 7);
  auto& rt = run->runtime();
  auto& display = rt.display();
  auto layer = platform::newGroup(&display.sceneLayer());
  bench::showPicture(*run, layer, 1);
  auto& manager = run->use<Manager>();
  auto& particles = rt.service<platform::particles::ParticlesService>();
  manager.win();
  // The voice and the name sound play before the show flies (about 4 s); the picture's tweens
  // take 3 s, so the scene stands still from then on while the particles fly.
  for (int i = 0; i < 600 && particles.system().liveCount() < 20; ++i) rt.step();
  rt.advance(500);
  bool ready = particles.system().liveCount() > 0 && manager.picture() && manager.picture()->xScale > 1.149f &&
               !(manager.cover() && manager.cover()->shown());
  if (!ready) {
    state.SkipWithError("no show flying over a still picture after the win");
    return;
  }
  auto& renderer = rt.renderer();
  renderer.renderFrame();

  // The scene's drawing (shadow, picture, title; the frame's four edges).
  Recorder rec(display.scale());
  display.sceneLayer().draw(rec, display.stage().localTransform() * display.sceneLayer().localTransform(), 1.0f);

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, display.pixelWidth(), display.pixelHeight(), 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::map<const platform::Texture*, SDL_Texture*> sceneTextures;
  for (auto& q : rec.quads)
    if (!sceneTextures.count(q.tex.get())) sceneTextures[q.tex.get()] = plainTexture(sdl, *q.tex);
  std::map<std::string, SDL_Texture*, std::less<>> particleTextures;
  const float s = display.scale();
  auto px = [&](platform::Point p) { return display.toPixels(p.x, p.y); };
  // One textured quad (corners in pixels, clockwise from the top left) as two triangles, the
  // cheapest way the software renderer draws a turned picture.
  auto quad = [&](SDL_Texture* tex, SDL_FRect uv, const platform::Point c[4], SDL_Color col) {
    SDL_Vertex v[4] = {{{c[0].x, c[0].y}, col, {uv.x, uv.y}},
                       {{c[1].x, c[1].y}, col, {uv.x + uv.w, uv.y}},
                       {{c[2].x, c[2].y}, col, {uv.x + uv.w, uv.y + uv.h}},
                       {{c[3].x, c[3].y}, col, {uv.x, uv.y + uv.h}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl, tex, v, 4, idx, 6);
  };
  double liveSum = 0;
  int frames = 0;

  auto gameFrame = [&] {
    rt.step();
    renderer.renderFrame();
  };
  auto plainFrame = [&] {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (auto& q : rec.quads) {
      SDL_Texture* tex = sceneTextures[q.tex.get()];
      SDL_SetTextureBlendMode(tex, sdlBlend(q.mode));
      float tw = static_cast<float>(q.tex->width), th = static_cast<float>(q.tex->height);
      SDL_FRect uv{q.src.x / tw, q.src.y / th, q.src.w / tw, q.src.h / th};
      platform::Point c[4] = {px(q.corners[0]), px(q.corners[1]), px(q.corners[2]), px(q.corners[3])};
      quad(tex, uv, c, {byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)});
    }
    for (auto& p : rec.polygons) {
      std::vector<SDL_Vertex> v(p.pts.size());
      for (size_t i = 0; i < v.size(); ++i) {
        auto q = px(p.pts[i]);
        auto& c = p.colors[i];
        v[i] = {{q.x, q.y}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}, {0, 0}};
      }
      std::vector<int> idx;
      for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
      SDL_SetRenderDrawBlendMode(sdl, sdlBlend(p.mode));
      SDL_RenderGeometry(sdl, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    }
    int live = 0;
    for (auto& p : particles.system().liveParticles()) {
      auto it = particleTextures.find(p.image);
      if (it == particleTextures.end()) {
        auto t = particles.texture(std::string(p.image));
        it = particleTextures.emplace(std::string(p.image), t ? plainTexture(sdl, *t) : nullptr).first;
      }
      if (!it->second) continue;
      SDL_Texture* tex = it->second;
      SDL_SetTextureBlendMode(tex,
                              p.blend == platform::particles::BlendMode::add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      float hw = static_cast<float>(p.width * p.scale) * s / 2, hh = static_cast<float>(p.height * p.scale) * s / 2;
      auto c = display.toPixels(static_cast<float>(p.x), static_cast<float>(p.y));
      float turn = static_cast<float>(p.rotation * M_PI / 180), cs = std::cos(turn), sn = std::sin(turn);
      auto at = [&](float x, float y) { return platform::Point{c.x + cs * x - sn * y, c.y + sn * x + cs * y}; };
      platform::Point corners[4] = {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
      quad(tex, {0, 0, 1, 1}, corners, {byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.alpha)});
      ++live;
    }
    liveSum += live;
    ++frames;
  };
  bench::measureRatio(state, gameFrame, plainFrame);
  // Both draw the same particles once more, to tell how far their pixels agree.
  gameFrame();
  plainFrame();
  auto game = renderer.readPixels();
  SDL_LockSurface(surface);
  size_t same = 0, total = static_cast<size_t>(surface->w) * surface->h;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      const Uint8* a = game->pixel(x, y);
      const Uint8* b = row + x * 4;
      same += std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
    }
  }
  SDL_UnlockSurface(surface);
  state.counters["same_pixels"] = static_cast<double>(same) / total;
  state.counters["particles"] = frames ? liveSum / frames : 0;
  state.counters["scene_quads"] = static_cast<double>(rec.quads.size());
  for (auto& [k, t] : sceneTextures)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, t] : particleTextures)
    if (t) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  run.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScratchFrameWithShow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
