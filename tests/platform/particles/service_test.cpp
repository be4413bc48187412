/*
 * Runs the particle service inside a complete test runtime, to show that the main loop steps it,
 * the display draws it and input reaches it. The tests never step particles themselves: they
 * advance the runtime, then look at live counts and at a pixel of the captured picture. A black
 * cover or a sheet of plain colours makes that pixel tell whether, and which, particle was drawn.
 * Both the particle system and separately added emitters are covered.
 */
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/sheet.hpp"
#include "platform/particles/emitter_description.hpp"
#include "platform/particles/particles_service.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;

TEST(ParticlesService, ParticlesAreSteppedByTheLoopDrawnOnTopAndTouchable) {
  RunFixture f;
  auto& rt = f.rt();
  rt.display().configure(320, 570);
  auto cover = newRect(&rt.display().sceneLayer(), 160, 285, 320, 570);
  cover->fill = Paint::solid({0, 0, 0, 1});
  auto& svc = rt.service<particles::ParticlesService>();
  auto& sys = svc.system();
  int touched = 0;
  particles::ParticleParams p;
  p.image = "assets/game/Particles/star.png";
  p.width = p.height = 64;
  p.lifeTime = 5000;
  p.endOutsideScreen = false;
  // The counter is captured by reference, so it has to outlive the type. Setting `end` is what
  // removes the star, whose life time of 5000 ms is far from over.
  p.onTouch = [&](particles::ParticleTouch& t) {
    ++touched;
    t.end = true;
    return true;
  };
  sys.startAnimation();
  sys.createType("star", p);
  ASSERT_TRUE(sys.createEmitter("E1", 160, 285, 0));
  // 1000 per second for 1 ms is exactly one particle.
  ASSERT_TRUE(sys.attach("E1", "star", 1000, 1, 0));
  ASSERT_TRUE(sys.startEmitter("E1"));
  rt.advance(50);
  ASSERT_EQ(sys.liveCount(), 1u);
  auto px = rt.capture();
  // The capture is addressed in pixels, so the scene point has to be converted first.
  auto at = rt.display().toPixels(160, 285);
  auto* c = px->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(c[0] + c[1] + c[2], 200);  // the star lies above the black scene
  rt.input().touch(platform::TouchPhase::Began, 1, 160, 285, rt.now());
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(sys.liveCount(), 0u);
}

TEST(ParticlesService, DescribedEmittersAreSteppedDrawnAndDroppedWhenFinished) {
  RunFixture f;
  auto& rt = f.rt();
  auto cover = newRect(&rt.display().sceneLayer(), 160, 285, 320, 570);
  cover->fill = Paint::solid({0, 0, 0, 1});
  std::string error;
  auto d = particles::emitterDescriptionFromJson(
      Json::parse(R"({"textureFileName": "assets/game/Particles/star.png", "duration": 100, "emissionRate": 200,
                      "maxParticles": 50, "life": 300, "startSize": 64, "speed": 0})"),
      error);
  ASSERT_TRUE(d) << error;
  auto& svc = rt.service<particles::ParticlesService>();
  auto emitter = std::make_shared<particles::DescribedEmitter>(*d, 160, 285);
  svc.addEmitter(emitter);
  svc.addEmitter(emitter);  // once is enough
  ASSERT_EQ(svc.emitters().size(), 1u);
  rt.advance(50);
  EXPECT_GT(emitter->liveCount(), 0u);
  EXPECT_EQ(svc.liveCount(), emitter->liveCount());
  auto px = rt.capture();
  auto at = rt.display().toPixels(160, 285);
  auto* c = px->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(c[0] + c[1] + c[2], 200);  // its particles lie in the particle layer, above the scene
  // Emission ends at 100 ms and the last particle at 400 ms: then the service lets it go.
  rt.advance(300);
  // At 350 ms the youngest particles are still alive, so the finished emission alone must not drop
  // the emitter.
  EXPECT_EQ(svc.emitters().size(), 1u);
  rt.advance(100);
  // The test's own shared pointer keeps the emitter readable after the service has released it.
  EXPECT_TRUE(emitter->finished());
  EXPECT_TRUE(svc.emitters().empty());
  // Removing one takes its particles off the screen at once.
  auto again = std::make_shared<particles::DescribedEmitter>(*d, 160, 285);
  svc.addEmitter(again);
  rt.advance(50);
  EXPECT_TRUE(svc.removeEmitter(again.get()));
  // The second removal finds nothing and says so.
  EXPECT_FALSE(svc.removeEmitter(again.get()));
  EXPECT_EQ(svc.liveCount(), 0u);
}

TEST(ParticlesService, ASheetTypeShowsARandomFrameOfItsSheetPerParticle) {
  RunFixture f;
  auto& rt = f.rt();
  // A sheet of three 8 x 8 frames side by side: red, green and blue.
  auto tex = std::make_shared<Texture>(24, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x) {
      auto* p = tex->pixel(x, y);
      p[0] = x < 8 ? 255 : 0;
      p[1] = x >= 8 && x < 16 ? 255 : 0;
      p[2] = x >= 16 ? 255 : 0;
      p[3] = 255;
    }
  // Each frame is x, y, width and height in the sheet. Frame numbers count from 1, so 1 is red and
  // 3 is blue.
  auto sheet = std::make_shared<ImageSheet>(
      tex, std::vector<SheetFrame>{{0, 0, 8, 8}, {8, 0, 8, 8}, {16, 0, 8, 8}}, 24.0f, 8.0f, "three.png");
  auto& svc = rt.service<particles::ParticlesService>();
  auto& sys = svc.system();
  particles::ParticleParams p;
  p.sheet = sheet;
  p.frames = {1, 3};  // red and blue only
  p.width = p.height = 40;
  p.lifeTime = 5000;
  p.endOutsideScreen = false;
  sys.startAnimation();
  sys.createType("pieces", p);
  ASSERT_TRUE(sys.createEmitter("E", 160, 285, 0));
  // 2000 per second for 100 ms gives about 200 particles, enough to judge the random choice.
  ASSERT_TRUE(sys.attach("E", "pieces", 2000, 100, 0));
  ASSERT_TRUE(sys.startEmitter("E"));
  rt.advance(150);
  auto views = sys.liveParticles();
  ASSERT_GT(views.size(), 100u);
  // Four slots let the frame number be the index directly; slot 0 stays unused.
  int counts[4] = {};
  for (auto& v : views) {
    ASSERT_EQ(v.sheet, sheet.get());
    ASSERT_TRUE(v.frame == 1 || v.frame == 3) << v.frame;
    ++counts[v.frame];
  }
  // An even choice puts about 100 particles on each frame, so 30 fails only for a clearly lopsided
  // one.
  EXPECT_GT(counts[1], 30);
  EXPECT_GT(counts[3], 30);
  // Drawn, the topmost particle shows its own frame's colour, not the whole strip.
  auto px = rt.capture();
  auto at = rt.display().toPixels(160, 285);
  auto* c = px->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  // All particles sit on the same spot and the newest is drawn last, so it alone decides the
  // colour of the pixel.
  if (views.back().frame == 1) {
    EXPECT_GT(c[0], 200);
    EXPECT_LT(c[2], 50);
  } else {
    EXPECT_GT(c[2], 200);
    EXPECT_LT(c[0], 50);
  }
  // Green belongs to frame 2, which the type does not offer.
  EXPECT_LT(c[1], 50);
}
