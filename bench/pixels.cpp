// CPU pixel work of the scratch game: each cover effect on a 600 x 900 picture, measured against
// one frame at 60 frames per second (16.7 ms). The brush stamp is measured in scratch_stamp.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pixels/effects.hpp"

namespace {

using namespace platform::pixels;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 600, kHeight = 900;

// A busy opaque picture: colour ramps with rings, so that every effect has work to show.
Bitmap picture() {
  Bitmap b(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float ring = std::sin(std::hypot(x - 300.0f, y - 450.0f) * 0.1f);
      b.setPixel(x, y, {static_cast<uint8_t>(x * 255 / kWidth), static_cast<uint8_t>(y * 255 / kHeight),
                        static_cast<uint8_t>(127 + 120 * ring), 255});
    }
  }
  return b;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Time of one run divided by one frame (1/60 s): below 1 meets the target.
void reportFrameShare(benchmark::State& state, Clock::time_point start) {
  const double perRun = seconds(Clock::now() - start) / static_cast<double>(state.iterations());
  state.counters["frame_share"] = perRun * 60.0;
}

// The baseline the effects are read against: copying the picture once.
void BM_CopyPicture(benchmark::State& state) {
  const Bitmap in = picture();
  const auto start = Clock::now();
  for (auto _ : state) {
    Bitmap copy = in;
    benchmark::DoNotOptimize(copy.data());
  }
  reportFrameShare(state, start);
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond);

// One cover effect with the game's settings, by name as the display objects ask for it.
void coverEffect(benchmark::State& state, const char* name, platform::Json params) {
  const Bitmap in = picture();
  const auto start = Clock::now();
  for (auto _ : state) {
    std::optional<Bitmap> out = apply(name, params, in);
    benchmark::DoNotOptimize(out->data());
  }
  reportFrameShare(state, start);
}

// The tinted pattern: a multiply of a random colour onto the pattern picture.
void BM_CoverSolidColor(benchmark::State& state) {
  const Bitmap in = picture();
  const auto start = Clock::now();
  for (auto _ : state) {
    Bitmap out = tint(in, 0.3f, 0.7f, 0.55f);
    benchmark::DoNotOptimize(out.data());
  }
  reportFrameShare(state, start);
}
BENCHMARK(BM_CoverSolidColor)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(coverEffect, blackAndWhite, "grayscale", nullptr)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(coverEffect, swirl, "swirl", {{"intensity", 0.4}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(coverEffect, opTile, "opTile", {{"tileSize", 20}, {"angle", 0}, {"scale", 5}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(coverEffect, bulge, "bulge", {{"intensity", 1.7}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(coverEffect, crystallize, "crystallize", {{"tiles", 32}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(coverEffect, invert, "invert", nullptr)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
