// The game's own brush stamp on the phone, tablet and iphone-x screens, against memcpy of the
// same bytes. The run reaches the first picture as a player does; each stamp is the game's
// brush image (its high-resolution variant where the screen asks for it) stamped through the
// cover's snapshot at the size the game gives it, along a stroke over the whole cover. The
// baseline copies exactly the bytes of each changed rectangle, row by row, between two buffers
// of the cover's size. (The upload of the changed rectangle belongs to the frame: it is in the
// rubbing frame of bench_frames.)
// Counters: ratio = stamping time / memcpy time (medians of batches of 32 stamps); memcpy_share
// = memcpy speed over stamping speed (the target is at least 0.5); brush_px the brush's size on
// the screen in pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engines/scratch/Manager.hpp"
#include "platform/display/snapshot.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

namespace {

using engines::scratch::Manager;

// Draws nothing: the snapshot's draw still uploads its changed rectangle first.
class NoDrawing : public platform::DrawContext {
 public:
  void fillPolygon(const std::vector<platform::Point>&, platform::Color, platform::BlendMode) override {}
  void fillPolygonColors(const std::vector<platform::Point>&, const std::vector<platform::Color>&,
                         platform::BlendMode) override {}
  void drawTexture(const platform::TexturePtr&, const platform::PixelRect&, const platform::Point[4], platform::Color,
                   platform::BlendMode) override {}
  void pushClip(const platform::Bounds&) override {}
  void popClip() override {}
  float pixelScale() const override { return 1; }
};

void stampBenchmark(benchmark::State& state, const std::string& device) {
  const std::string dir = bench::freshDir("stamp-" + device);
  {
    auto run = bench::bootedRun(device, dir + "/data", 3);
    if (!run || !bench::enterFirstPicture(*run)) {
      state.SkipWithError("the way from the menu into the first picture is missing");
      std::filesystem::remove_all(dir);
      return;
    }
    auto& rt = run->runtime();
    auto cover = run->use<Manager>().cover();
    auto brush = rt.display().newImage(nullptr, Manager::BRUSH);
    if (!cover || !brush) {
      state.SkipWithError("no cover or no brush");
      std::filesystem::remove_all(dir);
      return;
    }
    NoDrawing none;
    const platform::Affine at = cover->contentTransform();
    const float halfW = cover->width() / 2, halfH = cover->height() / 2;
    const float bw = brush->width(), bh = brush->height();
    float x = -halfW, y = -halfH, dx = 11;  // the game stamps once a finger has moved 10 units
    const int canvasW = cover->canvas().width(), canvasH = cover->canvas().height();
    const size_t pitch = static_cast<size_t>(canvasW) * 4;
    std::vector<std::uint8_t> from(pitch * canvasH, 7), to(pitch * canvasH);
    std::vector<platform::pixels::Rect> rects;
    auto stroke = [&] {
      rects.clear();
      for (int i = 0; i < 32; ++i) {
        rects.push_back(cover->stamp(*brush->texture(), bw, bh, x, y, platform::pixels::BlendFactors::erase()));
        x += dx;
        if (x > halfW || x < -halfW) {
          dx = -dx;
          y += 20;
        }
      }
      if (y > halfH) {
        // The whole cover is rubbed off: lay a fresh one (once per pass over the cover).
        cover->clearCanvas({0.3f, 0.6f, 0.4f, 1});
        cover->draw(none, at, 1);
        y = -halfH;
      }
    };
    auto copy = [&] {
      for (const auto& r : rects)
        for (int row = r.y; row < r.y + r.h; ++row) {
          const size_t o = row * pitch + static_cast<size_t>(r.x) * 4;
          std::memcpy(to.data() + o, from.data() + o, static_cast<size_t>(r.w) * 4);
        }
      benchmark::ClobberMemory();
    };
    bench::measureRatio(state, stroke, copy);
    const double ratio = state.counters["ratio"];
    state.counters["memcpy_share"] = ratio > 0 ? 1 / ratio : 0;
    state.counters["us_per_stamp"] = state.counters["subject_us"] / 32;
    state.counters["brush_px"] = std::round(bw * cover->pixelScale());
    brush->removeSelf();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* device : {"phone", "tablet", "iphone-x"}) {
    std::string title = std::string("Stamp/") + device;
    benchmark::RegisterBenchmark(title.c_str(), stampBenchmark, std::string(device))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
