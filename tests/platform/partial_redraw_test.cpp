#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/display/image.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/render/renderer.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;
using testing_support::RunOptions;

namespace {

std::vector<PixelRect> changes(const Texture& t, std::uint64_t since, bool* known = nullptr) {
  std::vector<PixelRect> out;
  const bool k = t.changesSince(since, out);
  if (known) *known = k;
  return out;
}

bool sameRect(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

TEST(TextureHistory, NamesTheRectanglesChangedSinceAVersionAndOwnsUpWhenItCannot) {
  Texture t(100, 80);
  const std::uint64_t v0 = t.version;
  bool known = false;
  EXPECT_TRUE(changes(t, v0, &known).empty());
  EXPECT_TRUE(known);

  t.touch({-10, 70, 30, 30});  // clipped to the texture
  t.touch({200, 0, 5, 5});     // outside: no change at all
  t.touch({40, 10, 5, 6});
  auto c = changes(t, v0, &known);
  ASSERT_TRUE(known);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_TRUE(sameRect(c[0], {0, 70, 20, 10}));
  EXPECT_TRUE(sameRect(c[1], {40, 10, 5, 6}));
  ASSERT_EQ(changes(t, v0 + 1).size(), 1u);
  EXPECT_TRUE(sameRect(changes(t, v0 + 1)[0], {40, 10, 5, 6}));

  struct Case {
    const char* what;
    std::function<void(Texture&)> apply;
  };
  const Case unknown[] = {
      {"a change of all of it", [](Texture& x) { x.touchAll(); }},
      {"more changes than it keeps",
       [](Texture& x) {
         for (std::size_t i = 0; i <= Texture::kHistory; ++i) x.touch({1, 1, 2, 2});
       }},
      {"a version raised by hand", [](Texture& x) { ++x.version; }},
  };
  for (const Case& k : unknown) {
    Texture u(100, 80);
    const std::uint64_t since = u.version;
    k.apply(u);
    changes(u, since, &known);
    EXPECT_FALSE(known) << k.what;
    // From the version it has now on, the history counts again.
    const std::uint64_t now = u.version;
    u.touch({3, 4, 5, 6});
    auto after = changes(u, now, &known);
    EXPECT_TRUE(known && after.size() == 1 && sameRect(after[0], {3, 4, 5, 6})) << k.what;
  }
  changes(t, t.version + 1, &known);
  EXPECT_FALSE(known) << "a version it never had";
}

namespace {

// A covered canvas like the scratch game's over a picture, rubbed by an erasing brush.
struct StampedCanvas : ::testing::Test {
  RunFixture f{RunOptions{.device = "phone"}};
  Display& d() { return f.rt().display(); }
  std::shared_ptr<Snapshot> cover;
  TexturePtr brush;

  void SetUp() override {
    d().configure(360, 480);
    // Drawn at its own size (500 x 625 pixels), so that only the cover's drawing can differ.
    auto floor = std::make_shared<Texture>(500, 625);
    for (int y = 0; y < 625; ++y)
      for (int x = 0; x < 500; ++x) {
        auto* p = floor->pixel(x, y);
        p[0] = static_cast<std::uint8_t>(x / 2), p[1] = static_cast<std::uint8_t>(y / 3), p[2] = 90, p[3] = 255;
      }
    auto picture = std::make_shared<Image>(floor, 240, 300);
    picture->x = 180, picture->y = 240;
    d().stage().insert(picture);
    cover = std::make_shared<Snapshot>(f.rt().files(), 240, 320, d().scale());
    cover->clearCanvas({0.3f, 0.5f, 0.8f, 1});
    cover->x = 180, cover->y = 240;
    d().stage().insert(cover);
    // A soft round brush.
    brush = std::make_shared<Texture>(48, 48);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        const double r = std::hypot(x + 0.5 - 24, y + 0.5 - 24) / 24;
        brush->pixel(x, y)[3] = static_cast<std::uint8_t>(std::clamp(1.0 - r, 0.0, 1.0) * 255);
      }
  }
};

long area(const std::vector<pixels::Rect>& rects) {
  long n = 0;
  for (const auto& r : rects) n += static_cast<long>(r.w) * r.h;
  return n;
}

}  // namespace

TEST_F(StampedCanvas, EachStampRedrawsOnlyWhereItLandsAndTheFrameEqualsOneDrawnWhole) {
  struct Placement {
    const char* what;
    float scale, rotation;
    int tolerance;  // a resampled picture drawn in parts rounds a level apart from one drawn whole
  };
  const Placement placements[] = {{"at its own size", 1, 0, 0}, {"scaled", 1.5f, 0, 1}, {"turned", 1, 7, 1}};
  auto& r = f.rt().renderer();
  for (const Placement& p : placements) {
    cover->xScale = cover->yScale = p.scale;
    cover->rotation = p.rotation;
    cover->clearCanvas({0.3f, 0.5f, 0.8f, 1});
    r.renderFrame();
    r.renderFrame();
    for (int i = 0; i < 5; ++i) {
      // Two stamps a frame, far apart, as two fingers rub.
      const pixels::Rect a = cover->stamp(*brush, 24, 24, -80.0f + 9 * i, -60, pixels::BlendFactors::erase());
      const pixels::Rect b = cover->stamp(*brush, 24, 24, 50, 90.0f - 11 * i, pixels::BlendFactors::erase());
      ASSERT_FALSE(a.empty() || b.empty());
      r.renderFrame();
      auto got = r.readPixels();
      Renderer fresh(d());
      fresh.renderFrame();
      auto want = fresh.readPixels();
      ASSERT_TRUE(got && want);
      ASSERT_EQ(got->rgba.size(), want->rgba.size());
      int worst = 0;
      for (size_t k = 0; k < got->rgba.size(); ++k) worst = std::max(worst, std::abs(got->rgba[k] - want->rgba[k]));
      EXPECT_LE(worst, p.tolerance) << p.what << ", stamp " << i;
      if (i == 0) continue;  // the first stamp after a still frame leaves the cached picture
      // The stamps' pixels as drawn: scaled, or the box around them turned, and the pixel
      // round them that samples reach.
      const double rad = p.rotation * std::numbers::pi / 180, cs = std::cos(rad), sn = std::sin(rad);
      auto drawn = [&](const pixels::Rect& s) {
        const double w = s.w * p.scale, h = s.h * p.scale;
        return static_cast<long>((w * cs + h * sn + 5) * (w * sn + h * cs + 5));
      };
      EXPECT_LE(area(r.redrawnArea()), drawn(a) + drawn(b)) << p.what << ", stamp " << i;
      EXPECT_GE(area(r.redrawnArea()), static_cast<long>(a.w * a.h + b.w * b.h)) << p.what << ", stamp " << i;
    }
  }
}
