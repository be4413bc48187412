// Every kind of frame the scratch game draws, on the phone, tablet and iphone-x screens, each
// against the floor of a software frame: one full-screen opaque blit of the same size (SDL's
// software renderer copying a screen-sized opaque texture, the game's own frame, unblended).
//   still_menu    the menu once its buttons have come in: drawing only
//   rubbing       a finger moving over the covered picture: the touch, its stamp and sparks, the
//                 frame's update and its drawing
//   won_tilted    the won picture, tilted, with its show flying: update and drawing
//   particles     the covered picture with 1,000 of the game's own sparks alive: update and drawing
// The runs start as the program starts and reach each scene as a player does (play button,
// first picture of the chooser). Counters: ratio = frame / blit (median times), subject_us and
// baseline_us the medians.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engines/scratch/Manager.hpp"
#include "engines/scratch/ScratchParticleEffect.hpp"
#include "platform/particles/particles_service.hpp"
#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

namespace {

using engines::scratch::Manager;

enum class Kind { StillMenu, Rubbing, WonTilted, Particles };

// The floor: a full-screen opaque texture copied 1:1 by SDL's software renderer.
class Floor {
 public:
  explicit Floor(const platform::Texture& frame) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (renderer_)
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, frame.width,
                                   frame.height);
    if (texture_) {
      SDL_UpdateTexture(texture_, nullptr, frame.rgba.data(), frame.width * 4);
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
  }
  ~Floor() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return texture_ != nullptr; }
  void blit() {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderFlush(renderer_);
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

// A booted run brought to the scene and state of `kind`; an empty string when it got there,
// else what went wrong. `frame` is what one iteration of the benchmark does.
struct Setup {
  std::unique_ptr<platform::Run> run;
  std::function<void()> frame;
  double tilt = 0, live = 0;
};

std::string prepare(Setup& s, const std::string& device, Kind kind, const std::string& dir) {
  // A won picture turns by a random whole number of degrees from -5 to 5: the first seed whose
  // picture tilts by at least 2 degrees is taken, so the frame is the tilted one.
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    s.run = bench::bootedRun(device, dir + "/data-" + std::to_string(seed), seed);
    if (!s.run) return "the program never enters its menu";
    auto& rt = s.run->runtime();
    auto& renderer = rt.renderer();
    if (kind == Kind::StillMenu) {
      rt.advance(3000);
      s.frame = [&renderer] { renderer.renderFrame(); };
      return "";
    }
    if (!bench::enterFirstPicture(*s.run)) return "the way from the menu into the first picture is missing";
    auto& manager = s.run->use<Manager>();
    auto& particles = rt.service<platform::particles::ParticlesService>();
    platform::Runtime* r = &rt;
    if (kind == Kind::Rubbing) {
      const platform::Bounds b = manager.picture()->contentBounds();
      const float y = (b.yMin + b.yMax) / 2, x0 = b.xMin + 0.1f * b.width(), x1 = b.xMax - 0.1f * b.width();
      auto x = std::make_shared<float>(x0);
      auto dx = std::make_shared<float>(12);  // more than the 10 units that make a stamp
      bench::touch(rt, platform::TouchPhase::Began, 7, {x0, y});
      rt.step();
      s.frame = [r, &renderer, x, dx, x0, x1, y] {
        *x += *dx;
        if (*x > x1 || *x < x0) *dx = -*dx;
        bench::touch(*r, platform::TouchPhase::Moved, 7, {*x, y});
        r->step();
        renderer.renderFrame();
      };
      return "";
    }
    if (kind == Kind::Particles) {
      auto& system = particles.system();
      auto params = s.run->use<engines::scratch::ScratchParticleEffect>().particleSettings();
      params.color = {0.9, 0.6, 0.2};
      system.createType("bench-sparks", params);
      auto& g = s.run->use<tamsel::Globals>();
      system.createEmitter("bench", g.w / 2, g.h / 2, 0);
      // A spark fades out within about a quarter of a second: 4,000 a second keep 1,000 alive.
      system.attach("bench", "bench-sparks", 4000, 1e9, 0);
      system.startEmitter("bench");
      rt.advance(600);
      if (system.liveCount() < 900) return "fewer than 1,000 sparks alive";
      s.frame = [r, &renderer, &system, &s] {
        r->step();
        renderer.renderFrame();
        s.live = static_cast<double>(system.liveCount());
      };
      return "";
    }
    manager.win();
    // The voice and the name sound play before the show flies (about 4 s); the picture's tweens
    // take 3 s, so the scene stands still from then on while the particles fly.
    bench::stepUntil(rt, [&] { return particles.system().liveCount() >= 10; }, 10000);
    rt.advance(300);
    auto picture = manager.picture();
    if (particles.system().liveCount() == 0 || !picture || picture->xScale < 1.149f)
      return "no show flying over a still picture after the win";
    s.tilt = picture->rotation;
    if (std::fabs(s.tilt) < 2) continue;
    s.frame = [r, &renderer] {
      r->step();
      renderer.renderFrame();
    };
    return "";
  }
  return "no seed tilts the won picture";
}

void frameBenchmark(benchmark::State& state, const std::string& device, Kind kind) {
  const std::string dir = bench::freshDir("frames-" + device);
  {
    Setup s;
    const std::string error = prepare(s, device, kind, dir);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
    } else {
      // A picture shown the same way in two frames running is cached at its drawn size from the
      // second on: the frames measured are those of a screen that has been up for a moment.
      for (int i = 0; i < 3; ++i) s.frame();
      Floor floor(*s.run->runtime().renderer().readPixels());
      if (!floor.ok()) {
        state.SkipWithError("no software renderer for the floor");
      } else {
        bench::measureRatio(state, s.frame, [&] { floor.blit(); });
        if (kind == Kind::WonTilted) state.counters["tilt_degrees"] = s.tilt;
        if (kind == Kind::Particles) state.counters["live"] = s.live;
        auto& d = s.run->runtime().display();
        state.counters["pixels"] = static_cast<double>(d.pixelWidth()) * d.pixelHeight();
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, Kind> kinds[] = {{"still_menu", Kind::StillMenu},
                                                {"rubbing", Kind::Rubbing},
                                                {"won_tilted", Kind::WonTilted},
                                                {"particles", Kind::Particles}};
  for (const char* device : {"phone", "tablet", "iphone-x"})
    for (auto [name, kind] : kinds) {
      std::string title = std::string("Frame/") + device + "/" + name;
      auto* b = benchmark::RegisterBenchmark(title.c_str(), frameBenchmark, std::string(device), kind);
      // The show flies for a few seconds: two seconds of its frames, not the empty stage after it.
      if (kind == Kind::WonTilted) b->Iterations(120);
      b->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
