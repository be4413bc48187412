/*
 * Checks where an emitter is placed for each named position, what the catalogue of particle shows
 * holds, and how it picks one. The placement test calls a free function with plain numbers. The
 * other two tests start a run whose engines list is empty, so the catalogue they take from it has
 * no scratch entry to draw on, and its image and sound names are looked up in the run's linked
 * resource folder.
 */
#include "engines/scratch/ShowCatalogue.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "scratch_fixture.hpp"

using engines::scratch::placementFor;
using engines::scratch::ShowCatalogue;
using scratch_testing::appWith;
using scratch_testing::Json;
using scratch_testing::ScratchRun;

TEST(ShowPlacement, EachPositionPutsTheEmitterAtItsEdgeFacingIn) {
  const double w = 320, h = 568;
  struct Case {
    const char* position;
    double x, y, direction;
  };
  // The corner positions stand one unit in from the side at 0.9 of the height, so bottomright is x
  // = 319, y = 511.2. Directions run clockwise from straight up: 40 leans right from the left
  // corner, and 320 = 360 - 40 leans left from the right one.
  const Case cases[] = {{"bottom", 160, 568, 0},          {"top", 160, 0, 180},
                        {"left", 0, 284, 90},             {"right", 320, 284, 270},
                        {"bottomleft", 1, 0.9 * 568, 40}, {"bottomright", 319, 0.9 * 568, 320}};
  for (auto& c : cases) {
    auto p = placementFor(c.position, w, h);
    ASSERT_TRUE(p) << c.position;
    EXPECT_DOUBLE_EQ(p->x, c.x) << c.position;
    EXPECT_DOUBLE_EQ(p->y, c.y) << c.position;
    EXPECT_DOUBLE_EQ(p->direction, c.direction) << c.position;
  }
  EXPECT_FALSE(placementFor("middle", w, h));
  EXPECT_FALSE(placementFor("", w, h));
}

TEST(ShowCatalogue, TheCatalogueHoldsTheFifteenShowsWithTheirSetsAndFiles) {
  ScratchRun r(appWith(Json::array()));
  auto& catalogue = r.run().use<ShowCatalogue>();
  const std::vector<std::string> names{"star",      "bees", "snow", "gingerbread1", "gingerbread2",
                                       "rocket",    "penguin", "polarbear", "christmas", "sock",
                                       "bell",      "carriage", "gingerbreadman", "snowman", "friends"};
  // Vectors compare element by element, so the order of names() is fixed here as well as its
  // contents.
  EXPECT_EQ(catalogue.names(), names);
  auto& files = r.rt().files();
  for (auto& name : names) {
    auto* show = catalogue.find(name);
    ASSERT_TRUE(show) << name;
    for (auto& image : show->images) EXPECT_TRUE(files.exists(ShowCatalogue::FOLDER + image, platform::Folder::Resource)) << image;
    EXPECT_TRUE(files.exists(ShowCatalogue::FOLDER + show->sound, platform::Folder::Resource)) << show->sound;
    ASSERT_TRUE(show->subParticle) << name;
    EXPECT_EQ(show->subParticle->image, "ballp.png");
    EXPECT_DOUBLE_EQ(show->subParticle->params.startSpeed, 500);  // p_pop
    EXPECT_DOUBLE_EQ(show->subParticle->params.weight, 0.4);
  }
  EXPECT_EQ(catalogue.find("snow")->images.size(), 5u);
  EXPECT_EQ(catalogue.find("bees")->position, "bottomright");
  EXPECT_EQ(catalogue.find("rocket")->sound, "pop3.mp3");
  // p_balloon: not ended at the screen's edge, born on a line as wide as the content.
  auto& balloon = catalogue.find("friends")->params;
  EXPECT_FALSE(balloon.endOutsideScreen);
  EXPECT_DOUBLE_EQ(balloon.radius, r.rt().display().contentWidth() / 2);
  EXPECT_DOUBLE_EQ(balloon.lifeTime, 10000);
  EXPECT_TRUE(balloon.wander);
  // p_slideLeft: a line as tall as half the content height.
  EXPECT_DOUBLE_EQ(catalogue.find("rocket")->params.radius, r.rt().display().contentHeight() / 2);
  EXPECT_TRUE(catalogue.find("star")->params.faceMotion);
  EXPECT_TRUE(catalogue.find("star")->params.bounceVertically);
  // Burst colours: the balloon figures, none of which this catalogue shows.
  auto yellow = catalogue.colorFor("balloon_yellow");
  ASSERT_TRUE(yellow);
  EXPECT_NEAR(yellow->g, 213.0 / 255, 1e-6);
  // Dropping the last four characters removes the extension, so x.png is looked up as x.
  for (auto& name : names)
    for (auto& image : catalogue.find(name)->images) EXPECT_FALSE(catalogue.colorFor(image.substr(0, image.size() - 4)));
}

TEST(ShowCatalogue, RandomDrawsAmongAllShowsAndAnUnknownNameIsNoShow) {
  ScratchRun r(appWith(Json::array()));
  auto& catalogue = r.run().use<ShowCatalogue>();
  std::map<std::string, int> drawn;
  // With fifteen equally likely shows, 600 draws give about 40 each, so a show that is never drawn
  // points to a fault in the draw and not to chance.
  for (int i = 0; i < 600; ++i) ++drawn[catalogue.pick("random")->key];
  EXPECT_EQ(drawn.size(), 15u);
  EXPECT_EQ(catalogue.pick("snow"), catalogue.find("snow"));
  EXPECT_EQ(catalogue.pick("fireworks"), nullptr);
  EXPECT_TRUE(r.printed("no win show named"));
}
