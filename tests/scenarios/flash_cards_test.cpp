// The flash cards through the mode gallery: voice then sound, swipes that slide before the
// finger lifts, wrapping at both ends, never more than four pictures over many slides, and
// autoplay moving on after each card's sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario.hpp"

using scenario::Json;
using scenario::Scenario;
using scenario::Script;

namespace {

Scenario startingIn(const std::string& host) {
  testing_support::RunOptions o;
  o.startScene = "scenes.gallery." + host;
  return Scenario(o);
}

std::vector<const Json*> cards(const Json& dump) {
  std::vector<const Json*> out;
  scenario::collect(dump, [](const Json& n) { return n.value("name", "").rfind("card_", 0) == 0; }, out);
  return out;
}

// The horizontal centre of the visible screen, from the view's touch layer, which spans it.
float screenCentre(const Json& dump) {
  auto* layer = scenario::find(dump, "flashcard_touchLayer");
  return layer ? scenario::centre(*layer).first : -1e9f;
}

// The card whose picture stands centred on the screen, or "" when none does.
std::string centred(const Json& dump) {
  for (auto* c : cards(dump))
    if (std::abs(scenario::centre(*c).first - screenCentre(dump)) < 0.01f) return c->value("name", "");
  return "";
}

}  // namespace

TEST(FlashCards, VoiceThenSoundSwipesSlideBeforeLiftingWrapAndKeepFourPicturesAtMost) {
  Script script;
  script.touch(3000, "began", 250, 300).touch(3050, "moved", 239, 300).dump(3700, "held.json").touch(3800, "ended", 239, 300);
  // Back to the first card, then once more to the right: the last one.
  script.touch(5200, "began", 100, 300).touch(5250, "moved", 130, 300).touch(5300, "ended", 130, 300);
  script.touch(6600, "began", 100, 300).touch(6650, "moved", 130, 300).touch(6700, "ended", 130, 300);
  script.dump(7900, "wrapped.json");
  const int slides = 20;
  for (int i = 0; i < slides; ++i) {
    const double t = 8000 + 1400.0 * i;
    script.touch(t, "began", 250, 300).touch(t + 50, "moved", 200, 300).touch(t + 100, "ended", 200, 300);
    script.dump(t + 300, "slide" + std::to_string(i) + ".json");
  }
  const double end = 8000 + 1400.0 * slides;
  script.dump(end, "final.json").quit(end + 200);
  Scenario s = startingIn("flash_cards");
  s.play(script.text);

  auto sounds = s.started();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].first, "assets/game/levels/cat/voice_cat.mp3");
  EXPECT_EQ(sounds[1].first, "assets/game/levels/cat/cat.mp3") << "the card's own sound follows its spoken name";

  Json held = s.dump("held.json");
  ASSERT_FALSE(held.is_null());
  EXPECT_EQ(centred(held), "card_dog") << "an 11-unit move slides to the next card before the finger lifts";
  EXPECT_EQ(centred(s.dump("wrapped.json")), "card_strawberry") << "right of the first card is the last";

  for (int i = 0; i < slides; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(cards(s.dump("slide" + std::to_string(i) + ".json")).size(), 4u);
  }
  Json final = s.dump("final.json");
  // Fourteen cards: twenty slides left from the last card end on the sixth.
  EXPECT_EQ(centred(final), "card_sheep") << "the current card ends exactly centred";
  EXPECT_EQ(cards(final).size(), 3u);
}

TEST(FlashCards, AutoplayMovesOnAfterEachCardsSound) {
  Scenario s = startingIn("flash_cards_autoplay");
  s.play(Script().quit(30000).text);
  std::vector<std::string> names = {"cat", "dog", "cow", "pig"};
  std::vector<std::pair<std::string, double>> starts = s.started();
  ASSERT_GE(starts.size(), 2 * names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(starts[2 * i].first, "assets/game/levels/" + names[i] + "/voice_" + names[i] + ".mp3");
    EXPECT_EQ(starts[2 * i + 1].first, "assets/game/levels/" + names[i] + "/" + names[i] + ".mp3");
  }
  // Each next card starts its voice the delay (1000 ms) and the slide (600 ms) after the sound ended.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    double ended = -1;
    for (auto& e : s.events("sound"))
      if (e["what"] == "end" && e["file"] == starts[2 * i + 1].first) ended = e["t"].get<double>();
    ASSERT_GE(ended, 0) << names[i];
    EXPECT_NEAR(starts[2 * i + 2].second - ended, 1600, 40) << names[i];
  }
}
