/*
 * Checks string, colour and record helpers of Utilities as plain static calls, then uses a
 * RunFixture for the helpers that belong to a run. The button test follows one set of ButtonParams
 * from construction through the child objects to a dispatched tap, so the order of the children
 * matters as much as the callback.
 */
#include "tamsel/utilities/utilities.hpp"

#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "support/test_run.hpp"

using platform::Json;
using tamsel::utilities::ButtonParams;
using tamsel::utilities::Utilities;

TEST(Utilities, SplitDropsEmptyPieces) {
  using V = std::vector<std::string>;
  // Without a second argument the pieces are cut at whitespace. With one, its characters form a
  // set: "-;" cuts "a-b;c" at either character, not at the two together.
  EXPECT_EQ(Utilities::split("two  words"), (V{"two", "words"}));
  EXPECT_EQ(Utilities::split(",a,,b,", ","), (V{"a", "b"}));
  EXPECT_EQ(Utilities::split("\t x \n"), (V{"x"}));
  EXPECT_EQ(Utilities::split("a-b;c", "-;"), (V{"a", "b", "c"}));
  EXPECT_TRUE(Utilities::split(",,", ",").empty());
}

TEST(Utilities, FileExtensionIsTheLastDottedPart) {
  struct Case {
    // A trailing dot does not yield an empty result: "scenes.menu." gives "menu". The lone "." has
    // no piece at all and gives an empty string.
    std::string in, out;
  } cases[] = {{"menu", "menu"}, {"scenes.more_games", "more_games"}, {"a.b.c", "c"}, {"pic.png", "png"},
               {"scenes.menu.", "menu"}, {"a..b", "b"}, {".", ""}};
  for (auto& c : cases) EXPECT_EQ(Utilities::getFileExtension(c.in), c.out) << c.in;
}

TEST(Utilities, ColoursAndRecordSummaries) {
  auto c = Utilities::convertRGB(Json{{"r", 255}, {"g", 51}, {"b", 0}});
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  // Channels go from 0..255 to 0..1, so 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(c[1], 0.2f);
  EXPECT_FLOAT_EQ(c[2], 0.0f);
  EXPECT_EQ(Utilities::jsonToString(Json{{"a", 1}, {"b", "x"}, {"c", {1}}}), "a = 1, b = x, c = array");
  // A value that is not a record gives an empty string and no error.
  EXPECT_EQ(Utilities::jsonToString(Json("text")), "");
}

TEST(Utilities, CreateButtonBuildsTheKindsItKnows) {
  testing_support::RunFixture fx;
  auto& u = fx.run().use<Utilities>();
  Json red = {{"r", 255}, {"g", 0}, {"b", 0}}, white = {{"r", 255}, {"g", 255}, {"b", 255}};
  int taps = 0;
  ButtonParams p;
  p.radius = 20;
  p.width = 100;
  p.height = 40;
  p.label = "Play";
  p.fontSize = 12;
  p.callback = [&](platform::Event&) { return ++taps > 0; };

  // An unknown kind gives null, so callers must check the result.
  EXPECT_EQ(u.createButton(red, 0.5f, white, 2, "triangle", p), nullptr);

  auto circle = u.createButton(red, 0.5f, white, 2, "circle", p);
  ASSERT_TRUE(circle);
  auto plate = std::dynamic_pointer_cast<platform::Circle>(circle->childAt(0));
  ASSERT_TRUE(plate);
  EXPECT_FLOAT_EQ(plate->radius, 20);
  EXPECT_FLOAT_EQ(plate->fill.color.a, 0.5f);
  EXPECT_FLOAT_EQ(plate->strokeWidth, 2);

  auto labelled = u.createButton(red, 1, white, 1, "rectangleText", p);
  ASSERT_EQ(labelled->numChildren(), 2u);
  auto rect = std::dynamic_pointer_cast<platform::RoundedRect>(labelled->childAt(0));
  ASSERT_TRUE(rect);
  EXPECT_FLOAT_EQ(rect->cornerRadius, 4);
  auto text = std::dynamic_pointer_cast<platform::Text>(labelled->childAt(1));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(), "Play");

  platform::Event tap;
  tap.name = platform::EventType::Tap;
  // The tap is sent to the group itself, so the callback has to be reachable there and not just on
  // the plate or the text.
  labelled->dispatchEvent(tap);
  EXPECT_EQ(taps, 1);
}

TEST(Utilities, ReportToGoogleOnceAnswersItsArgument) {
  testing_support::RunFixture fx;
  auto& u = fx.run().use<Utilities>();
  const std::string& first = u.reportToGoogleOnce("com.a");
  EXPECT_EQ(first, "com.a");
  // This compares addresses, not text: a repeated argument must be answered with the same stored
  // string.
  EXPECT_EQ(&u.reportToGoogleOnce("com.a"), &first) << "remembered";
  EXPECT_EQ(u.reportToGoogleOnce("com.b"), "com.b");
}
