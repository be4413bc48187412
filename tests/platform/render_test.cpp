#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/render/renderer.hpp"
#include "support/redraws.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;
using testing_support::RunOptions;

namespace {

// A picture like the game's: opaque, colour ramps crossed by dark lines every 40 pixels, so a
// picture drawn a pixel out of place or with its rows mixed up differs everywhere.
TexturePtr picture(int w, int h) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = t->pixel(x, y);
      const bool line = x % 40 < 3 || y % 40 < 3;
      p[0] = line ? 20 : static_cast<std::uint8_t>(x * 255 / w);
      p[1] = line ? 20 : static_cast<std::uint8_t>(y * 255 / h);
      p[2] = line ? 60 : static_cast<std::uint8_t>(255 - (x + y) * 127 / (w + h));
      p[3] = 255;
    }
  return t;
}

// A texture as a frame should show it: the map from its pixels to content units, the opacity
// it is drawn with, and whether it is an unturned copy that lands on whole pixels.
struct Placed {
  const Texture* tex;
  Affine toContent;
  float alpha = 1;
  bool snapped = false;
};

Placed placedImage(const Image& img, bool snapped = false) {
  const Texture& t = *img.texture();
  const Bounds b = img.localBounds();
  return {&t, img.contentTransform() * Affine::translate(b.xMin, b.yMin) *
                  Affine::scale(img.width() / t.width, img.height() / t.height), 1, snapped};
}

// What the frame should hold, worked out per pixel in real numbers over the black of an empty
// stage: each pixel's centre is taken back into the texture, sampled bilinearly between texel
// centres on premultiplied colour (transparent beyond the picture; a snapped copy fills the
// whole pixels it covers and repeats its edge texels), and blended over what lies beneath.
std::vector<double> reference(Display& d, int w, int h, const std::vector<Placed>& layers) {
  std::vector<double> out(static_cast<size_t>(w) * h * 3, 0.0);
  const Affine toPixels = Affine::translate(d.offsetX(), d.offsetY()) * Affine::scale(d.scale(), d.scale());
  for (const Placed& l : layers) {
    const Texture& tex = *l.tex;
    const Affine m = toPixels * l.toContent;
    const Affine inv = *m.inverse();
    // Samples reach half a texel beyond the picture, where its edge fades out.
    Bounds box, reach;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, std::pair{1.0f, 0.0f}, std::pair{0.0f, 1.0f}, std::pair{1.0f, 1.0f}}) {
      box.add(m.apply(x * tex.width, y * tex.height));
      reach.add(m.apply(x * (tex.width + 1) - 0.5f, y * (tex.height + 1) - 0.5f));
    }
    int x0 = std::max(0, static_cast<int>(std::floor(reach.xMin))), x1 = std::min(w, static_cast<int>(std::ceil(reach.xMax)));
    int y0 = std::max(0, static_cast<int>(std::floor(reach.yMin))), y1 = std::min(h, static_cast<int>(std::ceil(reach.yMax)));
    // A snapped copy: its corner and its size each rounded to whole pixels.
    const int sx = static_cast<int>(std::lround(box.xMin)), sy = static_cast<int>(std::lround(box.yMin));
    const int sw = static_cast<int>(std::lround(box.width())), sh = static_cast<int>(std::lround(box.height()));
    if (l.snapped) x0 = std::max(0, sx), x1 = std::min(w, sx + sw), y0 = std::max(0, sy), y1 = std::min(h, sy + sh);
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) {
        double u, v;
        if (l.snapped) {
          u = (px + 0.5 - sx) * tex.width / sw - 0.5;
          v = (py + 0.5 - sy) * tex.height / sh - 0.5;
        } else {
          Point t = inv.apply(px + 0.5f, py + 0.5f);
          u = t.x - 0.5, v = t.y - 0.5;
        }
        const double fu = std::floor(u), fv = std::floor(v);
        double s[4] = {0, 0, 0, 0};
        for (int j = 0; j < 2; ++j)
          for (int i = 0; i < 2; ++i) {
            int tx = static_cast<int>(fu) + i, ty = static_cast<int>(fv) + j;
            if (l.snapped) tx = std::clamp(tx, 0, tex.width - 1), ty = std::clamp(ty, 0, tex.height - 1);
            if (tx < 0 || ty < 0 || tx >= tex.width || ty >= tex.height) continue;
            const double wgt = (i ? u - fu : 1 - (u - fu)) * (j ? v - fv : 1 - (v - fv));
            const std::uint8_t* p = tex.pixel(tx, ty);
            for (int k = 0; k < 3; ++k) s[k] += wgt * p[k] * p[3] / 255.0;
            s[3] += wgt * p[3];
          }
        double* o = &out[(static_cast<size_t>(py) * w + px) * 3];
        const double a = s[3] * l.alpha / 255.0;
        for (int k = 0; k < 3; ++k) o[k] = s[k] * l.alpha + o[k] * (1 - a);
      }
  }
  return out;
}

void expectFrameMatches(const Texture& frame, Display& d, const std::vector<Placed>& layers, const std::string& what) {
  const std::vector<double> want = reference(d, frame.width, frame.height, layers);
  long off = 0, far = 0;
  int worst = 0;
  for (int py = 0; py < frame.height; ++py)
    for (int px = 0; px < frame.width; ++px) {
      const std::uint8_t* got = frame.pixel(px, py);
      const double* rgb = &want[(static_cast<size_t>(py) * frame.width + px) * 3];
      int diff = 0;
      for (int k = 0; k < 3; ++k) diff = std::max(diff, static_cast<int>(std::fabs(got[k] - rgb[k])));
      worst = std::max(worst, diff);
      off += diff > 2;
      far += diff > 8;
    }
  const double pixels = static_cast<double>(frame.width) * frame.height;
  EXPECT_LT(off / pixels, 1e-3) << what << ": pixels off by more than 2 levels";
  EXPECT_EQ(far, 0) << what << ": worst difference " << worst;
}

struct TabletRender : ::testing::Test {
  RunFixture f{RunOptions{.device = "tablet"}};
  Display& d() { return f.rt().display(); }
};

}  // namespace

TEST_F(TabletRender, ATiltedPictureMatchesOneDrawnOnTheCpuStillAndWhileTurning) {
  d().configure(360, 480);
  ASSERT_EQ(d().pixelWidth(), 1536);
  // As the won picture lies: an opaque floor over the whole screen, a half-transparent shadow,
  // and the picture on top, tilted.
  auto floor = std::make_shared<Image>(picture(90, 120), 380, 500);
  floor->x = 180;
  floor->y = 240;
  d().stage().insert(floor);
  auto shade = std::make_shared<Texture>(32, 48);
  for (size_t i = 3; i < shade->rgba.size(); i += 4) shade->rgba[i] = 128;
  auto shadow = std::make_shared<Image>(shade, 288, 432);
  shadow->x = 180;
  shadow->y = 264;
  d().stage().insert(shadow);
  auto img = std::make_shared<Image>(picture(640, 960), 240, 360);
  img->x = 180;
  img->y = 240;
  img->xScale = img->yScale = 1.15f;  // about 1200 x 1800 pixels, as a won picture is drawn
  d().stage().insert(img);
  struct Step {
    float rotation;
    const char* what;
  };
  // A new angle is drawn straight into the frame; the same angle again comes from the picture
  // turned once and kept.
  for (Step s : {Step{5, "5 degrees, first frame"}, Step{5, "5 degrees, kept"}, Step{-4.5f, "-4.5 degrees, turning"}}) {
    img->rotation = shadow->rotation = s.rotation;
    auto frame = f.rt().capture();
    ASSERT_TRUE(frame);
    expectFrameMatches(*frame, d(), {placedImage(*floor, true), placedImage(*shadow), placedImage(*img)}, s.what);
  }
  EXPECT_EQ(f.rt().renderer().cachedPictures(), 3u);  // the floor scaled, the shadow and the picture turned
  for (auto* o : {&floor, &shadow, &img}) {
    (*o)->removeSelf();
    o->reset();
  }
  f.rt().capture();
  EXPECT_EQ(f.rt().renderer().cachedPictures(), 0u);  // let go with the pictures
}

TEST_F(TabletRender, ScaledPicturesAndBatchesOfTurnedQuadsMatchTheCpuToo) {
  d().configure(360, 480);
  auto tex = picture(64, 64);
  // A picture drawn at another size, not turned: a copy onto whole pixels.
  auto img = std::make_shared<Image>(tex, 50, 70);
  img->x = 100.3f;
  img->y = 120.6f;
  d().stage().insert(img);
  for (const char* what : {"scaled, first frame", "scaled, kept"})
    expectFrameMatches(*f.rt().capture(), d(), {placedImage(*img, true)}, what);
  img->removeSelf();
  // A batch of quads of one texture, turned by 0, 9, 18, ... degrees, half of them half
  // transparent, partly overlapping; the unturned one lands on whole pixels as a copy does.
  struct Batch : DisplayObject {
    TexturePtr tex;
    std::vector<Placed> placed;
    Batch() : DisplayObject("batch") {}
    Affine quad(int i) const {
      return Affine::translate(30.0f + (i % 8) * 40, 40.0f + (i / 8) * 80) * Affine::rotateDegrees(i * 9.0f);
    }
    void draw(DrawContext& dc, const Affine& t, float) override {
      std::vector<TextureQuad> quads;
      for (int i = 0; i < 40; ++i) {
        Affine q = t * quad(i);
        quads.push_back({{q.apply(-12, -12), q.apply(12, -12), q.apply(12, 12), q.apply(-12, 12)},
                         {1, 1, 1, i % 2 ? 1.0f : 0.5f}});
      }
      dc.drawTextureQuads(tex, {0, 0, tex->width, tex->height}, quads, BlendMode::Normal);
    }
  };
  auto batch = std::make_shared<Batch>();
  batch->tex = tex;
  d().stage().insert(batch);
  std::vector<Placed> layers;
  for (int i = 0; i < 40; ++i)
    layers.push_back({tex.get(), batch->quad(i) * Affine::translate(-12, -12) * Affine::scale(24.0f / 64, 24.0f / 64),
                      i % 2 ? 1.0f : 0.5f, i % 40 == 0});
  expectFrameMatches(*f.rt().capture(), d(), layers, "batch");
}

TEST_F(TabletRender, TheFrameFollowsTheScreenSize) {
  d().configure(360, 480);
  auto img = std::make_shared<Image>(picture(64, 96), 100, 150);
  img->x = 180;
  img->y = 240;
  img->rotation = 3;
  d().stage().insert(img);
  ASSERT_EQ(f.rt().capture()->width, 1536);
  for (auto [w, h] : {std::pair{1200, 1600}, std::pair{2048, 1536}, std::pair{1536, 2048}}) {
    f.rt().resize(w, h);
    auto frame = f.rt().capture();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, w);
    EXPECT_EQ(frame->height, h);
    expectFrameMatches(*frame, d(), {placedImage(*img)}, std::to_string(w) + " x " + std::to_string(h));
  }
}

using testing_support::freshFrame;
using testing_support::redrawnPixels;

TEST_F(TabletRender, AFrameDrawnOverTheLastRedrawsOnlyWhatChangedAndEqualsOneDrawnWhole) {
  d().configure(360, 480);
  auto floor = std::make_shared<Image>(picture(90, 120), 380, 500);
  floor->x = 180;
  floor->y = 240;
  d().stage().insert(floor);
  auto card = std::make_shared<Image>(picture(64, 96), 100, 150);
  card->x = 120;
  card->y = 200;
  card->rotation = 4;
  d().stage().insert(card);
  auto veil = newRect(&d().stage(), 250, 300, 80, 60);
  veil->setFillColor(0.2f, 0.4f, 0.9f, 0.5f);
  // A canvas drawn at its own pixel size, as the scratch cover is.
  auto canvasTex = std::make_shared<Texture>(200, 160);
  for (size_t i = 0; i < canvasTex->rgba.size(); i += 4) canvasTex->rgba[i + 1] = canvasTex->rgba[i + 3] = 200;
  auto canvas = std::make_shared<Image>(canvasTex, 200 / d().scale(), 160 / d().scale());
  canvas->x = 200;
  canvas->y = 120;
  d().stage().insert(canvas);
  auto& r = f.rt().renderer();
  const long screen = 1536L * 2048;

  struct Change {
    const char* what;
    std::function<void()> apply;
    long most;  // the most pixels the frame after the change may draw again
  };
  auto expectShown = [&](const std::string& what) {
    auto got = r.readPixels(), want = freshFrame(d());
    ASSERT_TRUE(got && want);
    ASSERT_EQ(got->rgba.size(), want->rgba.size());
    // A picture kept turned and one turned afresh round a few levels apart; anything left over
    // from an earlier frame differs by far more.
    int worst = 0;
    for (size_t i = 0; i < got->rgba.size(); ++i) worst = std::max(worst, std::abs(got->rgba[i] - want->rgba[i]));
    EXPECT_LE(worst, 4) << what;
  };
  const std::vector<Change> changes = {
      {"first frame", [] {}, screen},
      {"the turned card moves", [&] { card->x += 7; }, screen / 4},
      {"the veil fades", [&] { veil->alpha = 0.3f; }, 341 * 256 + 2 * 341 + 2 * 256 + 4},
      {"a few canvas pixels change",
       [&] {
         for (int y = 40; y < 50; ++y)
           for (int x = 60; x < 75; ++x) canvasTex->pixel(x, y)[3] = 0;
         canvasTex->touch({60, 40, 15, 10});
       },
       15 * 10},
      {"the card goes", [&] { card->removeSelf(); }, screen / 8},
      {"the card comes back on top", [&] { d().stage().insert(card); }, screen / 8},
      {"the floor moves", [&] { floor->y += 3; }, screen},
  };
  for (const Change& c : changes) {
    c.apply();
    r.renderFrame();
    expectShown(c.what);
    EXPECT_LE(redrawnPixels(r), c.most) << c.what;
    // The next frame keeps what now stands still at its drawn size, and the one after that
    // draws nothing.
    r.renderFrame();
    expectShown(std::string(c.what) + ", next frame");
    r.renderFrame();
    expectShown(std::string(c.what) + ", third frame");
    EXPECT_EQ(redrawnPixels(r), 0) << c.what << ", third frame";
  }
}

TEST_F(TabletRender, FiguresFlyingApartRedrawAboutTheirOwnPlacesNotABoxAroundThemAll) {
  d().configure(320, 480);
  auto floor = std::make_shared<Image>(picture(80, 120), 320, 480);
  floor->x = 160;
  floor->y = 240;
  d().stage().insert(floor);
  // Thirty small turned figures spread over the whole screen, as a won picture's show is.
  std::vector<ObjectPtr> figures;
  auto look = picture(24, 24);
  for (int i = 0; i < 30; ++i) {
    auto fig = std::make_shared<Image>(look, 18, 18);
    fig->x = 20 + static_cast<float>((i % 6) * 55);
    fig->y = 20 + static_cast<float>((i / 6) * 105);
    fig->rotation = static_cast<float>(7 * i);
    d().stage().insert(fig);
    figures.push_back(fig);
  }
  auto& r = f.rt().renderer();
  // From the second frame on the floor is kept at its drawn size.
  r.renderFrame();
  r.renderFrame();
  const long screen = static_cast<long>(d().pixelWidth()) * d().pixelHeight();
  for (int step = 0; step < 3; ++step) {
    for (size_t i = 0; i < figures.size(); ++i) {
      figures[i]->x += i % 2 ? 3.0f : -2.0f;
      figures[i]->y += 1.5f;
      figures[i]->rotation += 5;
    }
    r.renderFrame();
    EXPECT_LT(redrawnPixels(r), screen / 6) << "step " << step;
    auto got = r.readPixels(), want = freshFrame(d());
    ASSERT_TRUE(got && want);
    ASSERT_EQ(got->rgba.size(), want->rgba.size());
    // The floor kept at its drawn size and one scaled afresh round a few levels apart; anything
    // left over from an earlier frame differs by far more.
    int worst = 0;
    for (size_t i = 0; i < got->rgba.size(); ++i) worst = std::max(worst, std::abs(got->rgba[i] - want->rgba[i]));
    EXPECT_LE(worst, 4) << "step " << step;
  }
}
