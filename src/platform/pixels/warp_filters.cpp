/*
 * Distorts a picture by working out, for each output pixel, where in the input its colour comes
 * from, so the result has no holes. Swirl and bulge hand a position formula to a shared loop that
 * samples bilinearly and leaves pixels outside a centred circle as they were. The other filters
 * copy whole input pixels, chosen by a turned grid, by the nearest of a set of jittered seeds, or
 * by a hashed offset. The result has the input's size, and the input itself is never written.
 */
#include "platform/pixels/warp_filters.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/pixels/sampling.hpp"

namespace platform::pixels {

namespace {

// NaN passes straight through std::clamp, since every comparison with it is false, so parameters
// go through here before they are clamped or turned into integers.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A well-mixed 32-bit hash, so that seeds and jitter are the same on every run.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// The row is hashed before the column is mixed in, so (i, j) and (j, i) do not collide by
// symmetry. The salt gives each filter its own pattern and keeps cell (0, 0) from hashing to 0,
// which `hash` maps to itself.
uint32_t hash2(int i, int j, uint32_t salt) {
  return hash(static_cast<uint32_t>(i) * 0x9E3779B1u ^ hash(static_cast<uint32_t>(j) + salt));
}

// Maps every pixel centre through `source` (output position relative to the centre -> input
// position relative to the centre, or false to keep the pixel) and samples bilinearly there.
template <class F>
Bitmap radialWarp(const Bitmap& in, F source) {
  const int w = in.width(), h = in.height();
  Bitmap out(w, h);
  if (in.empty()) return out;
  const float cx = w / 2.0f, cy = h / 2.0f;
  for (int y = 0; y < h; ++y) {
    const float dy = y + 0.5f - cy;
    const uint8_t* src = in.row(y);
    uint8_t* dst = out.row(y);
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - cx;
      float sx, sy;
      if (!source(dx, dy, sx, sy)) {
        detail::copyPixel(dst + 4 * x, src + 4 * x);
        continue;
      }
      // The half pixel turns a position measured to pixel centres back into a pixel index. With w
      // = 4 and x = 0, dx is -1.5, and an unmoved source gives -1.5 + 2 - 0.5 = 0.
      detail::sampleStraight(in, detail::toFixed(sx + cx - 0.5f), detail::toFixed(sy + cy - 0.5f),
                             dst + 4 * x);
    }
  }
  return out;
}

}  // namespace

// An intensity of 1 turns the centre by a full circle, and the turn falls with the square of the
// distance to none at the rim. With radius 100 and intensity 0.5, a pixel 50 away uses entry 512:
// fall is 0.5 and the angle an eighth of a turn. Zero, non-finite intensity or an empty picture
// returns a plain copy, which also keeps the division by radius below valid.
Bitmap swirl(const Bitmap& in, float intensity) {
  const float radius = std::min(in.width(), in.height()) / 2.0f;
  const float strength = finiteOr(intensity, 0.0f);
  if (strength == 0.0f || radius <= 0.0f) return in;
  // Turn angle by distance, as cosine and sine, in steps of radius / kSteps.
  constexpr int kSteps = 1024;
  // One entry more than kSteps, because a distance just short of the radius can round up to index
  // kSteps.
  std::vector<std::array<float, 2>> turn(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) {
    const float fall = 1.0f - static_cast<float>(i) / kSteps;
    const float angle = strength * 2.0f * std::numbers::pi_v<float> * fall * fall;
    turn[static_cast<size_t>(i)] = {std::cos(angle), std::sin(angle)};
  }
  const float radius2 = radius * radius, stepsPerUnit = kSteps / radius;
  return radialWarp(in, [&](float dx, float dy, float& sx, float& sy) {
    const float r2 = dx * dx + dy * dy;
    if (r2 >= radius2) return false;
    const auto& [c, s] = turn[static_cast<size_t>(std::sqrt(r2) * stepsPerUnit)];
    sx = dx * c - dy * s;
    sy = dx * s + dy * c;
    return true;
  });
}

Bitmap bulge(const Bitmap& in, float intensity) {
  const float radius = std::min(in.width(), in.height()) / 2.0f;
  const float strength = std::clamp(finiteOr(intensity, 1.0f), 0.7f, 10.0f);
  if (strength == 1.0f || radius <= 0.0f) return in;
  // Reading at distance r * (1/I + rho^2 (1 - 1/I)) enlarges the centre I times and meets the
  // untouched picture at the circle (rho = 1) without a seam.
  const float centre = 1.0f / strength, rise = 1.0f - centre;
  const float invRadius2 = 1.0f / (radius * radius);
  return radialWarp(in, [&](float dx, float dy, float& sx, float& sy) {
    const float rho2 = (dx * dx + dy * dy) * invRadius2;
    if (rho2 >= 1.0f) return false;
    // For intensity 2, centre and rise are both 0.5, so halfway to the rim (rho2 = 0.25) the
    // factor is 0.625.
    const float f = centre + rho2 * rise;
    sx = dx * f;
    sy = dy * f;
    return true;
  });
}

// Splits the picture into square tiles on a grid turned by `angle` degrees about the centre, and
// scales what each tile reads about that tile's middle. Scale 0 gives every tile one colour, 1
// leaves the picture nearly as it was, and larger values squeeze a wider area into each tile.
Bitmap opTile(const Bitmap& in, float tileSize, float angle, float scale) {
  const int w = in.width(), h = in.height();
  Bitmap out(w, h);
  if (in.empty()) return out;
  const float tile = std::clamp(finiteOr(tileSize, 1.0f), 1.0f, 4096.0f);
  const float shrink = std::clamp(finiteOr(scale, 1.0f), 0.0f, 100.0f);
  const double radians = finiteOr(angle, 0.0f) * std::numbers::pi / 180.0;
  const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  const float cx = w / 2.0f, cy = h / 2.0f, invTile = 1.0f / tile;
  for (int y = 0; y < h; ++y) {
    const float dy = y + 0.5f - cy;
    uint8_t* dst = out.row(y);
    for (int x = 0; x < w; ++x) {
      const float dx = x + 0.5f - cx;
      // Into the tile grid's frame, to the tile's centre, out again.
      const float qx = dx * c + dy * s, qy = -dx * s + dy * c;
      // With tile 10 and scale 0.5, qx = 12 falls in the tile centred on 15 and reads from 13.5.
      // Using floor rather than a cast keeps the tiles left of and above the centre the same size
      // as the rest.
      const float tx = (std::floor(qx * invTile) + 0.5f) * tile;
      const float ty = (std::floor(qy * invTile) + 0.5f) * tile;
      const float rx = tx + (qx - tx) * shrink, ry = ty + (qy - ty) * shrink;
      // Positions turned back outside the picture take the nearest edge pixel.
      const int sx = std::clamp(static_cast<int>(std::floor(cx + rx * c - ry * s)), 0, w - 1);
      const int sy = std::clamp(static_cast<int>(std::floor(cy + rx * s + ry * c)), 0, h - 1);
      detail::copyPixel(dst + 4 * x, in.row(sy) + 4 * sx);
    }
  }
  return out;
}

// Draws a mosaic of irregular cells: one jittered seed per grid square takes the colour beneath
// it, and each pixel takes the colour of the closest seed found nearby.
Bitmap crystallize(const Bitmap& in, int tiles) {
  const int w = in.width(), h = in.height();
  Bitmap out(w, h);
  if (in.empty()) return out;
  const int shorter = std::min(w, h);
  // `tiles` counts cells along the shorter side, and the clamp keeps a cell at least one pixel
  // wide. A 100 x 60 picture with 6 tiles gets cells of 10, so 10 columns and 6 rows.
  const float cell = static_cast<float>(shorter) / std::clamp(tiles, 1, shorter);
  const int cols = static_cast<int>(std::ceil(w / cell)), rows = static_cast<int>(std::ceil(h / cell));
  struct Seed {
    float x, y;
    std::array<uint8_t, 4> colour;
  };
  std::vector<Seed> seeds(static_cast<size_t>(cols) * rows);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      const uint32_t k = hash2(i, j, 0x5eed);
      // The jitter stays between 0.15 and 0.85 of a cell, so seeds of neighbouring cells are at
      // least 0.3 of a cell apart.
      const float jx = 0.15f + 0.7f * static_cast<float>(k & 0xFFFF) / 65535.0f;
      const float jy = 0.15f + 0.7f * static_cast<float>(k >> 16) / 65535.0f;
      Seed& seed = seeds[static_cast<size_t>(j) * cols + i];
      seed.x = (i + jx) * cell;
      seed.y = (j + jy) * cell;
      // A partly filled last column or row can put its seed beyond the picture. Only the colour
      // lookup is clamped; the seed keeps its true position for the distance test.
      const int px = std::clamp(static_cast<int>(seed.x), 0, w - 1);
      const int py = std::clamp(static_cast<int>(seed.y), 0, h - 1);
      const uint8_t* p = in.row(py) + 4 * px;
      seed.colour = {p[0], p[1], p[2], p[3]};
    }
  }
  const float invCell = 1.0f / cell;
  for (int y = 0; y < h; ++y) {
    const float py = y + 0.5f;
    // The limit guards against rounding past the last row of cells. Searching only this cell and
    // its neighbours keeps the cost per pixel at nine seeds or fewer, and since the pixel's own
    // cell is always included, `best` is never null.
    const int cj = std::min(static_cast<int>(py * invCell), rows - 1);
    const int j0 = std::max(cj - 1, 0), j1 = std::min(cj + 1, rows - 1);
    uint8_t* dst = out.row(y);
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f;
      const int ci = std::min(static_cast<int>(px * invCell), cols - 1);
      const int i0 = std::max(ci - 1, 0), i1 = std::min(ci + 1, cols - 1);
      const Seed* best = nullptr;
      float bestDistance = 0.0f;
      for (int j = j0; j <= j1; ++j) {
        const Seed* rowSeeds = &seeds[static_cast<size_t>(j) * cols];
        for (int i = i0; i <= i1; ++i) {
          const float ex = rowSeeds[i].x - px, ey = rowSeeds[i].y - py;
          const float d = ex * ex + ey * ey;
          if (!best || d < bestDistance) {
            best = &rowSeeds[i];
            bestDistance = d;
          }
        }
      }
      detail::copyPixel(dst + 4 * x, best->colour.data());
    }
  }
  return out;
}

// Scatters pixels by copying each from a hashed offset of up to `scale` pixels along each axis.
// The offset depends on position alone, so the grain is the same for every picture and run.
Bitmap frostedGlass(const Bitmap& in, float scale) {
  const int w = in.width(), h = in.height();
  Bitmap out(w, h);
  if (in.empty()) return out;
  const int reach = static_cast<int>(std::lround(std::clamp(finiteOr(scale, 0.0f), 0.0f, 64.0f)));
  // A scale of 3 gives span 7 and offsets from -3 to 3; a scale of 0 gives span 1, whose only
  // remainder is 0, so the picture comes out unchanged.
  const uint32_t span = 2u * static_cast<uint32_t>(reach) + 1u;
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = out.row(y);
    for (int x = 0; x < w; ++x) {
      const uint32_t k = hash2(x, y, 0xf057);
      const int sx = std::clamp(x + static_cast<int>((k & 0xFFFF) % span) - reach, 0, w - 1);
      const int sy = std::clamp(y + static_cast<int>((k >> 16) % span) - reach, 0, h - 1);
      detail::copyPixel(dst + 4 * x, in.row(sy) + 4 * sx);
    }
  }
  return out;
}

}  // namespace platform::pixels
