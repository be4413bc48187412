#include "platform/pixels/mask.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/pixels/blend.hpp"
#include "platform/pixels/cpu.hpp"

namespace platform::pixels {

namespace {

// For one axis of the target: the two mask texels each target pixel reads and the weight
// (0 to 256) of the second. Indices may lie outside the mask, where its level is 0.
struct Tap {
  int first;
  uint32_t weight;
};

std::vector<Tap> taps(int pixels, float objectSize, float offset, float scale, int maskSize) {
  std::vector<Tap> out(static_cast<size_t>(pixels));
  const double unitsPerPixel = objectSize / pixels;
  for (int i = 0; i < pixels; ++i) {
    const double local = (i + 0.5) * unitsPerPixel - objectSize / 2.0;
    // Mask coordinate in texel-centre space, kept well inside int's range.
    const double m = std::clamp((local - offset) / scale + maskSize / 2.0 - 0.5, -1.0e6, 1.0e6);
    const double first = std::floor(m);
    out[static_cast<size_t>(i)] = {static_cast<int>(first), static_cast<uint32_t>(std::lround((m - first) * 256.0))};
    if (out[static_cast<size_t>(i)].weight == 256) out[static_cast<size_t>(i)] = {static_cast<int>(first) + 1, 0};
  }
  return out;
}

// Whether every pixel reads exactly one texel, the next pixel the next texel: a mask laid over
// the picture texel for pixel, as a sheet's piece and its own mask are.
bool oneToOne(const std::vector<Tap>& t) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].weight != 0 || t[i].first != t[0].first + static_cast<int>(i)) return false;
  return true;
}

bool usable(float v) { return std::isfinite(v); }

// dst = src with each pixel's opacity multiplied by its level (0 to 255).
void multiplyRow(const uint8_t* src, const uint8_t* levels, uint8_t* dst, int n) {
  int i = 0;
#if PELLOMAR_PIXELS_X86
  // Four pixels at a time, each in a 32-bit lane: the product of opacity and level fits the
  // lane's low 16 bits, and (t * 257) >> 16 is mul255's rounding.
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(128), m257 = _mm_set1_epi32(257);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * static_cast<size_t>(i)));
    int32_t four;
    std::memcpy(&four, levels + i, 4);
    const __m128i l = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi32(p, 24), l), half);
    const __m128i a = _mm_slli_epi32(_mm_mulhi_epu16(t, m257), 24);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * static_cast<size_t>(i)),
                     _mm_or_si128(_mm_and_si128(p, colour), a));
  }
#endif
  for (; i < n; ++i) {
    const uint8_t* s = src + 4 * static_cast<size_t>(i);
    uint8_t* d = dst + 4 * static_cast<size_t>(i);
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = static_cast<uint8_t>(mul255(s[3], levels[i]));
  }
}

}  // namespace

Mask Mask::fromBitmap(const Bitmap& image) { return fromView(viewOf(image)); }

Mask Mask::fromView(const ConstView& image) {
  Mask m;
  if (image.empty()) return m;
  m.width_ = image.width;
  m.height_ = image.height;
  m.levels_.resize(static_cast<size_t>(m.width_) * m.height_);
  for (int y = 0; y < m.height_; ++y) {
    const uint8_t* p = image.row(y);
    uint8_t* out = &m.levels_[static_cast<size_t>(y) * m.width_];
    int x = 0;
#if PELLOMAR_PIXELS_X86
    // Four pixels at a time in 32-bit lanes, rounded as below.
    const __m128i byte = _mm_set1_epi32(0xFF), half = _mm_set1_epi32(128), m257 = _mm_set1_epi32(257);
    const __m128i kr = _mm_set1_epi32(77), kg = _mm_set1_epi32(150), kb = _mm_set1_epi32(29);
    for (; x + 4 <= m.width_; x += 4, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i r = _mm_and_si128(v, byte), g = _mm_and_si128(_mm_srli_epi32(v, 8), byte);
      const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 16), byte), a = _mm_srli_epi32(v, 24);
      __m128i lum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(r, kr), _mm_mullo_epi16(g, kg)),
                                  _mm_add_epi16(_mm_mullo_epi16(b, kb), half));
      lum = _mm_srli_epi32(lum, 8);
      const __m128i level = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(lum, a), half), m257);
      const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(level, level), level);
      const int32_t four = _mm_cvtsi128_si32(packed);
      std::memcpy(out + x, &four, 4);
    }
#endif
    for (; x < m.width_; ++x, p += 4) {
      const uint32_t luminance = (77u * p[0] + 150u * p[1] + 29u * p[2] + 128u) >> 8;
      const uint32_t t = luminance * p[3] + 128;
      out[x] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
    }
  }
  return m;
}

std::optional<Mask> Mask::load(const std::string& path, std::string* reason) {
  std::optional<Bitmap> image = loadBitmap(path, reason);
  if (!image) return std::nullopt;
  return fromBitmap(*image);
}

const uint8_t* Mask::row(int y) const {
  return y < 0 || y >= height_ ? nullptr : &levels_[static_cast<size_t>(y) * width_];
}

uint8_t Mask::level(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return levels_[static_cast<size_t>(y) * width_ + x];
}

void applyMaskInto(const ConstView& target, const Mask& mask, const MaskPlacement& placement, float objectWidth,
                   float objectHeight, const View& out) {
  if (target.empty() || out.width != target.width || out.height != target.height) return;
  const int w = target.width, h = target.height;
  std::vector<uint8_t> levels(static_cast<size_t>(w), 0);
  const float objW = objectWidth > 0.0f && usable(objectWidth) ? objectWidth : static_cast<float>(w);
  const float objH = objectHeight > 0.0f && usable(objectHeight) ? objectHeight : static_cast<float>(h);
  const bool placeable = usable(placement.x) && usable(placement.y) && usable(placement.scaleX) &&
                         usable(placement.scaleY) && placement.scaleX != 0.0f && placement.scaleY != 0.0f;
  if (!placeable || mask.width() == 0 || mask.height() == 0) {
    for (int y = 0; y < h; ++y) multiplyRow(target.row(y), levels.data(), out.row(y), w);
    return;
  }
  const std::vector<Tap> cols = taps(w, objW, placement.x, placement.scaleX, mask.width());
  const std::vector<Tap> rows = taps(h, objH, placement.y, placement.scaleY, mask.height());
  const bool straight = oneToOne(cols);
  // Straight columns: the pixels [x0, x1) read texels [x0 + first, x1 + first) of the mask.
  const int first = cols.empty() ? 0 : cols[0].first;
  const int x0 = std::clamp(-first, 0, w), x1 = std::clamp(mask.width() - first, x0, w);
  for (int y = 0; y < h; ++y) {
    const Tap& ry = rows[static_cast<size_t>(y)];
    if (straight) {
      // Within a column the bilinear weights reduce to the two rows' blend, rounded alike.
      const uint32_t wy = ry.weight;
      const uint8_t* top = mask.row(ry.first);
      const uint8_t* bottom = wy ? mask.row(ry.first + 1) : nullptr;
      uint8_t* l = levels.data();
      if (!bottom) {
        if (top) std::memcpy(l + x0, top + x0 + first, static_cast<size_t>(x1 - x0));
        else std::memset(l + x0, 0, static_cast<size_t>(x1 - x0));
      } else {
        for (int x = x0; x < x1; ++x) {
          const uint32_t t = top ? top[x + first] : 0;
          l[x] = static_cast<uint8_t>((t * (256 - wy) + bottom[x + first] * wy + 128) >> 8);
        }
      }
    } else {
      for (int x = 0; x < w; ++x) {
        const Tap& cx = cols[static_cast<size_t>(x)];
        const uint32_t top = mask.level(cx.first, ry.first) * (256 - cx.weight) +
                             mask.level(cx.first + 1, ry.first) * cx.weight;
        const uint32_t bottom = mask.level(cx.first, ry.first + 1) * (256 - cx.weight) +
                                mask.level(cx.first + 1, ry.first + 1) * cx.weight;
        levels[static_cast<size_t>(x)] = static_cast<uint8_t>((top * (256 - ry.weight) + bottom * ry.weight + 32768) >> 16);
      }
    }
    multiplyRow(target.row(y), levels.data(), out.row(y), w);
  }
}

Bitmap applyMask(const Bitmap& target, const Mask& mask, const MaskPlacement& placement, float objectWidth,
                 float objectHeight) {
  Bitmap out(target.width(), target.height());
  applyMaskInto(viewOf(target), mask, placement, objectWidth, objectHeight, viewOf(out));
  return out;
}

}  // namespace platform::pixels
