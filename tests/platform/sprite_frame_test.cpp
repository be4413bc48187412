#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <set>

#include "platform/pixels/sprite.hpp"
#include "platform/display/image.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sprite_cache.hpp"
#include "support/redraws.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::freshFrame;
using testing_support::redrawnPixels;
using testing_support::RunFixture;

namespace {

// A spark as the game's: a disc with an opaque core and a soft halo; `notched` cuts a notch
// into its right and colours it unevenly, so that no turn of it but a whole one looks alike.
TexturePtr spark(int n, bool notched) {
  auto t = std::make_shared<Texture>(n, n);
  const double c = n / 2.0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double r = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
      double a = r < 0.45 ? 1.0 : r < 1.0 ? (1.0 - r) / 0.55 : 0.0;
      std::uint8_t* p = t->pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      if (notched) {
        if (x > n * 3 / 4 && std::abs(y - n / 2) < n / 8) a = 0;
        p[0] = static_cast<std::uint8_t>(255 * x / n);
        p[2] = static_cast<std::uint8_t>(255 * y / n);
      }
      p[3] = static_cast<std::uint8_t>(std::lround(255 * a));
    }
  return t;
}

// A square with soft edges: it equals its quarter turn and its mirror image, but not its turn
// by an eighth.
TexturePtr softSquare(int n) {
  auto t = std::make_shared<Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int edge = std::min({x, y, n - 1 - x, n - 1 - y});
      std::uint8_t* p = t->pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::min(255, 40 * edge));
    }
  return t;
}

// Quads of one texture drawn as one batch, as the particle layer draws them.
struct QuadBatch : DisplayObject {
  TexturePtr tex;
  std::vector<TextureQuad> quads;
  BlendMode mode = BlendMode::Normal;
  QuadQuality quality = QuadQuality::Sprite;
  QuadBatch() : DisplayObject("batch") {}
  void draw(DrawContext& dc, const Affine& t, float) override {
    std::vector<TextureQuad> placed = quads;
    for (auto& q : placed)
      for (auto& c : q.corners) c = t.apply(c.x, c.y);
    dc.drawTextureQuads(tex, {0, 0, tex->width, tex->height}, placed, mode, quality);
  }
};

// Sparks of many sizes and angles, overlapping, some tinted, some half transparent.
std::vector<TextureQuad> sparks(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> size(6, 120), angle(0, 360), x(100, 600), y(200, 700), unit(0, 1);
  std::vector<TextureQuad> out;
  for (int i = 0; i < n; ++i) {
    const float s = size(rng), h = i % 4 ? s : s * 0.7f;
    const Affine m = Affine::translate(x(rng), y(rng)) * Affine::rotateDegrees(angle(rng));
    out.push_back({{m.apply(-s / 2, -h / 2), m.apply(s / 2, -h / 2), m.apply(s / 2, h / 2), m.apply(-s / 2, h / 2)},
                   {1, i % 3 ? 1.0f : 0.6f, i % 2 ? 1.0f : 0.3f, i % 5 ? 1.0f : 0.5f}});
  }
  return out;
}

// An opaque floor of gently changing colour.
TexturePtr opaqueFloor() {
  auto t = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      std::uint8_t* p = t->pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 4), p[1] = static_cast<std::uint8_t>(y * 4), p[2] = 90, p[3] = 255;
    }
  return t;
}

// One unturned picture drawn exactly at (x, y), w x h.
std::shared_ptr<QuadBatch> upright(TexturePtr tex, float x, float y, float w, float h) {
  auto b = std::make_shared<QuadBatch>();
  b->tex = std::move(tex);
  b->quality = QuadQuality::Exact;
  b->quads = {{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, {1, 1, 1, 1}}};
  return b;
}

// A frame from a renderer of its own, drawn twice: a large placement becomes a sprite when it is
// drawn again.
TexturePtr secondFrame(Display& d) {
  Renderer r(d);
  r.renderFrame();
  r.renderFrame();
  return r.readPixels();
}

struct SpriteFrames : ::testing::Test {
  RunFixture f;
  Display& d() { return f.rt().display(); }
  void SetUp() override {
    d().configure(750, 1334);  // one unit a pixel
    ASSERT_EQ(d().pixelWidth(), 750);
    ASSERT_FLOAT_EQ(d().scale(), 1);
  }
};

}  // namespace

TEST_F(SpriteFrames, ABatchOfSpritesMatchesTheExactPathAtTheirPlacement) {
  for (BlendMode mode : {BlendMode::Normal, BlendMode::Add}) {
    auto batch = std::make_shared<QuadBatch>();
    batch->tex = spark(64, true);
    batch->mode = mode;
    // Each quad and the quad it is placed at.
    std::vector<TextureQuad> placed;
    for (const TextureQuad& q : sparks(150, mode == BlendMode::Add ? 2 : 1)) {
      const double xs[4] = {q.corners[0].x, q.corners[1].x, q.corners[2].x, q.corners[3].x};
      const double ys[4] = {q.corners[0].y, q.corners[1].y, q.corners[2].y, q.corners[3].y};
      pixels::SpritePlacement p;
      ASSERT_TRUE(pixels::placeSprite(xs, ys, p));
      // Placed upright, the exact path would copy it onto whole pixels instead.
      if (p.step == 0) continue;
      double px[4], py[4];
      p.corners(px, py);
      TextureQuad at = q;
      for (int k = 0; k < 4; ++k) at.corners[k] = {static_cast<float>(px[k]), static_cast<float>(py[k])};
      batch->quads.push_back(q);
      placed.push_back(at);
    }
    d().stage().insert(batch);
    const TexturePtr sprites = secondFrame(d());
    // The same quads moved to where the sprites are placed, drawn exactly.
    batch->quads = placed;
    batch->quality = QuadQuality::Exact;
    const TexturePtr exact = freshFrame(d());
    ASSERT_TRUE(sprites && exact);
    int worst = 0;
    long off = 0, drawn = 0;
    for (size_t i = 0; i < exact->rgba.size(); ++i) {
      const int diff = std::abs(sprites->rgba[i] - exact->rgba[i]);
      worst = std::max(worst, diff);
      off += diff > 1;
      drawn += exact->rgba[i] != 0 && i % 4 != 3;
    }
    EXPECT_GT(drawn, 100000);
    EXPECT_LE(worst, 3) << (mode == BlendMode::Add ? "add" : "normal");
    EXPECT_LT(off, drawn / 1000) << (mode == BlendMode::Add ? "add" : "normal");
    batch->removeSelf();
  }
}

TEST_F(SpriteFrames, SpritesThatStayPutAreNotDrawnAgainAndOneThatMovesRedrawsItsPlaceOnly) {
  auto batch = std::make_shared<QuadBatch>();
  batch->tex = spark(64, false);
  batch->quads = sparks(200, 3);
  d().stage().insert(batch);
  auto& r = f.rt().renderer();
  for (int i = 0; i < 3; ++i) r.renderFrame();
  EXPECT_EQ(redrawnPixels(r), 0);
  // Moved by less than half a pixel, a sprite keeps its place.
  for (auto& c : batch->quads[7].corners) c.x += 0.01f;
  r.renderFrame();
  EXPECT_EQ(redrawnPixels(r), 0);
  for (auto& c : batch->quads[7].corners) c.x += 9;
  r.renderFrame();
  EXPECT_GT(redrawnPixels(r), 0);
  EXPECT_LE(redrawnPixels(r), 2 * 180 * 180);
  auto got = r.readPixels(), want = secondFrame(d());
  ASSERT_TRUE(got && want);
  EXPECT_EQ(got->rgba, want->rgba);
}

TEST(SpriteCache, StaysWithinItsLimitKeepsWhatIsUsedAndLetsGoOfTexturesThatAreGone) {
  SpriteCache cache(200 * 1024);
  auto disc = spark(64, false), notched = spark(64, true);
  int made = 0;
  pixels::SpritePlacement p;
  auto make = [&](const TexturePtr& tex) {
    return [&made, &p, tex](int step, int steps) {
      ++made;
      const pixels::PaddedPremul src(pixels::ConstView{tex->rgba.data(), tex->width, tex->height,
                                                       static_cast<size_t>(tex->width) * 4},
                                     {0, 0, tex->width, tex->height});
      return pixels::TurnedSprite(src, p.w, p.h, step, steps);
    };
  };
  std::uint64_t frame = 1;
  cache.beginFrame(frame);
  // A large placement becomes a sprite once it is asked for in four frames running: asked for
  // again in the same frame, or after a frame without it, it is not made yet.
  constexpr int kRunning = static_cast<int>(SpriteCache::kFramesBeforeMade);
  static_assert(kRunning == 4);
  p.w = p.h = 200;
  p.steps = pixels::spriteSteps(200, 200);
  p.step = 5;
  {
    auto large = cache.batch(notched, {0, 0, 64, 64});
    EXPECT_EQ(large.get(p, make(notched)).sprite, nullptr);
    EXPECT_EQ(large.get(p, make(notched)).sprite, nullptr);
    p.step = 6;
    EXPECT_EQ(large.get(p, make(notched)).sprite, nullptr);
    cache.endFrame();
  }
  // Step 5 is asked for in frames 1 to 4 (a sprite from the fourth), step 6 in frames 1 to 3
  // and 5 (not yet one).
  for (int k = 2; k <= kRunning + 1; ++k) {
    cache.beginFrame(++frame);
    auto large = cache.batch(notched, {0, 0, 64, 64});
    if (k <= kRunning) {
      p.step = 5;
      EXPECT_EQ(large.get(p, make(notched)).sprite != nullptr, k == kRunning) << "frame " << k;
    }
    if (k != kRunning) {
      p.step = 6;
      EXPECT_EQ(large.get(p, make(notched)).sprite, nullptr) << "frame " << k;
    }
    EXPECT_EQ(made, k >= kRunning ? 1 : 0);
    cache.endFrame();
  }
  // A square equals its quarter turn: a quarter turn on, it shows the sprite it has; the notched
  // spark does not.
  const TexturePtr square = softSquare(64);
  p.w = p.h = 60;
  p.steps = pixels::spriteSteps(60, 60);
  for (const TexturePtr& t : {square, notched}) {
    made = 0;
    auto b = cache.batch(t, {0, 0, 64, 64});
    p.step = 3;
    const auto first = b.get(p, make(t));
    p.step = 3 + p.steps / 4;
    const auto turned = b.get(p, make(t));
    EXPECT_EQ(made, t == square ? 1 : 2);
    EXPECT_EQ(first.generation == turned.generation, t == square);
    // It equals its mirror image too: the opposite angle is the sprite it has, mirrored.
    p.step = p.steps - 3;
    const auto opposite = b.get(p, make(t));
    ASSERT_NE(opposite.sprite, nullptr);
    EXPECT_NE(opposite.generation, first.generation);
    EXPECT_EQ(made, t == square ? 1 : 3);
  }
  // A disc looks the same at every angle: up to three times its size it has one sprite a size,
  // drawn upright; larger, its angles are kept.
  for (int side : {60, 192, 193}) {
    p.w = p.h = side;
    p.steps = pixels::spriteSteps(side, side);
    const int steps[] = {0, 1, 5, p.steps / 3, p.steps - 1};
    std::set<std::uint64_t> generations;
    // Large ones become sprites when asked for in the next three frames too.
    for (int pass = 0; pass < kRunning; ++pass) {
      cache.endFrame();
      cache.beginFrame(++frame);
      auto b = cache.batch(disc, {0, 0, 64, 64});
      for (int step : steps) {
        p.step = step;
        const auto got = b.get(p, make(disc));
        if (pass < kRunning - 1) continue;
        ASSERT_NE(got.sprite, nullptr);
        generations.insert(got.generation);
      }
    }
    EXPECT_EQ(generations.size(), side <= 192 ? 1u : 5u) << side;
  }
  cache.endFrame();
  // Many angles of the notched spark, one frame each: never more than the limit, and the one
  // fetched in every frame stays.
  std::uint64_t kept = 0;
  for (int step = 0; step < p.steps; ++step) {
    cache.beginFrame(++frame);
    auto b = cache.batch(notched, {0, 0, 64, 64});
    p.step = step;
    b.get(p, make(notched));
    p.step = 1;
    const auto again = b.get(p, make(notched));
    if (kept) {
      EXPECT_EQ(again.generation, kept);
    }
    kept = again.generation;
    cache.endFrame();
    ASSERT_LE(cache.bytes(), cache.limit());
  }
  EXPECT_GT(cache.sprites(), 2u);
  // A texture that is gone takes its sprites with it.
  disc.reset();
  notched.reset();
  cache.endFrame();
  EXPECT_EQ(cache.sprites(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(SpriteFrames, ATextureThatChangesBetweenTwoBatchesOfAFrameShowsEachAsItWasDrawn) {
  // As a particle image that something repaints while the frame is being drawn: the sprites the
  // first batch queued stay until the frame has been drawn, the second batch gets new ones.
  struct Repainted : DisplayObject {
    TexturePtr tex = spark(32, false);
    Repainted() : DisplayObject("repainted") {}
    void draw(DrawContext& dc, const Affine& t, float) override {
      for (std::uint8_t red : {255, 0}) {
        for (size_t i = 0; i < tex->rgba.size(); i += 4) tex->rgba[i] = red;
        tex->touchAll();
        const float x = red ? 200.0f : 500.0f;
        const Affine m = t * Affine::translate(x, 300) * Affine::rotateDegrees(20);
        std::vector<TextureQuad> quads{{{m.apply(-20, -20), m.apply(20, -20), m.apply(20, 20), m.apply(-20, 20)}, {1, 1, 1, 1}}};
        dc.drawTextureQuads(tex, {0, 0, tex->width, tex->height}, quads, BlendMode::Normal, QuadQuality::Sprite);
      }
    }
  };
  d().stage().insert(std::make_shared<Repainted>());
  auto& r = f.rt().renderer();
  for (int i = 0; i < 3; ++i) {
    r.renderFrame();
    auto frame = r.readPixels();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixel(200, 300)[0], 255) << "frame " << i;
    EXPECT_EQ(frame->pixel(500, 300)[0], 0) << "frame " << i;
    EXPECT_EQ(frame->pixel(500, 300)[1], 255) << "frame " << i;
  }
}

TEST_F(SpriteFrames, SparksMovingOverStillPicturesShowWhatAFreshFrameShows) {
  // A floor, a half transparent picture over it and sparks that move every frame: once the
  // pictures have stood still for a few frames the frame copies them from a picture of their
  // own where the sparks were and are; each frame must still be what a fresh one draws, also
  // after the picture changes and after it moves.
  auto card = std::make_shared<Texture>(50, 70);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 50; ++x) {
      std::uint8_t* p = card->pixel(x, y);
      p[0] = 250, p[1] = static_cast<std::uint8_t>(y * 3), p[2] = static_cast<std::uint8_t>(x * 5);
      p[3] = static_cast<std::uint8_t>(120 + x);
    }
  auto floor = upright(opaqueFloor(), 0, 0, 750, 1334);
  auto picture = upright(card, 100, 200, 500, 700);
  auto batch = std::make_shared<QuadBatch>();
  batch->tex = spark(64, true);
  batch->quads = sparks(120, 4);
  for (auto& o : {std::shared_ptr<DisplayObject>(floor), std::shared_ptr<DisplayObject>(picture),
                  std::shared_ptr<DisplayObject>(batch)})
    d().stage().insert(o);
  auto& r = f.rt().renderer();
  // A picture is resampled straight into the frame the first time it is drawn at a size and
  // from a picture at that size from the second time on: each frame is compared with a fresh
  // renderer's second, the frames where the picture changes and moves excepted.
  r.renderFrame();
  for (int frame = 0; frame < 14; ++frame) {
    for (auto& q : batch->quads)
      for (auto& c : q.corners) c.x += 3, c.y += frame % 2 ? 2.0f : -1.0f;
    if (frame == 8) {
      card->pixel(10, 10)[0] = 3;
      card->touch({10, 10, 1, 1});
    }
    if (frame == 11)
      for (auto& c : picture->quads[0].corners) c.y += 5;
    r.renderFrame();
    if (frame == 8 || frame == 11) continue;
    auto got = r.readPixels(), want = secondFrame(d());
    ASSERT_TRUE(got && want);
    ASSERT_EQ(got->rgba, want->rgba) << "frame " << frame;
    if (frame >= 5) {
      EXPECT_LT(redrawnPixels(r), 750L * 1334) << "frame " << frame;
    }
  }
}

TEST(SpriteCache, ThousandsOfPlacementsAreEachFoundAgainAsTheyWereMade) {
  // More placements than the first tables hold: each asked for again finds its own sprite, not
  // another's, however often the index grew in between.
  SpriteCache cache(64u << 20);
  auto notched = spark(16, true);
  const pixels::PaddedPremul src(pixels::ConstView{notched->rgba.data(), notched->width, notched->height,
                                                   static_cast<size_t>(notched->width) * 4},
                                 {0, 0, 16, 16});
  cache.beginFrame(1);
  auto b = cache.batch(notched, {0, 0, 16, 16});
  std::vector<std::pair<pixels::SpritePlacement, std::uint64_t>> made;
  for (int w = 4; w <= 24; ++w)
    for (int h = 4; h <= 24; h += 3)
      for (int step = 0; step < 24; ++step) {
        pixels::SpritePlacement p;
        p.w = w, p.h = h, p.steps = pixels::spriteSteps(w, h), p.step = step % p.steps;
        const auto got = b.get(p, [&](int s, int n) { return pixels::TurnedSprite(src, w, h, s, n); });
        ASSERT_NE(got.sprite, nullptr);
        made.push_back({p, got.generation});
      }
  ASSERT_GT(made.size(), 3000u);
  for (const auto& [p, generation] : made) {
    const auto again = b.get(p, [&](int, int) -> pixels::TurnedSprite {
      ADD_FAILURE() << "made again: " << p.w << " x " << p.h << " step " << p.step;
      return {};
    });
    ASSERT_EQ(again.generation, generation) << p.w << " x " << p.h << " step " << p.step;
  }
}

TEST_F(SpriteFrames, BandsDrawnByHelperThreadsGiveTheFrameDrawnOnOneThread) {
  // A still floor (copied from the frame's kept picture of it once it has stood still), large
  // figures turning a little every frame (resampled straight into the frame, hiding what lies
  // beneath their opaque middles) and sparks moving and turning over them (placed, and their new
  // sprites made, side by side), over a tilted picture (turned once in parts of rows, side by
  // side, and kept): drawn band by band by helper threads, every frame is the one a renderer
  // drawing on its one thread draws.
  auto floor = upright(opaqueFloor(), 0, 0, 750, 1334);
  auto tilted = std::make_shared<Image>(spark(64, false), 200, 260);
  tilted->x = 190;
  tilted->y = 330;
  tilted->rotation = 4;
  auto figures = std::make_shared<QuadBatch>(), batch = std::make_shared<QuadBatch>();
  figures->tex = spark(64, true);
  batch->tex = spark(64, true);
  batch->quads = sparks(300, 7);
  for (auto& o : {std::shared_ptr<DisplayObject>(floor), std::shared_ptr<DisplayObject>(tilted),
                  std::shared_ptr<DisplayObject>(figures), std::shared_ptr<DisplayObject>(batch)})
    d().stage().insert(o);
  auto& r = f.rt().renderer();
  r.setHelperThreads(3);
  Renderer lone(d());
  lone.setHelperThreads(0);
  for (int frame = 0; frame < 10; ++frame) {
    figures->quads.clear();
    for (int k = 0; k < 6; ++k) {
      const Affine m = Affine::translate(120.0f + 100 * k, 150.0f + 190 * k) * Affine::rotateDegrees(20.0f * k + 0.7f * frame);
      figures->quads.push_back({{m.apply(-130, -130), m.apply(130, -130), m.apply(130, 130), m.apply(-130, 130)},
                                {1, 1, 1, 1}});
    }
    for (auto& q : batch->quads) {
      // Every other frame the sparks also turn a little about their centres, so that sprites are
      // made while the helpers are awake.
      const float cx = (q.corners[0].x + q.corners[2].x) / 2, cy = (q.corners[0].y + q.corners[2].y) / 2;
      const Affine turn =
          frame % 2 ? Affine::translate(cx, cy) * Affine::rotateDegrees(3.0f) * Affine::translate(-cx, -cy) : Affine{};
      for (auto& c : q.corners) c = turn.apply(c.x + 3, c.y + (frame % 2 ? 4.0f : -2.0f));
    }
    r.renderFrame();
    lone.renderFrame();
    auto got = r.readPixels(), want = lone.readPixels();
    ASSERT_TRUE(got && want);
    ASSERT_EQ(got->rgba, want->rgba) << "frame " << frame;
  }
}
