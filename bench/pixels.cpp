// CPU pixel work of the scratch game: brush stamps with their changed-rectangle upload copy,
// measured against memcpy of the same bytes, and each cover effect on a 600 x 900 picture,
// measured against one frame at 60 frames per second (16.7 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pixels/canvas.hpp"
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

// A soft round brush: opaque in the middle, fading to nothing at the rim.
Bitmap brush(int size) {
  Bitmap b(size, size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      const float a = d < 0.6f ? 1.0f : std::max(0.0f, (1.0f - d) / 0.4f);
      b.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255.0f)});
    }
  }
  return b;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each round draws kBatch stamps along a stroke, copying every changed rectangle into a
// texture-sized buffer as an upload does, then copies the same number of bytes with memcpy.
// Counters: ratio = stamp-and-copy bandwidth / memcpy bandwidth; copy_ratio the same for
// the rectangle copy alone.
void BM_BrushStampUpload(benchmark::State& state) {
  const Bitmap stamp = brush(static_cast<int>(state.range(0)));
  Canvas canvas(kWidth, kHeight, {40, 160, 90, 255});
  canvas.takeDirty();
  std::vector<uint8_t> texture(static_cast<size_t>(kWidth) * kHeight * 4);
  constexpr int kBatch = 64;
  double stampTime = 0, copyTime = 0, memcpyTime = 0;
  size_t bytes = 0;
  float x = 40, y = 40, dx = 10;
  for (auto _ : state) {
    size_t batchBytes = 0;
    Rect rects[kBatch];
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      canvas.stamp(stamp, x, y, 1, 1, 0, 1, BlendFactors::erase());
      rects[i] = canvas.takeDirty();
      const Rect& r = rects[i];
      copyRegion(canvas.bitmap(), r, texture.data() + (static_cast<size_t>(r.y) * kWidth + r.x) * 4, kWidth * 4);
      batchBytes += static_cast<size_t>(r.w) * r.h * 4;
      x += dx;
      if (x > kWidth - 40 || x < 40) {
        dx = -dx;
        y += 10;
      }
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      const Rect& r = rects[i];
      copyRegion(canvas.bitmap(), r, texture.data() + (static_cast<size_t>(r.y) * kWidth + r.x) * 4, kWidth * 4);
    }
    const auto t2 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      // As many bytes from the same place, in one contiguous run.
      const Rect& r = rects[i];
      const size_t start = (static_cast<size_t>(r.y) * kWidth + r.x) * 4;
      const size_t n = std::min(static_cast<size_t>(r.w) * r.h * 4, texture.size() - start);
      std::memcpy(texture.data() + start, canvas.bitmap().data() + start, n);
    }
    benchmark::ClobberMemory();
    const auto t3 = Clock::now();
    if (y > kHeight - 60) {
      // The whole cover has been rubbed off: lay a fresh one, outside the measured time.
      canvas.clear({40, 160, 90, 255});
      canvas.takeDirty();
      y = 40;
    }
    stampTime += seconds(t1 - t0);
    copyTime += seconds(t2 - t1);
    memcpyTime += seconds(t3 - t2);
    bytes += batchBytes;
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["ratio"] = memcpyTime / stampTime;
  state.counters["copy_ratio"] = memcpyTime / copyTime;
  state.counters["us_per_stamp"] = stampTime * 1e6 / (static_cast<double>(state.iterations()) * kBatch);
}
BENCHMARK(BM_BrushStampUpload)->Arg(48)->Arg(64)->Arg(96);

// The same stroke read against a plain memcpy of exactly the bytes each stamp changes: its
// rectangle, one memcpy per row, rectangle after rectangle. The memcpys run between a second
// pair of canvas-sized buffers that nothing else touches, so that each side finds its bytes as
// its own previous batch left them. Counter: ratio = memcpy bandwidth / stamp-and-copy bandwidth.
void BM_BrushStampUploadSameBytes(benchmark::State& state) {
  const Bitmap stamp = brush(static_cast<int>(state.range(0)));
  Canvas canvas(kWidth, kHeight, {40, 160, 90, 255});
  canvas.takeDirty();
  std::vector<uint8_t> texture(static_cast<size_t>(kWidth) * kHeight * 4);
  const Bitmap plain(kWidth, kHeight, {40, 160, 90, 255});
  std::vector<uint8_t> plainTexture(texture.size());
  constexpr int kBatch = 64;
  const size_t pitch = static_cast<size_t>(kWidth) * 4;
  double stampTime = 0, memcpyTime = 0;
  size_t bytes = 0;
  float x = 40, y = 40, dx = 10;
  for (auto _ : state) {
    Rect rects[kBatch];
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      canvas.stamp(stamp, x, y, 1, 1, 0, 1, BlendFactors::erase());
      rects[i] = canvas.takeDirty();
      const Rect& r = rects[i];
      copyRegion(canvas.bitmap(), r, texture.data() + r.y * pitch + r.x * 4, pitch);
      bytes += static_cast<size_t>(r.w) * r.h * 4;
      x += dx;
      if (x > kWidth - 40 || x < 40) {
        dx = -dx;
        y += 10;
      }
    }
    const auto t1 = Clock::now();
    for (const Rect& r : rects) {
      for (int row = r.y; row < r.y + r.h; ++row) {
        const size_t at = row * pitch + r.x * 4;
        std::memcpy(plainTexture.data() + at, plain.data() + at, static_cast<size_t>(r.w) * 4);
      }
    }
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    if (y > kHeight - 60) {
      canvas.clear({40, 160, 90, 255});
      canvas.takeDirty();
      y = 40;
    }
    stampTime += seconds(t1 - t0);
    memcpyTime += seconds(t2 - t1);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["ratio"] = memcpyTime / stampTime;
  state.counters["us_per_stamp"] = stampTime * 1e6 / (static_cast<double>(state.iterations()) * kBatch);
}
BENCHMARK(BM_BrushStampUploadSameBytes)->Arg(48)->Arg(64)->Arg(96);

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
