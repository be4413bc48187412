#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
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
  p.onTouch = [&](particles::ParticleTouch& t) {
    ++touched;
    t.end = true;
    return true;
  };
  sys.startAnimation();
  sys.createType("star", p);
  ASSERT_TRUE(sys.createEmitter("E1", 160, 285, 0));
  ASSERT_TRUE(sys.attach("E1", "star", 1000, 1, 0));
  ASSERT_TRUE(sys.startEmitter("E1"));
  rt.advance(50);
  ASSERT_EQ(sys.liveCount(), 1u);
  auto px = rt.capture();
  auto at = rt.display().toPixels(160, 285);
  auto* c = px->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(c[0] + c[1] + c[2], 200);  // the star lies above the black scene
  rt.input().touch(platform::TouchPhase::Began, 1, 160, 285, rt.now());
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(sys.liveCount(), 0u);
}
