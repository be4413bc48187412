/*
 * Plays the card slideshow in a simulated run, where the tests move the clock and post raw touches
 * themselves. The fixture configures the run as at start-up, open() puts a view on the stage, and
 * swipe() sends a whole gesture. Results are read from the current card, the containers alive,
 * their positions on screen, the title and the log of started sounds. Since touches are refused
 * during a slide and the zoom after it, a test has to let time pass between gestures that are
 * meant to count.
 */
#include "engines/flashcard_engine/flashcardSlideView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/config.hpp"
#include "engines/objectContainer.hpp"
#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/levels/levels_flashcard.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"
#include "tamsel/utilities/text_case.hpp"

namespace {

using engines::flashcard_engine::FlashcardSlideView;
using platform::Json;
using platform::RawTouch;
using platform::TouchPhase;

// A run configured as the game starts up, with the fourteen cards of the level list.
struct SlideViewFixture : ::testing::Test {
  testing_support::RunFixture f;
  Json cards;
  platform::GroupPtr view;

  // runConfig comes first because it sets the content area, from which the screen coordinates are
  // then refreshed.
  SlideViewFixture() {
    app::runConfig(f.run());
    f.run().use<tamsel::ui::UI>().refreshGlobalScreenCoordinates();
    f.run().use<tamsel::sound::Sound>().init(f.run().use<tamsel::configuration::App>().getSoundConfig());
  }
  FlashcardSlideView& slides() { return f.run().use<FlashcardSlideView>(); }
  tamsel::Globals& g() { return f.run().use<tamsel::Globals>(); }
  void open(FlashcardSlideView::Options o = {}, std::size_t count = 14) {
    auto& list = f.run().use<tamsel::levels::LevelsFlashcard>();
    list.init();
    // A copy, so shortening it leaves the level list whole for the next open().
    cards = *list.getLevels();
    // The min keeps the start of the erased range within the list when count exceeds its length; a
    // count of 2 keeps the first two cards.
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
  void touch(TouchPhase phase, float x, float y = 240) {
    // One step for each posted touch, so the phases are handled one at a time and a test can look
    // at the view between them.
    f.rt().post(RawTouch{phase, 1, x, y});
    f.rt().step();
  }
  void swipe(float from, float to) {
    // The finger jumps in a single move, so the distance the view sees is to - from; a negative
    // one goes on to the next card.
    touch(TouchPhase::Began, from);
    touch(TouchPhase::Moved, to);
    touch(TouchPhase::Ended, to);
  }
  // The content x of a card's centre.
  float xOf(int position) { return view->x + slides().containers().at(position)->x; }
  std::string title() {
    // Relies on the order of the children: the bar is the view's last child and the text the bar's
    // last. Anything else in that place makes the cast throw.
    auto* bar = view->children().back()->asGroup();
    return dynamic_cast<platform::Text&>(*bar->children().back()).text();
  }
};

TEST_F(SlideViewFixture, VoiceThenSoundThenTheNextCardInAutoplay) {
  FlashcardSlideView::Options autoPlay;
  autoPlay.autoPlay = true;
  open(autoPlay);
  f.rt().advance(250);
  EXPECT_TRUE(started().empty()) << "the first card starts 300 ms after the view";
  f.rt().advance(100);
  ASSERT_EQ(started().size(), 1u);
  EXPECT_EQ(started()[0], "assets/game/levels/cat/voice_cat.mp3");
  EXPECT_EQ(title(), "CAT") << "an item without text shows its name, translated, in upper case";
  // Waits for the third sound for at most 200 * 100 ms = 20 s, so a chain that stalls fails at the
  // next check and does not hang the test.
  for (int i = 0; i < 200 && started().size() < 3; ++i) f.rt().advance(100);
  ASSERT_GE(started().size(), 3u);
  EXPECT_EQ(started()[1], "assets/game/levels/cat/cat.mp3");
  EXPECT_EQ(slides().current(), 2) << "autoplay moved on after the sound and its delay";
  EXPECT_EQ(started()[2], "assets/game/levels/dog/voice_dog.mp3");
  f.rt().advance(700);
  EXPECT_EQ(title(), "DOG");

  // destroy switches autoplay off: the chain ends after the current card.
  slides().destroy();
  // As long as the longest wait above, which gives a chain still running ample time to reach
  // another card.
  f.rt().advance(20000);
  EXPECT_EQ(slides().current(), 2);
}

TEST_F(SlideViewFixture, SwipesMoveBeforeLiftingAndWrapAround) {
  open();
  f.rt().advance(1000);
  ASSERT_FALSE(slides().touchesBlocked()) << "touches are taken from 900 ms after the view";
  // 10 units and lifted: the pictures glide back.
  swipe(200, 190);
  f.rt().advance(700);
  EXPECT_EQ(slides().current(), 1);
  EXPECT_FLOAT_EQ(xOf(1), g().centerX);
  // The next card waits one full width to the right: the centre lies half a width from the left
  // side, this one 1.5 widths.
  EXPECT_FLOAT_EQ(xOf(2), g().leftSide + 1.5f * g().w);
  // To the right from the first card: the last one, before the finger lifts.
  touch(TouchPhase::Began, 100);
  touch(TouchPhase::Moved, 111);
  EXPECT_EQ(slides().current(), 14) << "an 11-unit move slides before the finger lifts";
  touch(TouchPhase::Ended, 111);
  f.rt().advance(1300);

  // An animation of someone else's survives the view's slides.
  auto other = platform::newRect(&f.rt().display().stage(), 0, 0, 10, 10);
  platform::TweenParams p;
  // Long enough to be still running after all twenty slides, so the cancel at the end can find it.
  p.time = 100000;
  p.set(platform::Prop::X, 1000);
  f.rt().tweens().to(other, std::move(p));

  // Twenty slides to the left, each as soon as touches are taken again.
  std::size_t most = 0;
  for (int i = 0; i < 20; ++i) {
    swipe(200, 180);
    // Stepping frame by frame catches the highest number of containers during a slide, not just
    // the number at rest. The limit of 80 steps ends the wait if touches stay blocked.
    for (int k = 0; k < 80 && slides().touchesBlocked(); ++k) {
      f.rt().step();
      most = std::max(most, slides().containers().size());
    }
  }
  EXPECT_LE(most, 4u) << "the current card, its neighbours and the one leaving";
  // Positions count from 1, hence the shift before and after the remainder: 33 % 14 + 1 = 6. From
  // 14 the first slide leads to 1 and the nineteen after it to 20, which wraps to 6.
  EXPECT_EQ(slides().current(), (14 + 20 - 1) % 14 + 1);
  EXPECT_FLOAT_EQ(xOf(slides().current()), g().centerX) << "the current card ends exactly centred";
  EXPECT_EQ(slides().containers().size(), 3u);
  EXPECT_EQ(f.rt().tweens().cancel(other.get()), 1) << "the slides cancelled only their own tweens";
}

TEST_F(SlideViewFixture, TouchesDuringASlideOrZoomChangeNothing) {
  open();
  f.rt().advance(1000);
  swipe(200, 180);
  EXPECT_EQ(slides().current(), 2);
  // The swipes that follow cover 50 units, far past the 10 that still glide back, so only the
  // blocking can keep card 2 in place.
  f.rt().advance(300);  // mid-slide
  swipe(200, 150);
  EXPECT_EQ(slides().current(), 2);
  f.rt().advance(500);  // the new card's zoom
  swipe(200, 150);
  EXPECT_EQ(slides().current(), 2);
}

TEST_F(SlideViewFixture, SetsOfOneOrTwoCards) {
  for (std::size_t n : {1u, 2u}) {
    SCOPED_TRACE(n);
    open({}, n);
    f.rt().advance(1000);
    // With two cards the position goes 1, 2, 1, 2 and the last swipe leaves it at 2; with one card
    // every slide comes back to 1.
    for (float to : {180.f, 220.f, 180.f, 190.f}) {  // left, right, left, and one that glides back
      swipe(200, to);
      f.rt().advance(1300);
    }
    EXPECT_EQ(slides().containers().size(), n);
    EXPECT_EQ(slides().current(), n == 1 ? 1 : 2);
    EXPECT_FLOAT_EQ(xOf(slides().current()), g().centerX);
    if (n == 2) {
      EXPECT_FLOAT_EQ(xOf(1), g().leftSide + 1.5f * g().w) << "the other card waits off screen";
    }
    // The view is taken down before the next size opens, so its cards and touch handling do not
    // mix with the new ones.
    slides().destroy();
    view->removeSelf();
  }
}

TEST_F(SlideViewFixture, JumpsCreateWhatTheyNeedAndRestartingACardGrowsItAgain) {
  open();
  f.rt().advance(1000);
  // From card 1 neither 8 nor its neighbours exist yet; the jump has to create 7, 8 and 9 and drop
  // the earlier containers.
  slides().jumpToImage(8);
  EXPECT_EQ(slides().current(), 8);
  std::vector<int> positions;
  for (auto& [p, c] : slides().containers()) positions.push_back(p);
  EXPECT_EQ(positions, (std::vector<int>{7, 8, 9}));
  EXPECT_FLOAT_EQ(xOf(8), g().centerX);
  f.rt().advance(700);
  auto card = slides().containers().at(8);
  EXPECT_FLOAT_EQ(card->xScale, 1.05f);
  slides().jumpToImage(8);
  f.rt().advance(700);
  // The zoom multiplies the scale the card has at that moment, so a second start gives 1.1025 and
  // not 1.05 again.
  EXPECT_NEAR(card->xScale, 1.05f * 1.05f, 1e-5);
  swipe(200, 180);
  f.rt().advance(1300);
  EXPECT_FLOAT_EQ(card->xScale, 1) << "moving away sets the card back to scale 1";
}

TEST(ObjectContainer, ThePictureCoversTheBox) {
  // The scale is the larger of the two ratios, so no gap is left: 800 / 400 = 2 beats 480 / 300 =
  // 1.6, and for 1000 by 400 the height decides with 1.2. A border of 10 takes 20 off each side of
  // the box first: 780 / 400 = 1.95.
  struct Case {
    float imageW, imageH;
    std::optional<float> border;
    float scale, clipW, clipH;
  } cases[] = {{400, 300, std::nullopt, 2, 800, 480}, {1000, 400, std::nullopt, 1.2f, 800, 480}, {400, 300, 10, 1.95f, 780, 460}};
  for (const auto& c : cases) {
    auto image = platform::newRect(nullptr, 0, 0, c.imageW, c.imageH);
    auto group = engines::newObjectContainer(image, 800, 480, c.border, std::string("#ff0000"));
    // With a border the clipped group is the second child, without one the first.
    auto clip = group->children()[c.border ? 1 : 0];
    EXPECT_FLOAT_EQ(image->xScale, c.scale);
    EXPECT_FLOAT_EQ(image->yScale, c.scale);
    EXPECT_FLOAT_EQ(clip->width(), c.clipW);
    EXPECT_FLOAT_EQ(clip->height(), c.clipH);
  }
}

TEST(TextCase, AccentedLettersToo) {
  // The sharp s has no single capital and stays, and the capital of ÿ lies outside the Latin-1
  // range, so shifting by the usual distance of 32 would miss it.
  EXPECT_EQ(tamsel::utilities::upperCase("häst åka öl straße é ÿ x1"), "HÄST ÅKA ÖL STRAßE É Ÿ X1");
}

}  // namespace
