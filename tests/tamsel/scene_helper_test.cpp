/*
 * Tests of the promotion panel, push buttons and scene backgrounds that SceneHelper makes.
 * HelperWorld starts a world, lets it settle and restarts it, then registers two scenes and a
 * sound recorder on the run the tests use. The panel tests put the panel on the stage, tap it and
 * look at opened links, sounds, state and the current scene. The others send touches to a button
 * or measure the object they get back.
 */
#include "tamsel/scene_helper.hpp"

#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "scenes/more_games.hpp"
#include "tamsel/ads/promo_world.hpp"

namespace {

using platform::Json;
using promo_testing::World;
using tamsel::PushButtonParams;
using tamsel::SceneHelper;

struct HelperWorld {
  // The knobs have to be written before start(), and the scenes and the sound player are
  // registered after restart(), on the run that helper() asks.
  explicit HelperWorld(Json knobs = Json::object()) {
    w.writeKnobs(knobs);
    w.start();
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(w.settle());
    w.restart();
    scenes::registerMoreGamesScene(w.run());
    promo_testing::registerPlainScene(w.run(), "scenes.menu");
    w.run().use<tamsel::ui::UI>().setSoundPlayer(
        [this](const std::string& c, const std::string& n) { sounds.push_back(c + "/" + n); });
  }
  SceneHelper& helper() { return w.run().use<SceneHelper>(); }
  World w;
  std::vector<std::string> sounds;
};

TEST(SceneHelper, TheFocusedPanelOpensTheAppAndLetsTheRotationMoveOn) {
  HelperWorld hw;
  auto& rt = hw.w.rt();
  // Creating the panel already records its app in the state, before any tap.
  auto panel = hw.helper().createCrossPromoGroup();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->fields["app"]["package"], "com.pellomar.band");
  EXPECT_FLOAT_EQ(panel->xScale, 1) << "neither scaled nor placed";
  EXPECT_FLOAT_EQ(panel->x, 0);
  EXPECT_EQ(hw.w.state().get("nativeAdShownThisSession"), Json("com.pellomar.band"));

  // The panel comes without a parent and at x = 0, so it has to be inserted and moved before a tap
  // can find it.
  rt.display().stage().insert(panel);
  panel->x = 160;
  promo_testing::tap(rt, panel->localToContent(0, 0));
  ASSERT_EQ(promo_testing::openedLinks(rt).size(), 1u);
  EXPECT_EQ(promo_testing::openedLinks(rt)[0], panel->fields["app"]["link"]);
  EXPECT_EQ(hw.sounds, std::vector<std::string>{"clicks/click"});
  EXPECT_TRUE(hw.w.printed("category: Ads house ad focused , action: COM.PELLOMAR.BAND 1X1"));
  // The run's choice is forgotten, so the rotation moves on from the last app shown.
  EXPECT_TRUE(hw.w.state().get("nativeAdShownThisSession").is_null());
  EXPECT_EQ(hw.w.state().get("nativeAdShown"), Json("com.pellomar.band"));
  // nativeAdShown outlives the tap, and the list now starts with the app after it: band was shown,
  // so zoo comes first.
  EXPECT_EQ(promo_testing::packages(hw.w.allAds()).front(), "com.pellomar.zoo");
}

TEST(SceneHelper, AnotherAppsPanelOpensTheMoreGamesSceneBehindTheGate) {
  // This answer for the house ad lacks the focused image, and the panel offers "More games" in its
  // place.
  HelperWorld hw(Json{{"serve", {{"/house.php", "variants/focused-image-missing.json"}}}});
  auto& rt = hw.w.rt();
  // With the gate on, the tap only opens the question. The scene changes after the right answer.
  hw.w.state().useParentGate(true);
  auto panel = hw.helper().createCrossPromoGroup();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(promo_testing::findText(*panel, "More games"));
  rt.display().stage().insert(panel);
  panel->x = 160;
  promo_testing::tap(rt, panel->localToContent(0, 0));
  ASSERT_TRUE(promo_testing::answerGate(rt, true));
  rt.step();
  EXPECT_EQ(rt.scenes().currentName(), "scenes.more_games");
  EXPECT_TRUE(hw.sounds.empty()) << "the gate stands in for the click";
}

TEST(SceneHelper, WithoutAHouseAdThereIsNoPanel) {
  World::Options o;
  o.withServer = false;
  // A plain World, because HelperWorld expects the ads to settle and here there is no server.
  // Callers must be ready for a null panel.
  World w(o);
  w.start();
  EXPECT_EQ(w.run().use<SceneHelper>().createCrossPromoGroup(), nullptr);
}

TEST(SceneHelper, APushButtonActsOnAReleaseInsideIt) {
  HelperWorld hw;
  auto& rt = hw.w.rt();
  int pressed = 0;
  PushButtonParams p;
  p.shape = "circle";
  p.radius = 20;
  p.x = 100;
  p.y = 100;
  p.fillColor = "#ff0000";
  p.group = &rt.display().stage();
  auto button = hw.helper().createPushButton([&] { ++pressed; }, p);
  ASSERT_TRUE(button);
  EXPECT_EQ(button->parent(), &rt.display().stage());
  // endX serves for the move and for the last touch, so the button sees the finger leave before it
  // is lifted.
  struct Case {
    const char* what;
    platform::TouchPhase endPhase;
    float endX;
    int pressed;
  };
  // The circle reaches from x = 80 to 120: 105 is inside and 200 far outside. The cancelled touch
  // stays at the centre, so only its phase can keep the callback from running.
  for (const Case& c : {Case{"released inside", platform::TouchPhase::Ended, 105, 1}, Case{"released outside", platform::TouchPhase::Ended, 200, 0},
                        Case{"cancelled by the system", platform::TouchPhase::Cancelled, 100, 0}}) {
    pressed = 0;
    rt.input().touch(platform::TouchPhase::Began, 1, 100, 100, rt.now());
    rt.input().touch(platform::TouchPhase::Moved, 1, c.endX, 100, rt.now());
    rt.input().touch(c.endPhase, 1, c.endX, 100, rt.now());
    EXPECT_EQ(pressed, c.pressed) << c.what;
  }

  PushButtonParams img;
  img.image = "tamsel/ui/assets/icon_fg/arrow_left.png";
  img.width = 40;
  img.height = 20;
  auto picture = hw.helper().createPushButton([] {}, img);
  ASSERT_TRUE(picture);
  EXPECT_LE(picture->width(), 40.01f);
  EXPECT_LE(picture->height(), 20.01f);
  // The two limits above would also pass a tiny picture. One side must therefore reach its limit;
  // which one depends on the picture's shape.
  EXPECT_TRUE(std::abs(picture->width() - 40) < 0.01f || std::abs(picture->height() - 20) < 0.01f) << "fitted inside";
}

TEST(SceneHelper, SceneBackgrounds) {
  HelperWorld hw;
  auto& g = hw.w.run().use<tamsel::Globals>();
  // A colour string gives a rect of the screen's size, while a file name gives a picture.
  auto plain = hw.helper().createSceneBackground("#336699");
  EXPECT_EQ(plain->type(), "rect");
  EXPECT_FLOAT_EQ(plain->width(), g.w);
  EXPECT_FLOAT_EQ(plain->x, g.centerX);
  auto cover = hw.helper().createSceneBackground("tamsel/ui/assets/icon_fg/arrow_left.png", platform::Folder::Resource);
  ASSERT_TRUE(cover);
  // Both sides must reach the screen's size, so the picture may stick out but leaves no bare
  // strip. The 0.01 allows for float rounding.
  EXPECT_GE(cover->width(), g.w - 0.01f);
  EXPECT_GE(cover->height(), g.h - 0.01f);
  // A missing picture gives null instead of a plain background, so the caller has to check.
  EXPECT_EQ(hw.helper().createSceneBackground("missing.png", platform::Folder::Resource), nullptr);
}

}  // namespace
