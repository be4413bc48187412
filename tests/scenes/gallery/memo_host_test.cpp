/*
 * Walks from the gallery into the memo game by taps alone, once directly and once through the
 * board selection, and checks that the HOME button leads back to the gallery both times.
 */
#include <gtest/gtest.h>

#include "gallery_fixture.hpp"

using gallery_testing::GalleryFixture;

TEST(GalleryMemo, TheGameAndTheBoardSelectionBothComeBackToTheGallery) {
  GalleryFixture fx;
  fx.open("memo");
  // A failed ASSERT only leaves this lambda, so the test itself carries on with the next line.
  auto tapNamed = [&](const std::string& name) {
    auto* o = fx.find(name);
    ASSERT_TRUE(o) << name;
    auto at = GalleryFixture::centre(*o);
    fx.tap(at.x, at.y);
    fx.rt().advance(100);
  };
  tapNamed("memo_game");
  EXPECT_EQ(fx.scene(), "engines.memo.scenes.game");
  EXPECT_EQ(fx.rt().scenes().getVariable("previousScene"), "scenes.gallery");
  tapNamed("HOME");
  EXPECT_EQ(fx.scene(), "scenes.gallery");

  fx.open("memo");
  tapNamed("memo_boards");
  EXPECT_EQ(fx.scene(), "engines.memo.scenes.level");
  tapNamed("board_16");
  EXPECT_EQ(fx.scene(), "engines.memo.scenes.game");
  std::vector<platform::DisplayObject*> cards;
  GalleryFixture::collect(fx.stage(), "CARD ", cards);
  EXPECT_EQ(cards.size(), 16u);
  tapNamed("HOME");
  EXPECT_EQ(fx.scene(), "scenes.gallery");
}
