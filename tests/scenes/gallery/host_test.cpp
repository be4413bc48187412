#include "scenes/gallery/host.hpp"

#include <gtest/gtest.h>

#include "gallery_fixture.hpp"
#include "platform/display/shapes.hpp"
#include "platform/particles/particles_service.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/toast.hpp"

using gallery_testing::GalleryFixture;

namespace {

// A host whose mode leaves objects outside any scene, as the colour bar and the paged menus do.
class ProbeHost : public scenes::gallery::Host {
 public:
  explicit ProbeHost(platform::Run& run) : Host(run) {}
  int cleanUps = 0;
  std::weak_ptr<platform::DisplayObject> overlay, spinner;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto square = platform::newRect(&view, (area.xMin + area.xMax) / 2, (area.yMin + area.yMax) / 2, 40, 40);
    spinner = square;
    auto bar = platform::newRect(&run_.runtime().display().stage(), 100, 100, 200, 30);
    bar->name = "probe_overlay";
    overlay = bar;
    run_.runtime().service<platform::particles::ParticlesService>();
  }
  void start() override {
    platform::TweenParams spin;
    spin.time = 5000;
    spin.set(platform::Prop::Rotation, 360);
    tweens().to(spinner.lock(), spin);
    note("started");
  }
  void cleanUp() override { ++cleanUps; }
};

struct HostTest : ::testing::Test {
  GalleryFixture fx;
  ProbeHost* probe = nullptr;
  HostTest() {
    fx.rt().scenes().registerScene("scenes.gallery.probe", [this] {
      auto h = std::make_unique<ProbeHost>(fx.run());
      probe = h.get();
      return h;
    });
  }
};

}  // namespace

TEST_F(HostTest, BackKeyAndButtonReturnToTheGalleryAndTheModesTopLevelObjectsGo) {
  // A toast from before the host lies on the stage too; it is not the host's to remove.
  auto toast = fx.run().use<tamsel::Toast>().show("before");
  fx.open("probe");
  ASSERT_EQ(fx.scene(), "scenes.gallery.probe");
  ASSERT_TRUE(fx.find("gallery_back"));
  ASSERT_TRUE(fx.find("probe_overlay"));
  EXPECT_EQ(probe->id(), "probe");
  EXPECT_EQ(probe->lastNote(), "started");
  EXPECT_TRUE(testing_support::printed(fx.rt(), "gallery probe: started"));
  fx.rt().advance(2200);  // the toast is sliding out now
  EXPECT_GT(fx.rt().tweens().size(), 0u);

  fx.key("back");
  EXPECT_EQ(fx.scene(), "scenes.gallery");
  EXPECT_EQ(probe->cleanUps, 1);
  EXPECT_TRUE(probe->overlay.expired() || probe->overlay.lock()->isRemoved());
  EXPECT_FALSE(fx.find("probe_overlay"));
  // The particle layer is the platform's and stays; the earlier toast still finishes its slide.
  auto& particles = fx.rt().service<platform::particles::ParticlesService>();
  EXPECT_EQ(particles.layer().parent(), &fx.stage());
  ASSERT_TRUE(toast->messageGroup);
  fx.rt().advance(600);
  EXPECT_FALSE(toast->messageGroup);

  // Again, leaving by the button this time: the host is built afresh.
  fx.open("probe");
  ASSERT_TRUE(fx.find("probe_overlay"));
  auto* back = fx.find("gallery_back");
  ASSERT_TRUE(back);
  auto at = GalleryFixture::centre(*back);
  fx.tap(at.x, at.y);
  EXPECT_EQ(fx.scene(), "scenes.gallery");
  EXPECT_EQ(probe->cleanUps, 2);
  EXPECT_FALSE(fx.find("probe_overlay"));
  // The gallery's own back key leads to the menu.
  fx.key("back");
  EXPECT_EQ(fx.scene(), "scenes.menu");
}
