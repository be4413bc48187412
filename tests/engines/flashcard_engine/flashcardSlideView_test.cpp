#include "engines/flashcard_engine/flashcardSlideView.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engines/objectContainer.hpp"
#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/levels/levels_flashcard.hpp"
#include "tamsel/utilities/text_case.hpp"

namespace {

using engines::flashcard_engine::FlashcardSlideView;
using platform::Json;
using platform::RawTouch;
using platform::TouchPhase;

struct SlideViewFixture : ::testing::Test {
  testing_support::RunFixture f;
  Json cards;
  platform::GroupPtr view;

  FlashcardSlideView& slides() { return f.run().use<FlashcardSlideView>(); }
  void open(FlashcardSlideView::Options o = {}, std::size_t count = 14) {
    auto& list = f.run().use<tamsel::levels::LevelsFlashcard>();
    list.init();
    cards = *list.getLevels();
    cards.erase(cards.begin() + std::ptrdiff_t(std::min(count, cards.size())), cards.end());
    view = slides().newView(cards, o);
    f.rt().display().stage().insert(view);
  }
  // The files of the sounds started so far, in order.
  std::vector<std::string> started() {
    std::vector<std::string> out;
    for (auto& e : f.rt().log().of("sound"))
      if (e["what"] == "start") out.push_back(e["file"].get<std::string>());
    return out;
  }
  void touch(TouchPhase phase, float x, float y = 240) { f.rt().post(RawTouch{phase, 1, x, y}); f.rt().step(); }
  float xOf(int position) { return slides().containers().at(position)->x; }
};

TEST_F(SlideViewFixture, VoiceThenSoundThenTheNextCardInAutoplay) {
  open({.autoPlay = true});
  f.rt().advance(250);
  EXPECT_TRUE(started().empty()) << "the first card starts 300 ms after the view";
  f.rt().advance(100);
  ASSERT_EQ(started().size(), 1u);
  EXPECT_EQ(started()[0], "assets/game/levels/cat/voice_cat.mp3");
  for (int i = 0; i < 200 && started().size() < 3; ++i) f.rt().advance(100);
  ASSERT_GE(started().size(), 3u);
  EXPECT_EQ(started()[1], "assets/game/levels/cat/cat.mp3");
  EXPECT_EQ(slides().current(), 2) << "autoplay moved on after the sound and its delay";
  EXPECT_EQ(started()[2], "assets/game/levels/dog/voice_dog.mp3");
  auto* title = dynamic_cast<platform::Text*>(view->children()[2]->asGroup()->children()[1].get());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), tamsel::utilities::upperCase(title->text()));
  EXPECT_FALSE(title->text().empty());
}

TEST_F(SlideViewFixture, SwipesMoveBeforeLiftingAndWrapAround) {
  open();
  const float cx = f.run().use<tamsel::Globals>().centerX;
  f.rt().advance(1000);
  ASSERT_FALSE(slides().touchesBlocked());
  // 10 units and lifted: the pictures glide back.
  touch(TouchPhase::Began, 200);
  touch(TouchPhase::Moved, 190);
  touch(TouchPhase::Ended, 190);
  f.rt().advance(700);
  EXPECT_EQ(slides().current(), 1);
  EXPECT_FLOAT_EQ(xOf(1), cx);
  // To the right from the first card: the last one.
  touch(TouchPhase::Began, 100);
  touch(TouchPhase::Moved, 111);
  EXPECT_EQ(slides().current(), 14) << "an 11-unit move slides before the finger lifts";
  touch(TouchPhase::Ended, 111);
  f.rt().advance(1300);

  // Twenty slides to the left, each as soon as touches are taken again.
  std::size_t most = 0;
  for (int i = 0; i < 20; ++i) {
    touch(TouchPhase::Began, 200);
    touch(TouchPhase::Moved, 180);
    touch(TouchPhase::Ended, 180);
    for (int k = 0; k < 80 && slides().touchesBlocked(); ++k) {
      f.rt().step();
      most = std::max(most, slides().containers().size());
    }
  }
  EXPECT_LE(most, 4u) << "the current card, its neighbours and the one leaving";
  EXPECT_EQ(slides().current(), (14 + 20 - 1) % 14 + 1);
  EXPECT_FLOAT_EQ(xOf(slides().current()), cx) << "the current card ends exactly centred";
  EXPECT_EQ(slides().containers().size(), 3u);
}

TEST_F(SlideViewFixture, TouchesDuringASlideChangeNothing) {
  open();
  f.rt().advance(1000);
  touch(TouchPhase::Began, 200);
  touch(TouchPhase::Moved, 180);
  touch(TouchPhase::Ended, 180);
  EXPECT_EQ(slides().current(), 2);
  f.rt().advance(300);
  touch(TouchPhase::Began, 200);
  touch(TouchPhase::Moved, 150);
  touch(TouchPhase::Ended, 150);
  EXPECT_EQ(slides().current(), 2);
}

TEST_F(SlideViewFixture, SetsOfOneOrTwoCardsAndJumps) {
  for (std::size_t n : {1u, 2u}) {
    SCOPED_TRACE(n);
    open({}, n);
    f.rt().advance(1000);
    for (int i = 0; i < 3; ++i) {
      touch(TouchPhase::Began, 200);
      touch(TouchPhase::Moved, 180);
      touch(TouchPhase::Ended, 180);
      f.rt().advance(1300);
    }
    EXPECT_LE(slides().containers().size(), n);
    EXPECT_FLOAT_EQ(xOf(slides().current()), f.run().use<tamsel::Globals>().centerX);
    slides().destroy();
    view->removeSelf();
  }
  open();
  f.rt().advance(1000);
  slides().jumpToImage(8);
  EXPECT_EQ(slides().current(), 8);
  EXPECT_TRUE(slides().containers().count(7) && slides().containers().count(9));
  EXPECT_EQ(slides().containers().size(), 3u);
}

TEST(ObjectContainer, ThePictureCoversTheBox) {
  struct Case {
    float imageW, imageH;
    std::optional<float> border;
    float scale, clipW, clipH;
  } cases[] = {{400, 300, std::nullopt, 2, 800, 480}, {1000, 400, std::nullopt, 1.2f, 800, 480}, {400, 300, 10, 1.95f, 780, 460}};
  for (const auto& c : cases) {
    auto image = platform::newRect(nullptr, 0, 0, c.imageW, c.imageH);
    auto group = engines::newObjectContainer(image, 800, 480, c.border, std::string("#ff0000"));
    auto clip = group->children()[c.border ? 1 : 0];
    EXPECT_FLOAT_EQ(image->xScale, c.scale);
    EXPECT_FLOAT_EQ(image->yScale, c.scale);
    EXPECT_FLOAT_EQ(clip->width(), c.clipW);
    EXPECT_FLOAT_EQ(clip->height(), c.clipH);
  }
}

TEST(TextCase, AccentedLettersToo) {
  EXPECT_EQ(tamsel::utilities::upperCase("häst åka öl straße é ÿ x1"), "HÄST ÅKA ÖL STRAßE É Ÿ X1");
}

}  // namespace
