// Pixel painting on a 64 x 64 level (4,096 numbered cells), phone screen, software renderer:
// - a frame of the grid against plain SDL filling the same rectangles and copying the same
//   glyph textures on an identical software renderer;
// - colouring one cell as a tap does (cell state, colour bar, history, preview) against one
//   frame of the grid, so a ratio below 1 means colouring costs less than drawing a frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "engines/pixel_paint/PixelManager.hpp"
#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

namespace {

using engines::pixel_paint::ButtonBar;
using engines::pixel_paint::PixelManager;
using platform::Json;

constexpr int kSide = 64;
const char* const kPalette[] = {"#e8344eff", "#ffd23fff", "#4aa3dfff", "#55b84aff",
                                "#f39c34ff", "#8e44adff", "#2b2b2bff", "#ffffffff"};

// Blocks of eight colours, so that every number appears all over the grid.
Json level() {
  Json p2c = Json::object(), c2p = Json::object();
  for (auto* c : kPalette) c2p[c] = Json::array();
  for (int x = 1; x <= kSide; ++x)
    for (int y = 1; y <= kSide; ++y) {
      const char* c = kPalette[((x - 1) / 4 + (y - 1) / 4) % 8];
      p2c[std::to_string(x)][std::to_string(y)] = c;
      c2p[c].push_back(Json::array({x, y}));
    }
  return Json{{"pixelToColor", p2c}, {"colorToPixels", c2p}};
}

// What the display tree draws, kept as plain records for the SDL baseline to replay.
class Recorder : public platform::DrawContext {
 public:
  struct Quad {
    platform::TexturePtr tex;
    platform::PixelRect src;
    platform::Point corners[4];
    platform::Color tint;
  };
  struct Fill {
    std::vector<platform::Point> pts;
    platform::Color color;
  };
  explicit Recorder(float scale) : scale_(scale) {}
  void fillPolygon(const std::vector<platform::Point>& pts, platform::Color c, platform::BlendMode) override {
    fills.push_back({pts, c});
  }
  void fillPolygonColors(const std::vector<platform::Point>& pts, const std::vector<platform::Color>& colors,
                         platform::BlendMode) override {
    fills.push_back({pts, colors.front()});
  }
  void drawTexture(const platform::TexturePtr& tex, const platform::PixelRect& src, const platform::Point corners[4],
                   platform::Color tint, platform::BlendMode) override {
    quads.push_back({tex, src, {corners[0], corners[1], corners[2], corners[3]}, tint});
  }
  void pushClip(const platform::Bounds&) override {}
  void popClip() override {}
  float pixelScale() const override { return scale_; }

  std::vector<Quad> quads;
  std::vector<Fill> fills;

 private:
  float scale_;
};

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Painting {
  std::string dir = bench::freshDir("pixel");
  std::unique_ptr<platform::Run> run = bench::phoneRun(dir, 3);
  PixelManager* pm = nullptr;
  explicit Painting() {
    pm = &run->use<PixelManager>();
    run->runtime().display().sceneLayer().insert(pm->getGroup());
    pm->create(level(), Json{{"name", "bench"}});
  }
  ~Painting() {
    run.reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_PixelGridFrame(benchmark::State& state) {
  Painting p;
  auto& rt = p.run->runtime();
  auto& display = rt.display();
  if (p.pm->getCells().size() != kSide * kSide) {
    state.SkipWithError("the level was not built");
    return;
  }
  auto& renderer = rt.renderer();
  renderer.renderFrame();

  Recorder rec(display.scale());
  display.stage().draw(rec, display.stage().localTransform(), 1.0f);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, display.pixelWidth(), display.pixelHeight(), 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  std::map<const platform::Texture*, SDL_Texture*> textures;
  for (auto& q : rec.quads) {
    if (textures.count(q.tex.get())) continue;
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, q.tex->width,
                                       q.tex->height);
    SDL_UpdateTexture(t, nullptr, q.tex->rgba.data(), q.tex->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures[q.tex.get()] = t;
  }
  auto px = [&](platform::Point c) { return display.toPixels(c.x, c.y); };
  // The plain drawing: each rectangle filled and each glyph texture copied into its box.
  auto plainFrame = [&] {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (auto& f : rec.fills) {
      platform::Bounds b;
      for (auto& pt : f.pts) b.add(px(pt));
      SDL_SetRenderDrawBlendMode(sdl, f.color.a < 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(sdl, byte(f.color.r), byte(f.color.g), byte(f.color.b), byte(f.color.a));
      SDL_FRect r{b.xMin, b.yMin, b.width(), b.height()};
      SDL_RenderFillRectF(sdl, &r);
    }
    for (auto& q : rec.quads) {
      SDL_Texture* t = textures[q.tex.get()];
      SDL_SetTextureColorMod(t, byte(q.tint.r), byte(q.tint.g), byte(q.tint.b));
      SDL_SetTextureAlphaMod(t, byte(q.tint.a));
      auto a = px(q.corners[0]), c = px(q.corners[2]);
      SDL_Rect src{q.src.x, q.src.y, q.src.w, q.src.h};
      SDL_FRect dst{a.x, a.y, c.x - a.x, c.y - a.y};
      SDL_RenderCopyF(sdl, t, &src, &dst);
    }
  };
  // The frames measured are those of a grid that has been up for a moment (pictures drawn the
  // same way in two frames running are cached from the second on).
  for (int i = 0; i < 3; ++i) renderer.renderFrame();
  bench::measureRatio(state, [&] { renderer.renderFrame(); }, plainFrame);
  state.counters["rectangles"] = static_cast<double>(rec.fills.size());
  state.counters["glyph_quads"] = static_cast<double>(rec.quads.size());
  for (auto& [k, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_PixelGridFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PixelColourOneCell(benchmark::State& state) {
  Painting p;
  auto& renderer = p.run->runtime().renderer();
  renderer.renderFrame();
  auto& bar = p.run->use<ButtonBar>();
  const auto& cells = p.pm->getCells();
  if (cells.size() != kSide * kSide || bar.buttons().empty()) {
    state.SkipWithError("the level was not built");
    return;
  }
  // Colour after colour, every cell of the chosen colour in turn, as a player taps them; the
  // median leaves out the few taps that follow a change of colour.
  std::vector<engines::pixel_paint::Cell*> order;
  for (auto& c : cells) order.push_back(c.get());
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->colorIndex < b->colorIndex; });
  size_t next = 0;
  auto colourOne = [&] {
    if (next == order.size()) return;
    auto& cell = *order[next++];
    if (!p.pm->selectedColor() || !(*p.pm->selectedColor() == cell.targetColor))
      bar.toggle(*bar.buttons()[static_cast<size_t>(cell.colorIndex - 1)]);
    cell.touch();
  };
  bench::measureRatio(state, colourOne, [&] { renderer.renderFrame(); });
  state.counters["coloured"] = static_cast<double>(next);
}
// Fewer taps than cells, so every iteration colours a cell of its own.
BENCHMARK(BM_PixelColourOneCell)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
