#include "platform/pixels/blur_filters.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/sampling.hpp"

namespace platform::pixels {

namespace {

// Kernel weights sum to 1 << kWeightBits, so both passes fit 32-bit sums with a 16-bit middle.
constexpr int kWeightBits = 14;
constexpr uint32_t kWeightSum = 1u << kWeightBits;

std::vector<uint32_t> normalised(const std::vector<double>& raw) {
  double total = 0.0;
  for (double v : raw) total += v;
  std::vector<uint32_t> out(raw.size());
  uint32_t sum = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    out[i] = static_cast<uint32_t>(std::lround(raw[i] / total * kWeightSum));
    sum += out[i];
  }
  out[raw.size() / 2] += kWeightSum - sum;  // rounding remainder to the middle tap
  return out;
}

std::vector<uint32_t> gaussianKernel(int size, float sigma) {
  size = std::clamp(size, 1, 255) | 1;
  const int radius = size / 2;
  const double s = std::isfinite(sigma) && sigma > 0.0f ? sigma : std::max(size / 4.0, 0.5);
  std::vector<double> raw(static_cast<size_t>(size));
  for (int k = -radius; k <= radius; ++k) raw[static_cast<size_t>(k + radius)] = std::exp(-(k * k) / (2.0 * s * s));
  return normalised(raw);
}

// Two separable passes over the premultiplied picture, then back to straight alpha.
Bitmap convolve(const Bitmap& in, const std::vector<uint32_t>& kx, const std::vector<uint32_t>& ky) {
  const int w = in.width(), h = in.height();
  Bitmap out(w, h);
  if (in.empty()) return out;
  const int rx = static_cast<int>(kx.size()) / 2, ry = static_cast<int>(ky.size()) / 2;
  const size_t rowLen = static_cast<size_t>(w) * 4;

  // Horizontal pass into 8.8 fixed point; each row is padded with copies of its edge pixels so
  // that the inner loop runs over plain contiguous arrays.
  std::vector<uint16_t> middle(rowLen * h);
  std::vector<uint8_t> padded(static_cast<size_t>(w + 2 * rx) * 4);
  std::vector<uint32_t> acc(rowLen);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = in.row(y);
    for (int x = 0; x < w + 2 * rx; ++x) {
      const uint8_t* p = src + 4 * std::clamp(x - rx, 0, w - 1);
      uint8_t* q = &padded[4 * static_cast<size_t>(x)];
      q[0] = static_cast<uint8_t>(mul255(p[0], p[3]));
      q[1] = static_cast<uint8_t>(mul255(p[1], p[3]));
      q[2] = static_cast<uint8_t>(mul255(p[2], p[3]));
      q[3] = p[3];
    }
    std::fill(acc.begin(), acc.end(), 0u);
    for (size_t k = 0; k < kx.size(); ++k) {
      const uint32_t weight = kx[k];
      const uint8_t* tap = &padded[4 * k];
      for (size_t i = 0; i < rowLen; ++i) acc[i] += weight * tap[i];
    }
    uint16_t* mid = &middle[rowLen * y];
    for (size_t i = 0; i < rowLen; ++i) mid[i] = static_cast<uint16_t>((acc[i] + 32) >> 6);
  }

  // Vertical pass, whole rows at a time.
  constexpr int kShift = kWeightBits + 8;
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0u);
    for (int k = -ry; k <= ry; ++k) {
      const uint32_t weight = ky[static_cast<size_t>(k + ry)];
      const uint16_t* tap = &middle[rowLen * std::clamp(y + k, 0, h - 1)];
      for (size_t i = 0; i < rowLen; ++i) acc[i] += weight * tap[i];
    }
    uint8_t* dst = out.row(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t* a = &acc[4 * static_cast<size_t>(x)];
      const uint32_t half = 1u << (kShift - 1);
      detail::Premul p{(a[0] + half) >> kShift, (a[1] + half) >> kShift, (a[2] + half) >> kShift,
                       (a[3] + half) >> kShift};
      detail::storeStraight(dst + 4 * x, p);
    }
  }
  return out;
}

}  // namespace

Bitmap blur(const Bitmap& in) {
  // Two 9-pixel boxes in a row make a 17-pixel tent: 1, 2, ... 9, ... 2, 1.
  std::vector<double> tent;
  for (int k = -8; k <= 8; ++k) tent.push_back(9 - std::abs(k));
  const std::vector<uint32_t> kernel = normalised(tent);
  return convolve(in, kernel, kernel);
}

Bitmap gaussianBlur(const Bitmap& in, int sizeX, float sigmaX, int sizeY, float sigmaY) {
  return convolve(in, gaussianKernel(sizeX, sigmaX), gaussianKernel(sizeY, sigmaY));
}

}  // namespace platform::pixels
