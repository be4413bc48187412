// GCC 12 warns about the AVX-512 intrinsics' own placeholder operands once they are inlined; the
// state must hold where their header is read, so it is set before any include.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include "platform/pixels/resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/cpu.hpp"

namespace platform::pixels {

namespace {

// One axis of a scale: for each output pixel, the two input pixels around its centre and the
// weight (0 to 256) of the second.
struct Taps {
  std::vector<int> first, second;
  std::vector<uint32_t> weight;
};

Taps taps(int from, int to) {
  Taps t;
  t.first.resize(to);
  t.second.resize(to);
  t.weight.resize(to);
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double c = (i + 0.5) * step - 0.5;
    int i0 = static_cast<int>(std::floor(c));
    uint32_t w = static_cast<uint32_t>(std::lround((c - i0) * 256.0));
    if (w == 256) {
      ++i0;
      w = 0;
    }
    int i1 = i0 + 1;
    if (i0 < 0) i0 = i1 = 0, w = 0;
    if (i1 > from - 1) i1 = from - 1;
    if (i0 > from - 1) i0 = from - 1, w = 0;
    t.first[i] = i0;
    t.second[i] = i1;
    t.weight[i] = w;
  }
  return t;
}

inline void storeStraight(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) {
    std::memset(d, 0, 4);
    return;
  }
  if (a == 255) {
    d[0] = static_cast<uint8_t>(r);
    d[1] = static_cast<uint8_t>(g);
    d[2] = static_cast<uint8_t>(b);
    d[3] = 255;
    return;
  }
  const uint32_t h = a / 2;
  d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + h) / a));
  d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + h) / a));
  d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + h) / a));
  d[3] = static_cast<uint8_t>(a);
}

// Averages blocks of 2 x 2 (or 2 x 1, 1 x 2) pixels, in premultiplied colour.
Bitmap halve(const ConstView& src, bool across, bool down) {
  const int sx = across ? 2 : 1, sy = down ? 2 : 1;
  Bitmap out((src.width + sx - 1) / sx, (src.height + sy - 1) / sy);
  for (int y = 0; y < out.height(); ++y) {
    uint8_t* d = out.row(y);
    for (int x = 0; x < out.width(); ++x, d += 4) {
      uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int j = 0; j < sy; ++j) {
        const int yy = std::min(src.height - 1, y * sy + j);
        for (int i = 0; i < sx; ++i) {
          const uint8_t* p = src.row(yy) + 4 * std::min(src.width - 1, x * sx + i);
          r += mul255(p[0], p[3]);
          g += mul255(p[1], p[3]);
          b += mul255(p[2], p[3]);
          a += p[3];
          ++n;
        }
      }
      storeStraight(d, (r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n, (a + n / 2) / n);
    }
  }
  return out;
}

}  // namespace

void scaleNearestInto(const ConstView& src, const Rect& from, const View& dst) {
  const Rect part = from.intersected(src.bounds());
  if (part.empty() || dst.empty()) return;
  const ConstView s = src.sub(part);
  std::vector<int> columns(static_cast<size_t>(dst.width));
  for (int x = 0; x < dst.width; ++x)
    columns[static_cast<size_t>(x)] = std::min(part.w - 1, static_cast<int>((x + 0.5) * part.w / dst.width));
  for (int y = 0; y < dst.height; ++y) {
    const uint8_t* r = s.row(std::min(part.h - 1, static_cast<int>((y + 0.5) * part.h / dst.height)));
    uint8_t* d = dst.row(y);
    for (int x = 0; x < dst.width; ++x, d += 4) std::memcpy(d, r + 4 * static_cast<size_t>(columns[static_cast<size_t>(x)]), 4);
  }
}

void scaleInto(const ConstView& src, const Rect& from, const View& dst) {
  const Rect part = from.intersected(src.bounds());
  if (part.empty() || dst.empty()) return;
  const bool across = part.w >= 4 * dst.width, down = part.h >= 4 * dst.height;
  if (across || down) {
    Bitmap half = halve(src.sub(part), across, down);
    scaleInto(viewOf(half), half.bounds(), dst);
    return;
  }
  const ConstView s = src.sub(part);
  const Taps tx = taps(part.w, dst.width), ty = taps(part.h, dst.height);
  for (int y = 0; y < dst.height; ++y) {
    const uint8_t* r0 = s.row(ty.first[y]);
    const uint8_t* r1 = s.row(ty.second[y]);
    const uint32_t wy = ty.weight[y];
    uint8_t* d = dst.row(y);
    for (int x = 0; x < dst.width; ++x, d += 4) {
      const size_t o0 = 4 * static_cast<size_t>(tx.first[x]), o1 = 4 * static_cast<size_t>(tx.second[x]);
      const uint8_t *p00 = r0 + o0, *p10 = r0 + o1, *p01 = r1 + o0, *p11 = r1 + o1;
      const uint32_t wx = tx.weight[x];
      const uint32_t w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
      if ((p00[3] & p10[3] & p01[3] & p11[3]) == 255) {
        for (int c = 0; c < 3; ++c)
          d[c] = static_cast<uint8_t>((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + 32768) >> 16);
        d[3] = 255;
        continue;
      }
      const uint32_t a = (p00[3] * w00 + p10[3] * w10 + p01[3] * w01 + p11[3] * w11 + 32768) >> 16;
      auto channel = [&](int c) {
        return (mul255(p00[c], p00[3]) * w00 + mul255(p10[c], p10[3]) * w10 + mul255(p01[c], p01[3]) * w01 +
                mul255(p11[c], p11[3]) * w11 + 32768) >> 16;
      };
      storeStraight(d, std::min(channel(0), a), std::min(channel(1), a), std::min(channel(2), a), a);
    }
  }
}

bool PixelMap::invertible() const {
  const double det = a * d - b * c;
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
         std::isfinite(ty) && std::fabs(det) > 1e-9;
}

PixelMap PixelMap::inverse() const {
  const double id = 1.0 / (a * d - b * c);
  PixelMap r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

namespace {

// Straight-alpha pixels to premultiplied ones.
void premultiplyRow(const uint8_t* s, uint8_t* d, int n) {
  int x = 0;
#if PELLOMAR_PIXELS_X86
  // Two pixels at a time in 16-bit lanes: mul255 of each colour by its opacity, which leaves
  // an opaque pixel as it is and a transparent one all zero, as below.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), m257 = _mm_set1_epi16(257);
  const __m128i keepAlpha = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  for (; x + 4 <= n; x += 4, s += 16, d += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i out[2];
    for (int k = 0; k < 2; ++k) {
      const __m128i c = k == 0 ? _mm_unpacklo_epi8(v, zero) : _mm_unpackhi_epi8(v, zero);
      // Each pixel's opacity in all four of its lanes.
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
      const __m128i p = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(c, a), half), m257);
      out[k] = _mm_or_si128(_mm_andnot_si128(keepAlpha, p), _mm_and_si128(keepAlpha, c));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out[0], out[1]));
  }
#endif
  for (; x < n; ++x, s += 4, d += 4) {
    const uint32_t a = s[3];
    if (a == 255) {
      std::memcpy(d, s, 4);
    } else if (a == 0) {
      std::memset(d, 0, 4);
    } else {
      d[0] = static_cast<uint8_t>(mul255(s[0], a));
      d[1] = static_cast<uint8_t>(mul255(s[1], a));
      d[2] = static_cast<uint8_t>(mul255(s[2], a));
      d[3] = static_cast<uint8_t>(a);
    }
  }
}

}  // namespace

PaddedPremul::PaddedPremul(const ConstView& src, const Rect& from, Edge edge) {
  const Rect part = from.intersected(src.bounds());
  if (part.empty()) return;
  width_ = part.w;
  height_ = part.h;
  padded_ = Bitmap(part.w + 2, part.h + 2);
  update(src, from, part, edge);
}

void PaddedPremul::update(const ConstView& src, const Rect& from, const Rect& changed, Edge edge) {
  const Rect part = from.intersected(src.bounds());
  if (part.w != width_ || part.h != height_) return;
  const Rect c = changed.intersected(part);
  if (c.empty()) return;
  counted_ = false;
  const int u = c.x - part.x, v = c.y - part.y;
  for (int y = 0; y < c.h; ++y)
    premultiplyRow(src.row(c.y + y) + 4 * static_cast<size_t>(c.x), padded_.row(v + y + 1) + 4 * static_cast<size_t>(u + 1),
                   c.w);
  if (edge != Edge::Clamp) return;
  // The border repeats the edge pixels next to it; the corners come with the top and bottom rows.
  const size_t rowBytes = 4 * static_cast<size_t>(part.w);
  for (int y = v + 1; y <= v + c.h; ++y) {
    uint8_t* r = padded_.row(y);
    if (u == 0) std::memcpy(r, r + 4, 4);
    if (u + c.w == part.w) std::memcpy(r + 4 + rowBytes, r + rowBytes, 4);
  }
  if (v == 0) std::memcpy(padded_.row(0), padded_.row(1), padded_.pitch());
  if (v + c.h == part.h) std::memcpy(padded_.row(part.h + 1), padded_.row(part.h), padded_.pitch());
}

const uint32_t* PaddedPremul::blockCounts() const {
  const int w = width_ + 2, h = height_ + 2, bw = blocksAcross(), bh = blocksDown();
  // Each count must fit its 16 bits.
  if (empty() || static_cast<long>(width_) * height_ > kMaxCountedTexels || static_cast<long>(bw) * bh > 0xFFFF)
    return nullptr;
  if (counted_) return counts_.data();
  // Each block's two marks first, then the sums over them.
  std::vector<uint32_t> marks(static_cast<size_t>(bw) * bh, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* r = padded_.row(y);
    uint32_t* m = marks.data() + static_cast<size_t>(y >> kBlockShift) * bw;
    for (int x = 0; x < w; ++x) {
      const uint8_t a = r[4 * x + 3];
      m[x >> kBlockShift] |= (a != 0 ? 1u : 0u) | (a != 255 ? 1u << 16 : 0u);
    }
  }
  const size_t pitch = static_cast<size_t>(bw) + 1;
  counts_.assign(pitch * (static_cast<size_t>(bh) + 1), 0);
  for (int y = 0; y < bh; ++y) {
    const uint32_t* above = counts_.data() + pitch * static_cast<size_t>(y);
    uint32_t* out = counts_.data() + pitch * (static_cast<size_t>(y) + 1);
    uint32_t run = 0;
    for (int x = 0; x < bw; ++x) {
      run += marks[static_cast<size_t>(y) * bw + x];
      out[x + 1] = above[x + 1] + run;
    }
  }
  counted_ = true;
  return counts_.data();
}

Rect mappedBounds(int w, int h, const PixelMap& m) {
  if (!m.invertible() || w <= 0 || h <= 0) return {};
  // Samples reach half a pixel beyond the picture's edge, where its border fades it out.
  const double xs[2] = {-0.5, w + 0.5}, ys[2] = {-0.5, h + 0.5};
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (double x : xs)
    for (double y : ys) {
      const double px = m.a * x + m.c * y + m.tx, py = m.b * x + m.d * y + m.ty;
      x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
  auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1.0e7, 1.0e7)); };
  const int ix0 = clampInt(std::floor(x0)), iy0 = clampInt(std::floor(y0));
  const int ix1 = clampInt(std::ceil(x1)), iy1 = clampInt(std::ceil(y1));
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

namespace {

// The nearest whole number (halves upwards) of a value well inside the int32 range.
inline int32_t fixed(double v) {
  const double r = v + 0.5;
  const auto t = static_cast<int64_t>(r);
  return static_cast<int32_t>(t - (static_cast<double>(t) > r));
}

// One row of transformInto: `count` pixels from `d` on, sample positions (u, v) in padded
// texel-centre coordinates, 16.16 fixed point, stepping by (du, dv).
struct RowSampler {
  const Bitmap& p;
  int32_t limitU, limitV;  // in 16.16: samples at or beyond these are off the picture
  Store store;
  bool plain;
  uint32_t mr, mg, mb, ma;  // the modulation, premultiplied
  TransformKernel kernel;   // one this processor runs, not Best
  // Pixels whose depth is above this are covered later by an opaque drawing and may be
  // passed over; hiddenRow holds the depths from the row's first pixel on (nullptr: none).
  uint16_t hiddenAbove = 0;
  const uint16_t* hiddenRow = nullptr;
  // The padded picture's block counts (see PaddedPremul), or nullptr; lastX and lastY are its
  // last texel column and row, blocksPitch the counts a row.
  const uint32_t* counts = nullptr;
  int lastX = 0, lastY = 0;
  size_t blocksPitch = 0;

  // The blocks of texels that the samples of pixels i to i + n - 1 of a row starting at (u, v)
  // read (each reads the four texels around it, all inside the box between the first and the
  // last sample's): how many have some opacity (low 16 bits) and how many are not wholly opaque
  // (high 16 bits), or more. Steps wrap as the vector lanes' do.
  uint32_t texelsOf(int32_t u, int32_t v, int32_t du, int32_t dv, int i, int n) const {
    auto texel = [](int32_t at, int32_t step, int k) {
      return static_cast<int32_t>(static_cast<uint32_t>(at) + static_cast<uint32_t>(step) * static_cast<uint32_t>(k)) >>
             16;
    };
    const int ua = texel(u, du, i), ub = texel(u, du, i + n - 1), va = texel(v, dv, i), vb = texel(v, dv, i + n - 1);
    constexpr int kShift = PaddedPremul::kBlockShift;
    const int x0 = std::clamp(std::min(ua, ub), 0, lastX) >> kShift;
    const int x1 = (std::clamp(std::max(ua, ub) + 1, 0, lastX) >> kShift) + 1;
    const int y0 = std::clamp(std::min(va, vb), 0, lastY) >> kShift;
    const int y1 = (std::clamp(std::max(va, vb) + 1, 0, lastY) >> kShift) + 1;
    const uint32_t* top = counts + blocksPitch * static_cast<size_t>(y0);
    const uint32_t* bottom = counts + blocksPitch * static_cast<size_t>(y1);
    return bottom[x1] - bottom[x0] - top[x1] + top[x0];
  }
  static bool noneVisible(uint32_t blocks) { return (blocks & 0xFFFF) == 0; }
  static bool allOpaque(uint32_t blocks) { return blocks >> 16 == 0; }

  // The premultiplied bilinear sample: down first, then across, each rounded.
  void sample(int32_t u, int32_t v, uint32_t s[4]) const {
    const uint32_t wx = (static_cast<uint32_t>(u) >> 8) & 255, wy = (static_cast<uint32_t>(v) >> 8) & 255;
    const uint8_t* t0 = p.row(v >> 16) + 4 * static_cast<size_t>(u >> 16);
    const uint8_t* t1 = t0 + p.pitch();
    for (int c = 0; c < 4; ++c) {
      const uint32_t left = (t0[c] * (256 - wy) + t1[c] * wy + 128) >> 8;
      const uint32_t right = (t0[4 + c] * (256 - wy) + t1[4 + c] * wy + 128) >> 8;
      s[c] = (left * (256 - wx) + right * wx + 128) >> 8;
    }
    if (!plain) {
      s[0] = mul255(s[0], mr);
      s[1] = mul255(s[1], mg);
      s[2] = mul255(s[2], mb);
      s[3] = mul255(s[3], ma);
    }
  }

  void put(uint8_t* d, const uint32_t s[4]) const {
    switch (store) {
      case Store::Straight: storeStraight(d, std::min(s[0], s[3]), std::min(s[1], s[3]), std::min(s[2], s[3]), s[3]); break;
      case Store::Over:
      case Store::OverClear: {
        const uint32_t k = 255 - s[3];
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min<uint32_t>(255, s[c] + mul255(d[c], k)));
        break;
      }
      case Store::Add:
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min<uint32_t>(255, d[c] + s[c]));
        break;
      case Store::Multiply: {
        const uint32_t k = 255 - s[3];
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(mul255(d[c], std::min<uint32_t>(255, s[c] + k)));
        break;
      }
    }
  }

  void scalar(uint8_t* d, int count, int32_t u, int32_t v, int32_t du, int32_t dv) const {
    for (int i = 0; i < count; ++i, d += 4, u += du, v += dv) {
      if (u < 0 || v < 0 || u >= limitU || v >= limitV) {
        if (store == Store::Straight) std::memset(d, 0, 4);
        continue;
      }
      uint32_t s[4];
      sample(u, v, s);
      put(d, s);
    }
  }

#if PELLOMAR_PIXELS_X86
  // A pixel at a time in the 16-bit lanes of one register: the two texels of the upper row and
  // the two of the lower row are fetched with two loads (no gathers, which are slow on many
  // processors), blended down and then across, and the blend with the destination stays in
  // the same register. Every weighted sum stays below 65536; rounds exactly as sample() and
  // put() do.
  void sse2(uint8_t* d, int count, int32_t u, int32_t v, int32_t du, int32_t dv) const {
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256), k255 = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i mod = _mm_setr_epi16(static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb),
                                       static_cast<short>(ma), 0, 0, 0, 0);
    const __m128i colour = _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0);
    const size_t pitch = p.pitch();
    for (int i = 0; i < count; ++i, d += 4, u += du, v += dv) {
      if (u < 0 || v < 0 || u >= limitU || v >= limitV) continue;
      const uint8_t* t0 = p.row(v >> 16) + 4 * static_cast<size_t>(u >> 16);
      const __m128i upper = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0)), zero);
      const __m128i lower = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t0 + pitch)), zero);
      const __m128i wy = _mm_set1_epi16(static_cast<short>((static_cast<uint32_t>(v) >> 8) & 255));
      const __m128i wx = _mm_set1_epi16(static_cast<short>((static_cast<uint32_t>(u) >> 8) & 255));
      const __m128i down = lerp(upper, lower, wy, k256, half);  // left texel | right texel
      __m128i s = lerp(down, _mm_srli_si128(down, 8), wx, k256, half);
      if (!plain) s = div255(_mm_add_epi16(_mm_mullo_epi16(s, mod), half));
      int32_t word;
      std::memcpy(&word, d, 4);
      const __m128i dd = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero);
      __m128i out;
      if (store == Store::Over) {
        const __m128i sa = _mm_shufflelo_epi16(s, 0xFF);
        out = _mm_add_epi16(s, div255(_mm_add_epi16(_mm_mullo_epi16(dd, _mm_sub_epi16(k255, sa)), half)));
      } else {
        out = _mm_add_epi16(dd, _mm_and_si128(s, colour));
      }
      word = _mm_cvtsi128_si32(_mm_packus_epi16(out, out));
      std::memcpy(d, &word, 4);
    }
  }

  static __m128i div255(__m128i t) { return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8); }
  // (a * (256 - w) + b * w + 128) >> 8 in each 16-bit lane.
  static __m128i lerp(__m128i a, __m128i b, __m128i w, __m128i k256, __m128i half) {
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(k256, w)), _mm_mullo_epi16(b, w)), half), 8);
  }
#endif

#if PELLOMAR_PIXELS_X86
  // Eight pixels at a time, each in a 32-bit lane: its four texels gathered, then split into
  // red-blue and green-alpha pairs of 16-bit lanes, where every weighted sum of the scalar path
  // fits; rounds exactly as sample() and put() do. A sample off the picture is gathered as
  // transparent, which leaves its pixel as it was (and writes transparency when Straight... is
  // not done here: Straight stays scalar, for its division).
  // (a * (256 - w) + b * w + 128) >> 8 (see lerp16; w7 = w * 128) and mul255(a, b) in each
  // 16-bit lane.
  [[gnu::target("avx2")]] static __m256i lerp(__m256i a, __m256i b, __m256i w7) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w7));
  }
  // The first `n` (below 8) depths of a row, the rest 0.
  static __m128i partialDepth(const uint16_t* d, int n) {
    alignas(16) uint16_t part[8] = {};
    std::memcpy(part, d, sizeof(uint16_t) * static_cast<size_t>(n));
    return _mm_load_si128(reinterpret_cast<const __m128i*>(part));
  }
  // The red and blue, or green and opacity, bytes of each pixel in 16-bit lanes.
  [[gnu::target("avx2")]] static __m256i rbOf(__m256i t) { return _mm256_and_si256(t, _mm256_set1_epi32(0x00FF00FF)); }
  [[gnu::target("avx2")]] static __m256i gaOf(__m256i t) { return rbOf(_mm256_srli_epi32(t, 8)); }
  // The low (lefts) or high (rights) 32 bits of each 64-bit lane of lo (pixels 0-3) and hi
  // (4-7), in order.
  [[gnu::target("avx2")]] static __m256i lefts(__m256i lo, __m256i hi) {
    const __m256 m = _mm256_shuffle_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(m), _MM_SHUFFLE(3, 1, 2, 0));
  }
  [[gnu::target("avx2")]] static __m256i rights(__m256i lo, __m256i hi) {
    const __m256 m = _mm256_shuffle_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm256_permute4x64_epi64(_mm256_castps_si256(m), _MM_SHUFFLE(3, 1, 2, 0));
  }
  [[gnu::target("avx2")]] static __m256i mul(__m256i a, __m256i b) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
  }

  [[gnu::target("avx2")]] void avx2(uint8_t* d, int count, int32_t u, int32_t v, int32_t du, int32_t dv) const {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
    const __m256i DU = _mm256_set1_epi32(du * 8), DV = _mm256_set1_epi32(dv * 8);
    const __m256i LU = _mm256_set1_epi32(limitU), LV = _mm256_set1_epi32(limitV);
    const __m256i pitchPx = _mm256_set1_epi32(static_cast<int>(p.pitch() / 4));
    const __m256i low = _mm256_set1_epi32(0x00FF00FF), k255 = _mm256_set1_epi16(255);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    // Each pixel's weight (or opacity) byte at 1 (or 2) spread over both 16-bit halves of its lane.
    const __m256i spread1 = _mm256_setr_epi8(1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1,
                                             1, -1, 1, -1, 5, -1, 5, -1, 9, -1, 9, -1, 13, -1, 13, -1);
    const __m256i spread2 = _mm256_setr_epi8(2, -1, 2, -1, 6, -1, 6, -1, 10, -1, 10, -1, 14, -1, 14, -1,
                                             2, -1, 2, -1, 6, -1, 6, -1, 10, -1, 10, -1, 14, -1, 14, -1);
    const __m256i modRB = _mm256_set1_epi32(static_cast<int>(mr | mb << 16));
    const __m256i modGA = _mm256_set1_epi32(static_cast<int>(mg | ma << 16));
    const __m256i colourGA = _mm256_set1_epi32(0x0000FFFF);
    const __m128i above = _mm_set1_epi16(static_cast<short>(hiddenAbove));
    const uint8_t* up = p.row(0);
    const uint8_t* dn = p.row(1);
    for (int i = 0; i < count; i += 8) {
      __m256i inside = _mm256_andnot_si256(_mm256_or_si256(U, V), _mm256_and_si256(_mm256_cmpgt_epi32(LU, U),
                                                                                  _mm256_cmpgt_epi32(LV, V)));
      inside = _mm256_srai_epi32(inside, 31);  // the sign bit: U and V not negative, below their limits
      const int left = count - i;
      if (left < 8)
        inside = _mm256_and_si256(inside, _mm256_cmpgt_epi32(_mm256_set1_epi32(left), steps));
      if (hiddenRow) {
        const __m128i depth = left < 8 ? partialDepth(hiddenRow + i, left)
                                       : _mm_loadu_si128(reinterpret_cast<const __m128i*>(hiddenRow + i));
        inside = _mm256_andnot_si256(_mm256_cvtepi16_epi32(_mm_cmpgt_epi16(depth, above)), inside);
      }
      if (_mm256_testz_si256(inside, minusOne) || (counts && noneVisible(texelsOf(u, v, du, dv, i, std::min(left, 8))))) {
        U = _mm256_add_epi32(U, DU), V = _mm256_add_epi32(V, DV);
        continue;
      }
      const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(V, 16), pitchPx), _mm256_srai_epi32(U, 16));
      // Each pixel's two texels of a row are loaded as one 64-bit element, one by one, which is
      // faster than gathers on many processors; a sample off the picture reads the first texel
      // and is cleared afterwards.
      alignas(32) int32_t at8[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(at8), _mm256_and_si256(at, inside));
      auto pair = [&](const uint8_t* r, int k) {
        int64_t x;
        std::memcpy(&x, r + 4 * static_cast<ptrdiff_t>(at8[k]), 8);
        return x;
      };
      const __m256i up03 = _mm256_setr_epi64x(pair(up, 0), pair(up, 1), pair(up, 2), pair(up, 3));
      const __m256i up47 = _mm256_setr_epi64x(pair(up, 4), pair(up, 5), pair(up, 6), pair(up, 7));
      const __m256i dn03 = _mm256_setr_epi64x(pair(dn, 0), pair(dn, 1), pair(dn, 2), pair(dn, 3));
      const __m256i dn47 = _mm256_setr_epi64x(pair(dn, 4), pair(dn, 5), pair(dn, 6), pair(dn, 7));
      // The left and the right texels of the eight pixels, above and below.
      const __m256i upL = lefts(up03, up47), upR = rights(up03, up47);
      const __m256i dnL = lefts(dn03, dn47), dnR = rights(dn03, dn47);
      const __m256i wy = _mm256_slli_epi16(_mm256_shuffle_epi8(V, spread1), 7);
      const __m256i wx = _mm256_slli_epi16(_mm256_shuffle_epi8(U, spread1), 7);
      __m256i sRB = lerp(lerp(rbOf(upL), rbOf(dnL), wy), lerp(rbOf(upR), rbOf(dnR), wy), wx);
      __m256i sGA = lerp(lerp(gaOf(upL), gaOf(dnL), wy), lerp(gaOf(upR), gaOf(dnR), wy), wx);
      sRB = _mm256_and_si256(sRB, inside), sGA = _mm256_and_si256(sGA, inside);
      if (!plain) sRB = mul(sRB, modRB), sGA = mul(sGA, modGA);
      uint8_t* out = d + 4 * static_cast<size_t>(i);
      const __m256i dv = left < 8 ? _mm256_maskload_epi32(reinterpret_cast<const int*>(out), inside)
                                  : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
      const __m256i dRB = _mm256_and_si256(dv, low), dGA = _mm256_and_si256(_mm256_srli_epi32(dv, 8), low);
      __m256i oRB, oGA;
      if (store == Store::Over) {
        const __m256i k = _mm256_sub_epi16(k255, _mm256_shuffle_epi8(sGA, spread2));
        oRB = _mm256_min_epu16(_mm256_add_epi16(sRB, mul(dRB, k)), k255);
        oGA = _mm256_min_epu16(_mm256_add_epi16(sGA, mul(dGA, k)), k255);
      } else {
        oRB = _mm256_min_epu16(_mm256_add_epi16(dRB, sRB), k255);
        oGA = _mm256_min_epu16(_mm256_add_epi16(dGA, _mm256_and_si256(sGA, colourGA)), k255);
      }
      const __m256i o = _mm256_or_si256(oRB, _mm256_slli_epi32(oGA, 8));
      if (left < 8) _mm256_maskstore_epi32(reinterpret_cast<int*>(out), inside, o);
      else _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), o);
      U = _mm256_add_epi32(U, DU), V = _mm256_add_epi32(V, DV);
    }
  }

  // (a * (256 - w) + b * w + 128) >> 8, which is a + floor(((b - a) * w + 128) / 256): the
  // rounding multiply of b - a by w7 = w * 128 gives that floor in one step.
  [[gnu::target("avx512f,avx512bw,avx512vl")]] static __m512i lerp16(__m512i a, __m512i b, __m512i w7) {
    return _mm512_add_epi16(a, _mm512_mulhrs_epi16(_mm512_sub_epi16(b, a), w7));
  }
  [[gnu::target("avx512f,avx512bw,avx512vl")]] static __m512i mul16(__m512i a, __m512i b) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(a, b), _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
  }
  [[gnu::target("avx512f,avx512bw,avx512vl")]] static __m512i rb16(__m512i t) { return _mm512_and_si512(t, _mm512_set1_epi32(0x00FF00FF)); }
  [[gnu::target("avx512f,avx512bw,avx512vl")]] static __m512i ga16(__m512i t) { return rb16(_mm512_srli_epi32(t, 8)); }
  // The 64-bit elements of `r` (a row of texel pairs) at the texel offsets at[0] to at[7].
  [[gnu::target("avx512f,avx512bw,avx512vl")]] static __m512i pairs8(const uint8_t* r, const int32_t* at) {
    auto pair = [r, at](int j) {
      long long x;
      std::memcpy(&x, r + 4 * static_cast<ptrdiff_t>(at[j]), 8);
      return x;
    };
    return _mm512_setr_epi64(pair(0), pair(1), pair(2), pair(3), pair(4), pair(5), pair(6), pair(7));
  }
  // Sixteen pixels at a time, as avx2() does eight, with masks for the lanes off the picture or
  // left out.
  [[gnu::target("avx512f,avx512bw,avx512vl")]] void avx512(uint8_t* d, int count, int32_t u, int32_t v, int32_t du,
                                                            int32_t dv) const {
    const __m512i steps = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i U = _mm512_add_epi32(_mm512_set1_epi32(u), _mm512_mullo_epi32(steps, _mm512_set1_epi32(du)));
    __m512i V = _mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(steps, _mm512_set1_epi32(dv)));
    const __m512i DU = _mm512_set1_epi32(du * 16), DV = _mm512_set1_epi32(dv * 16);
    const __m512i LU = _mm512_set1_epi32(limitU), LV = _mm512_set1_epi32(limitV);
    const __m512i pitchPx = _mm512_set1_epi32(static_cast<int>(p.pitch() / 4));
    const __m512i k255 = _mm512_set1_epi16(255);
    // The byte patterns of avx2()'s spread1 and spread2 in every 128-bit lane.
    const __m512i spread1 = _mm512_set4_epi32(static_cast<int>(0xFF0DFF0Du), static_cast<int>(0xFF09FF09u),
                                              static_cast<int>(0xFF05FF05u), static_cast<int>(0xFF01FF01u));
    const __m512i spread2 = _mm512_set4_epi32(static_cast<int>(0xFF0EFF0Eu), static_cast<int>(0xFF0AFF0Au),
                                              static_cast<int>(0xFF06FF06u), static_cast<int>(0xFF02FF02u));
    const __m512i evens = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odds = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512i modRB = _mm512_set1_epi32(static_cast<int>(mr | mb << 16));
    const __m512i modGA = _mm512_set1_epi32(static_cast<int>(mg | ma << 16));
    const __m256i above = _mm256_set1_epi16(static_cast<short>(hiddenAbove));
    const uint8_t* up = p.row(0);
    const uint8_t* dn = p.row(1);
    for (int i = 0; i < count; i += 16) {
      const int left = count - i;
      const __mmask16 lanes = left < 16 ? static_cast<__mmask16>((1u << left) - 1) : static_cast<__mmask16>(0xFFFF);
      __mmask16 in = _mm512_mask_cmplt_epu32_mask(_mm512_cmplt_epu32_mask(U, LU), V, LV) & lanes;
      if (hiddenRow)
        in &= ~_mm256_cmpgt_epu16_mask(_mm256_maskz_loadu_epi16(lanes, hiddenRow + i), above);
      // Where the samples fall on clear texels alone they change nothing; where they fall on
      // opaque ones alone (at full opacity) they replace what is there.
      bool covers = false;
      if (in && counts) {
        const uint32_t texels = texelsOf(u, v, du, dv, i, std::min(left, 16));
        if (noneVisible(texels)) in = 0;
        covers = store == Store::Over && ma == 255 && allOpaque(texels);
      }
      covers = covers || store == Store::OverClear;
      if (in) {
        const __m512i at = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(V, 16), pitchPx), _mm512_srai_epi32(U, 16));
        const __mmask8 inLo = static_cast<__mmask8>(in), inHi = static_cast<__mmask8>(in >> 8);
        // Each pixel's two texels of a row as one 64-bit element, loaded one by one (as avx2()
        // does: faster than gathers here too); a sample off the picture reads the first texel and
        // is cleared.
        alignas(64) int32_t at16[16];
        _mm512_store_si512(at16, _mm512_maskz_mov_epi32(in, at));
        const __m512i up07 = _mm512_maskz_mov_epi64(inLo, pairs8(up, at16)), up8f = _mm512_maskz_mov_epi64(inHi, pairs8(up, at16 + 8));
        const __m512i dn07 = _mm512_maskz_mov_epi64(inLo, pairs8(dn, at16)), dn8f = _mm512_maskz_mov_epi64(inHi, pairs8(dn, at16 + 8));
        const __m512i upL = _mm512_permutex2var_epi32(up07, evens, up8f), upR = _mm512_permutex2var_epi32(up07, odds, up8f);
        const __m512i dnL = _mm512_permutex2var_epi32(dn07, evens, dn8f), dnR = _mm512_permutex2var_epi32(dn07, odds, dn8f);
        const __m512i wy = _mm512_slli_epi16(_mm512_shuffle_epi8(V, spread1), 7);
        const __m512i wx = _mm512_slli_epi16(_mm512_shuffle_epi8(U, spread1), 7);
        __m512i sRB = lerp16(lerp16(rb16(upL), rb16(dnL), wy), lerp16(rb16(upR), rb16(dnR), wy), wx);
        __m512i sGA = lerp16(lerp16(ga16(upL), ga16(dnL), wy), lerp16(ga16(upR), ga16(dnR), wy), wx);
        if (!plain) sRB = mul16(sRB, modRB), sGA = mul16(sGA, modGA);
        uint8_t* out = d + 4 * static_cast<size_t>(i);
        if (covers) {
          _mm512_mask_storeu_epi32(out, in, _mm512_or_si512(sRB, _mm512_slli_epi32(sGA, 8)));
          U = _mm512_add_epi32(U, DU), V = _mm512_add_epi32(V, DV);
          continue;
        }
        const __m512i dv = _mm512_maskz_loadu_epi32(in, out);
        const __m512i dRB = rb16(dv), dGA = ga16(dv);
        __m512i oRB, oGA;
        if (store == Store::Over) {
          const __m512i k = _mm512_sub_epi16(k255, _mm512_shuffle_epi8(sGA, spread2));
          oRB = _mm512_min_epu16(_mm512_add_epi16(sRB, mul16(dRB, k)), k255);
          oGA = _mm512_min_epu16(_mm512_add_epi16(sGA, mul16(dGA, k)), k255);
        } else {
          oRB = _mm512_min_epu16(_mm512_add_epi16(dRB, sRB), k255);
          oGA = _mm512_min_epu16(_mm512_add_epi16(dGA, _mm512_and_si512(sGA, _mm512_set1_epi32(0xFFFF))), k255);
        }
        _mm512_mask_storeu_epi32(out, in, _mm512_or_si512(oRB, _mm512_slli_epi32(oGA, 8)));
      }
      U = _mm512_add_epi32(U, DU), V = _mm512_add_epi32(V, DV);
    }
  }
#endif

  void run(uint8_t* d, int count, int32_t u, int32_t v, int32_t du, int32_t dv) const {
#if PELLOMAR_PIXELS_X86
    if (store == Store::Over || store == Store::Add || store == Store::OverClear) {
      if (kernel == TransformKernel::Avx512) {
        avx512(d, count, u, v, du, dv);
        return;
      }
      if (kernel == TransformKernel::Avx2) {
        avx2(d, count, u, v, du, dv);
        return;
      }
      if (kernel == TransformKernel::Sse2) {
        sse2(d, count, u, v, du, dv);
        return;
      }
    }
#endif
    scalar(d, count, u, v, du, dv);
  }
};

// Premultiplied pixels, each colour at most its opacity, to straight ones, as storeStraight()
// leaves them.
void straightenRow(uint8_t* d, int n) {
  for (int x = 0; x < n; ++x, d += 4) {
    uint32_t word;
    std::memcpy(&word, d, 4);
    const uint32_t a = word >> 24;
    if (a != 255)
      storeStraight(d, std::min<uint32_t>(d[0], a), std::min<uint32_t>(d[1], a), std::min<uint32_t>(d[2], a), a);
  }
}

TransformKernel chosen(TransformKernel k) {
  if (k == TransformKernel::Best)
    return transformKernelAvailable(TransformKernel::Avx512) ? TransformKernel::Avx512
           : transformKernelAvailable(TransformKernel::Avx2) ? TransformKernel::Avx2
           : transformKernelAvailable(TransformKernel::Sse2) ? TransformKernel::Sse2
                                                             : TransformKernel::Scalar;
  return transformKernelAvailable(k) ? k : TransformKernel::Scalar;
}

}  // namespace

bool transformKernelAvailable(TransformKernel kernel) {
  switch (kernel) {
    case TransformKernel::Best:
    case TransformKernel::Scalar: return true;
#if PELLOMAR_PIXELS_X86
    case TransformKernel::Sse2: return true;
    case TransformKernel::Avx2: return cpuHasAvx2();
    case TransformKernel::Avx512: return cpuHasAvx512();
#else
    default: return false;
#endif
  }
  return false;
}

void transformInto(const View& dst, const PaddedPremul& src, const PixelMap& toDst, const Rect& clip, Store store,
                   Modulate m, TransformKernel kernel, const Occlusion* hidden) {
  if (dst.empty() || src.empty() || !toDst.invertible()) return;
  const Rect box = mappedBounds(src.width(), src.height(), toDst).intersected(clip).intersected(dst.bounds());
  if (box.empty()) return;
  if (store == Store::Straight && chosen(kernel) == TransformKernel::Avx512) {
    // The widest kernel has no division: the box is cleared, the samples are written there
    // premultiplied and then made straight, which leaves what the scalar path writes.
    for (int y = box.y; y < box.y + box.h; ++y)
      std::memset(dst.row(y) + 4 * static_cast<size_t>(box.x), 0, 4 * static_cast<size_t>(box.w));
    transformInto(dst, src, toDst, box, Store::OverClear, m, kernel);
    for (int y = box.y; y < box.y + box.h; ++y) straightenRow(dst.row(y) + 4 * static_cast<size_t>(box.x), box.w);
    return;
  }
  const PixelMap inv = toDst.inverse();
  // A picture squeezed to a 4096th of its size or less shows nothing, and its steps would not
  // fit the fixed-point arithmetic.
  constexpr double kMaxStep = 4096;
  if (!(std::fabs(inv.a) < kMaxStep && std::fabs(inv.b) < kMaxStep && std::fabs(inv.c) < kMaxStep &&
        std::fabs(inv.d) < kMaxStep))
    return;
  // Padded texel-centre coordinates in 16.16 fixed point: a dst pixel centre maps to u + 0.5.
  constexpr double kOne = 65536.0;
  const double limitU = src.width() + 1.0, limitV = src.height() + 1.0;
  RowSampler rows{src.padded(), static_cast<int32_t>(limitU * kOne), static_cast<int32_t>(limitV * kOne), store,
                  m.identity(), mul255(m.r, m.a), mul255(m.g, m.a), mul255(m.b, m.a), m.a, chosen(kernel)};
  // Only the widest kernel writes such samples without reading dst; the others blend them over
  // the transparency there, which leaves the same.
  if (store == Store::OverClear && rows.kernel != TransformKernel::Avx512) rows.store = Store::Over;
  const bool wide = rows.kernel == TransformKernel::Avx2 || rows.kernel == TransformKernel::Avx512;
  if (hidden && hidden->depth && wide && store != Store::Straight) {
    rows.hiddenAbove = hidden->self;
  } else {
    hidden = nullptr;
  }
  // A large drawing of a figure with clear parts passes over the runs of samples that fall on
  // those parts alone (over or added, clear samples leave the pixels as they are).
  constexpr long kCountedArea = 64 * 64;
  if (wide && (store == Store::Over || store == Store::Add || store == Store::OverClear) &&
      static_cast<long>(box.w) * box.h >= kCountedArea) {
    rows.counts = src.blockCounts();
    rows.lastX = src.width() + 1;
    rows.lastY = src.height() + 1;
    rows.blocksPitch = static_cast<size_t>(src.blocksAcross()) + 1;
  }
  const int32_t du = fixed(inv.a * kOne), dv = fixed(inv.b * kOne);
  // The run of each row where a sample can fall on the picture lies between the lines that
  // bound the picture across and down; every pixel is still checked, so rounding here only
  // costs a few steps.
  struct Bound {
    double step, rcp;
    bool flat;
  };
  const Bound across{inv.a, std::fabs(inv.a) < 1e-12 ? 0 : 1 / inv.a, std::fabs(inv.a) < 1e-12};
  const Bound down{inv.b, std::fabs(inv.b) < 1e-12 ? 0 : 1 / inv.b, std::fabs(inv.b) < 1e-12};
  const double cx = box.x + 0.5;
  constexpr int kRowsAhead = 2;
  for (int y = box.y; y < box.y + box.h; ++y) {
    // Worked out for each row, not summed row after row: a drawing split into bands of rows
    // (drawn side by side) samples exactly where the whole drawing does.
    const double u0 = inv.a * cx + inv.c * (y + 0.5) + inv.tx + 0.5, v0 = inv.b * cx + inv.d * (y + 0.5) + inv.ty + 0.5;
    uint8_t* row = dst.row(y) + 4 * static_cast<size_t>(box.x);
    double lo = 0, hi = box.w;
    auto narrow = [&](double start, const Bound& b, double limit) {
      if (b.flat) {
        if (start < 0 || start >= limit) hi = lo - 1;
        return;
      }
      double t0 = -start * b.rcp, t1 = (limit - start) * b.rcp;
      if (t0 > t1) std::swap(t0, t1);
      lo = std::max(lo, t0 - 2);
      hi = std::min(hi, t1 + 2);
    };
    narrow(u0, across, limitU);
    narrow(v0, down, limitV);
    if (hi <= lo) {
      if (store == Store::Straight) std::memset(row, 0, 4 * static_cast<size_t>(box.w));
      continue;
    }
    const int xs = static_cast<int>(lo), xe = static_cast<int>(hi);
    if (store == Store::Straight) {
      std::memset(row, 0, 4 * static_cast<size_t>(xs));
      std::memset(row + 4 * static_cast<size_t>(xe), 0, 4 * static_cast<size_t>(box.w - xe));
    }
    if (hidden) rows.hiddenRow = hidden->depth + hidden->pitch * static_cast<size_t>(y) + box.x + xs;
    // A row of a large frame is seldom in the cache: the pixels (and depths) of a row a little
    // further down, about where this one's run lies, are asked for ahead.
    if (const int ahead = y + kRowsAhead; ahead < box.y + box.h) {
      const uint8_t* next = dst.row(ahead) + 4 * static_cast<size_t>(box.x);
      for (int x = xs; x < xe; x += 16) __builtin_prefetch(next + 4 * static_cast<size_t>(x), 1);
      if (hidden) {
        const uint16_t* depth = hidden->depth + hidden->pitch * static_cast<size_t>(ahead) + box.x;
        for (int x = xs; x < xe; x += 32) __builtin_prefetch(depth + x);
      }
    }
    rows.run(row + 4 * static_cast<size_t>(xs), xe - xs, fixed((u0 + xs * inv.a) * kOne), fixed((v0 + xs * inv.b) * kOne),
             du, dv);
  }
}

}  // namespace platform::pixels
