/*
 * Checks that disjointUnion turns a list of overlapping rectangles into a limited number of
 * separate ones that still cover every input pixel inside the bounds. It does so by brute force:
 * input and output are painted into per-pixel arrays, which are then compared pixel by pixel. Each
 * case states whether the cover must be exact or may be rounded out to stay within its limit.
 */
#include "platform/render/damage.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using platform::disjointUnion;
using platform::pixels::Rect;

namespace {

// How many of the output rectangles cover each pixel of `bounds`, and whether an input does.
struct Cover {
  std::vector<int> out;
  std::vector<bool> in;
};

Cover coverOf(const std::vector<Rect>& in, const std::vector<Rect>& out, const Rect& bounds) {
  // Members are initialised in the order declared, so out already has its size when in is built
  // from it. Swapping the two fields would break this.
  Cover c{std::vector<int>(static_cast<size_t>(bounds.w) * bounds.h), std::vector<bool>(c.out.size())};
  // Rectangles are clipped to the bounds, and pixels are numbered row by row from the bounds'
  // corner: with bounds {3, 5, 300, 200}, pixel (3, 6) has index 300.
  auto mark = [&](const Rect& r, auto&& f) {
    const Rect k = r.intersected(bounds);
    for (int y = k.y; y < k.y + k.h; ++y)
      for (int x = k.x; x < k.x + k.w; ++x) f(static_cast<size_t>(y - bounds.y) * bounds.w + (x - bounds.x));
  };
  for (const Rect& r : in) mark(r, [&](size_t i) { c.in[i] = true; });
  for (const Rect& r : out) mark(r, [&](size_t i) { ++c.out[i]; });
  return c;
}

// A fixed seed yields the same rectangles on each run. Sides are 1 to size long, and corners start
// up to half a size before the area, so some rectangles stick out of it.
std::vector<Rect> scattered(unsigned seed, int n, const Rect& area, int size) {
  std::mt19937 rng(seed);
  std::vector<Rect> v;
  for (int i = 0; i < n; ++i) {
    const int w = 1 + static_cast<int>(rng() % size), h = 1 + static_cast<int>(rng() % size);
    v.push_back({area.x - size / 2 + static_cast<int>(rng() % (area.w + size)),
                 area.y - size / 2 + static_cast<int>(rng() % (area.h + size)), w, h});
  }
  return v;
}

// Sparks round six places far apart, as the bursts of a show are.
std::vector<Rect> bursts() {
  std::vector<Rect> v;
  for (int k = 0; k < 6; ++k) {
    // Six areas of 40 by 40, three across and two down, get 40 sparks each, 240 in all.
    const std::vector<Rect> burst = scattered(20 + k, 40, {20 + (k % 3) * 100, 30 + (k / 3) * 110, 40, 40}, 10);
    v.insert(v.end(), burst.begin(), burst.end());
  }
  return v;
}

}  // namespace

TEST(DamageUnion, CoversTheUnionOnceInsideTheBoundsAndExactlyWhileItMay) {
  // The corner is away from zero so that mixing up positions with offsets into the bounds would
  // show.
  const Rect bounds{3, 5, 300, 200};
  struct Case {
    const char* what;
    std::vector<Rect> rects;
    size_t maxRects;
    bool exact;
    bool tight = true;  // rounded out, it still stays well short of all of the bounds
  };
  // Inputs may reach outside: {-20, 0, 60, 40} counts only from x 3 to 39 and y 5 to 39, which is
  // 37 * 35 = 1295 pixels.
  const std::vector<Case> cases = {
      {"nothing", {}, 8, true},
      {"one, reaching out of the bounds", {{-20, 0, 60, 40}}, 8, true},
      {"overlapping, nested and repeated",
       {{10, 10, 50, 50}, {30, 30, 50, 50}, {35, 35, 5, 5}, {10, 10, 50, 50}, {200, 100, 1, 1}},
       64,
       true},
      {"forty figures flying apart", scattered(3, 40, bounds, 40), 96, true},
      {"three hundred sparks", scattered(7, 300, bounds, 10), 96, false, false},
      {"bursts of sparks in a few places", bursts(), 96, false},
      {"few rectangles allowed", scattered(11, 30, bounds, 30), 5, false, false},
  };
  for (const Case& c : cases) {
    std::vector<Rect> out{{1, 2, 3, 4}};  // whatever was there before goes
    disjointUnion(c.rects, bounds, c.maxRects, out);
    EXPECT_LE(out.size(), c.maxRects) << c.what;
    for (const Rect& r : out) {
      EXPECT_FALSE(r.empty()) << c.what;
      // A rectangle unchanged by clipping lies wholly inside the bounds.
      EXPECT_EQ(r.intersected(bounds), r) << c.what;
    }
    const Cover cover = coverOf(c.rects, out, bounds);
    long inside = 0, drawn = 0;
    for (size_t i = 0; i < cover.out.size(); ++i) {
      ASSERT_LE(cover.out[i], 1) << c.what << ": rectangles overlap at pixel " << i;
      if (cover.in[i]) {
        ASSERT_EQ(cover.out[i], 1) << c.what << ": pixel " << i << " left out";
      }
      if (c.exact) {
        ASSERT_EQ(cover.out[i] == 1, cover.in[i]) << c.what << ": pixel " << i;
      }
      inside += cover.in[i];
      drawn += cover.out[i];
    }
    if (c.tight) {
      // Three quarters of 300 * 200 is 45000 pixels; one rectangle over all of the bounds would
      // cover every input and still fail here.
      EXPECT_LT(drawn, static_cast<long>(bounds.w) * bounds.h * 3 / 4) << c.what;
    }
    EXPECT_GE(drawn, inside) << c.what;
  }
}
