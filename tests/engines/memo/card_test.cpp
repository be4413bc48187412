/*
 * Drives a single memo card through taps, flips, matches and mode switches, checking its stacking,
 * colours, height and callbacks as the test moves time on. A flip clicks and takes the selected
 * stroke at once, raises the face halfway and reports after 300 ms; a flip back shows the back
 * first and reports when it lands. In between, isFlipping stays true, so it means face up or
 * turning rather than moving. A match ends that state without a hop.
 */
#include "engines/memo/card.hpp"

#include <gtest/gtest.h>

#include "memo_fixture.hpp"

using engines::memo::Card;
using engines::memo::CardCallbacks;
using engines::memo::CardObject;
using engines::memo::CardSettings;
using memo_testing::Json;
using memo_testing::kClick;
using memo_testing::MemoRun;

namespace {

// The five colours all differ, so a check on a fill or stroke tells which state the card shows.
const Json kColors = {{"front_background", "#ffffff"}, {"back_color", "#5b8e7d"}, {"match", "#b8e0a8"},
                      {"stroke_match", "#3c9d4e"},     {"stroke_selected", "#f4d35e"}};

platform::Color hex(const char* text) { return *platform::parseColor(text); }

// One card of 100 units at (160, 300) on the board, with its callbacks counted.
struct OneCard {
  // The callbacks capture this, so a OneCard must stay where it was built; a copy's card would
  // still report to the first object. For a refused type, Card::create throws out of this
  // constructor.
  explicit OneCard(bool toddler = false, std::string type = "image", std::string picture = "assets/game/levels/cat/thumb.png") {
    settings.width = settings.height = 100;
    settings.isToddlerMode = toddler;
    settings.type = std::move(type);
    settings.colors = kColors;
    settings.shadowImage = "assets/game/levels/dog/thumb.png";
    CardCallbacks c;
    // Reads allow at the time of the call, so a test can refuse flips after the card is built.
    c.canFlip = [this] { return allow; };
    c.flipped = [this](Card&) { ++flipped; };
    c.flippedBack = [this](Card&) { ++flippedBack; };
    card = Card::create(m.run(), settings, CardObject{"cat", std::move(picture), 2}, c);
    m.board->insert(card->card());
    card->card()->x = 160;
    card->card()->y = 300;
  }
  // The card's group holds the back and the front, and the later child is drawn on top: index 1
  // puts the face over the back, index 0 under it.
  bool faceOnTop() const { return card->card()->indexOf(card->front().group.get()) == 1; }
  platform::Color fill() const { return card->front().back->fill.color; }
  // Needs a stroke colour to be set, as the optional is dereferenced unchecked.
  platform::Color stroke() const { return *card->front().back->strokeColor; }

  // Declared before card, so on destruction this struct lets go of the card before the run and its
  // board go.
  MemoRun m;
  CardSettings settings;
  std::shared_ptr<Card> card;
  bool allow = true;
  int flipped = 0, flippedBack = 0;
};

}  // namespace

TEST(MemoCard, ItIsNamedForDumpsAndBuiltAsTwoBasesOfExactlyItsSize) {
  OneCard c;
  EXPECT_EQ(c.card->getName(), "CARD cat [2]");
  EXPECT_EQ(c.card->card()->name, "CARD cat [2]");
  EXPECT_EQ(c.settings.cornerRadius, 5);
  auto& base = *c.card->back().back;
  EXPECT_FLOAT_EQ(base.width() + base.strokeWidth, 100);  // b = ceil(3) = 3, stroke straddling the edge
  EXPECT_FLOAT_EQ(base.strokeWidth, 3);
  EXPECT_EQ(base.fill.color, hex("#5b8e7d"));
  auto& face = *c.card->front().object;
  // The longer side may take 80 of the card's 100 units; the extra 0.01 allows for float scaling.
  EXPECT_LE(std::max(face.width(), face.height()), 80.01f);
  auto& shadow = *c.card->back().object;
  EXPECT_FLOAT_EQ(shadow.width(), 80);
  EXPECT_EQ(shadow.fillEffect->name, "filter.emboss");
  EXPECT_FLOAT_EQ(shadow.alpha, 0.5f);
  EXPECT_FALSE(c.faceOnTop());
  EXPECT_EQ(c.fill(), hex("#ffffff"));
}

TEST(MemoCard, AFlipHopsShowsTheFaceAtItsTopAndLandsAt300Ms) {
  OneCard c;
  c.m.tap(*c.card->card());
  EXPECT_TRUE(c.card->isFlipping());
  EXPECT_EQ(c.m.count(kClick), 1);
  EXPECT_EQ(c.stroke(), hex("#f4d35e"));
  EXPECT_EQ(c.fill(), hex("#ffffff"));
  // Just short of the turning point at 150 ms: the card is already more than 15 units up, but its
  // back still covers the face.
  c.m.advance(130);
  EXPECT_LT(c.card->card()->y, 300 - 15);
  EXPECT_FALSE(c.faceOnTop());
  c.m.advance(30);  // past 150 ms: the face was raised at the top of the hop, on its way down
  EXPECT_TRUE(c.faceOnTop());
  EXPECT_LT(c.card->card()->y, 300 - 15);
  EXPECT_EQ(c.flipped, 0);
  // 130 + 30 + 160 = 320 ms since the tap, 20 past the landing.
  c.m.advance(160);
  EXPECT_EQ(c.flipped, 1);
  EXPECT_FLOAT_EQ(c.card->card()->y, 300);
  // Landing does not end the face-up state; only a flip back or a match does in these tests.
  EXPECT_TRUE(c.card->isFlipping());
}

TEST(MemoCard, TapsOnAMatchedOrFaceUpCardOrWhileTheBoardRefusesDoNothing) {
  struct Case {
    const char* what;
    std::function<void(OneCard&)> prepare;
  };
  const Case cases[] = {
      {"matched", [](OneCard& c) { c.card->match(); }},
      {"face up", [](OneCard& c) { c.card->flip(); c.m.advance(400); }},
      {"refused", [](OneCard& c) { c.allow = false; }},
  };
  for (auto& k : cases) {
    OneCard c;
    k.prepare(c);
    // Counted after prepare, because the face-up case has already clicked and landed once; the tap
    // must add nothing to that.
    int clicks = c.m.count(kClick), flipped = c.flipped;
    c.m.tap(*c.card->card());
    // After 50 ms a wrongly started hop would show in y; the 400 ms below would let it land and
    // call flipped.
    c.m.advance(50);
    EXPECT_EQ(c.m.count(kClick), clicks) << k.what;
    EXPECT_FLOAT_EQ(c.card->card()->y, 300) << k.what;
    c.m.advance(400);
    EXPECT_EQ(c.flipped, flipped) << k.what;
  }
}

TEST(MemoCard, AFlipBackShowsTheBackAtOnceAndStillCountsAsFaceUpUntilItLands) {
  OneCard c;
  c.card->flip();
  c.m.advance(400);
  c.card->flipBack();
  // The order of the groups changes before any time passes, unlike a flip, which waits for the top
  // of the hop.
  EXPECT_FALSE(c.faceOnTop());
  EXPECT_EQ(c.stroke(), hex("#ffffff"));
  c.m.advance(250);
  EXPECT_TRUE(c.card->isFlipping());
  EXPECT_EQ(c.flippedBack, 0);
  // 350 ms in all, past the landing at 300, and only now may the card be turned again.
  c.m.advance(100);
  EXPECT_FALSE(c.card->isFlipping());
  EXPECT_EQ(c.flippedBack, 1);
  EXPECT_FLOAT_EQ(c.card->card()->y, 300);
}

TEST(MemoCard, AMatchChangesColoursOnly) {
  OneCard c;
  c.card->flip();
  c.m.advance(400);
  c.card->match();
  EXPECT_TRUE(c.card->isMatched());
  EXPECT_FALSE(c.card->isFlipping());
  EXPECT_TRUE(c.faceOnTop());
  EXPECT_EQ(c.stroke(), hex("#3c9d4e"));
  EXPECT_EQ(c.fill(), hex("#ffffff"));
  // A hop would have lifted the card by now, so an unchanged y shows that matching starts no
  // movement.
  c.m.advance(50);
  EXPECT_FLOAT_EQ(c.card->card()->y, 300);
}

TEST(MemoCard, ToddlerModeShowsTheFaceAndFillsItWithTheStateColours) {
  OneCard c(true);
  // The back is hidden by its alpha, so the face can be seen before any flip.
  EXPECT_EQ(c.card->back().group->alpha, 0);
  c.m.tap(*c.card->card());
  EXPECT_EQ(c.m.count(kClick), 1);
  // With the face in view all along, the fill marks the selection too; outside this mode it stays
  // white.
  EXPECT_EQ(c.fill(), hex("#f4d35e"));
  c.m.advance(400);
  c.card->flipBack();
  EXPECT_EQ(c.fill(), hex("#ffffff"));
  c.m.advance(400);
  c.card->match();
  EXPECT_EQ(c.fill(), hex("#b8e0a8"));
  EXPECT_EQ(c.stroke(), hex("#3c9d4e"));
}

TEST(MemoCard, SwitchingToddlerModeActsByTheCardsState) {
  OneCard down;
  down.card->changeToddlerMode(true);
  EXPECT_EQ(down.card->back().group->alpha, 0);
  EXPECT_EQ(down.m.count(kClick), 0);
  down.card->changeToddlerMode(false);
  EXPECT_EQ(down.card->back().group->alpha, 1);

  OneCard up;
  // No time passes before the switch, so the card counts as face up from the start of its hop.
  up.card->flip();
  up.card->changeToddlerMode(true);
  EXPECT_EQ(up.m.count(kClick), 2);  // select again, click included
  EXPECT_EQ(up.fill(), hex("#f4d35e"));

  OneCard matched;
  matched.card->match();
  matched.card->changeToddlerMode(true);
  EXPECT_EQ(matched.fill(), hex("#b8e0a8"));
  // A matched card is only recoloured; its back is not hidden as that of a face-down card is.
  EXPECT_EQ(matched.card->back().group->alpha, 1);
}

TEST(MemoCard, ADestroyedCardIsRemovedOnceAndItsHopNeverLands) {
  OneCard c;
  c.m.tap(*c.card->card());
  // Past the raising of the face but 100 ms before the landing, so a landing is still due when the
  // card is destroyed.
  c.m.advance(200);
  c.card->destroy();
  EXPECT_TRUE(c.card->card()->isRemoved());
  EXPECT_EQ(c.m.board->numChildren(), 0u);
  c.card->destroy();
  // 500 ms since the tap: a hop left running would have called flipped long before.
  c.m.advance(300);
  EXPECT_EQ(c.flipped, 0);
}

TEST(MemoCard, TypesOtherThanImageAndMissingPicturesDrawTheBasesOnly) {
  const std::pair<const char*, const char*> refused[] = {{"text", "Text type not tested for memory"},
                                                         {"photo", "Photo type not tested for memory"}};
  for (auto& [type, message] : refused) {
    try {
      OneCard c(false, type);
      // Only the error thrown while building the card is expected here, and its text must match
      // exactly.
      ADD_FAILURE() << type << ": no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  OneCard odd(false, "drawing");
  EXPECT_FALSE(odd.card->front().object);
  EXPECT_FALSE(odd.card->back().object);
  ASSERT_TRUE(odd.card->front().back && odd.card->back().back);

  // The shadow comes from a different file, so a missing picture costs the front its object while
  // the back keeps its own.
  OneCard missing(false, "image", "assets/game/levels/unicorn/thumb.png");
  EXPECT_FALSE(missing.card->front().object);
  EXPECT_TRUE(missing.card->back().object);
  EXPECT_TRUE(missing.m.printed("cannot load the picture"));
}
