/*
 * Checks how a font size is fitted to a box and how a font file is chosen, using real text
 * measurement. Expected sizes are not written down as numbers, since they depend on the installed
 * font; the tests instead measure at the returned size and at the next one up. The selection tests
 * build separate runs over small resource folders, so that the configuration decides which path
 * comes out.
 */
#include "tamsel/fonts/fonts.hpp"

#include <gtest/gtest.h>

#include "platform/display/text.hpp"
#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/translation/translation.hpp"

using testing_support::RunFixture;
using testing_support::RunOptions;
using tamsel::fonts::Fonts;

namespace {

// Strictly smaller on both sides: text exactly as wide or as high as the box does not count as
// inside.
bool inside(const std::string& font, int size, const std::string& text, float w, float h) {
  auto m = platform::measureText(font, static_cast<float>(size), text);
  return m.width < w && m.height < h;
}

}  // namespace

// Holds for whichever font is installed: the game's own, or the system's stand-in.
TEST(Fonts, OptimalSizeIsTheLargestThatStaysStrictlyInside) {
  RunFixture fx;
  auto& fonts = fx.run().use<Fonts>();
  const std::string& font = fonts.defaultFont;
  // Either side can be the one that decides: "Mehr Spiele" in 90 x 1000 is held by the width, "i"
  // in 1000 x 30 by the height. One text has two lines.
  struct Case {
    std::string text;
    float w, h;
  } cases[] = {{"More games", 200, 50}, {"More games", 32, 480}, {"FLER SPEL", 320, 40},
               {"Mehr Spiele", 90, 1000}, {"i", 1000, 30}, {"Two\nlines", 300, 300}};
  for (auto& c : cases) {
    int s = fonts.getOptimalSize(font, c.text, c.w, c.h);
    // A size of 0 means that nothing fits, so measuring on would prove nothing.
    ASSERT_GT(s, 0) << c.text;
    EXPECT_TRUE(inside(font, s, c.text, c.w, c.h)) << c.text << " at " << s;
    EXPECT_FALSE(inside(font, s + 1, c.text, c.w, c.h)) << c.text << " at " << s + 1;
  }
  // The upward search from size 1, as a reference.
  int linear = 1;
  while (inside(font, linear, "More games", 200, 50)) ++linear;
  // The loop stops at the first size that no longer fits, so the answer is one below it.
  EXPECT_EQ(fonts.getOptimalSize(font, "More games", 200, 50), linear - 1);

  EXPECT_EQ(fonts.getOptimalSize(font, "More games", 200, 0.5f), 0) << "lower than the text at size 1";
  EXPECT_EQ(fonts.getOptimalSize(font, "More games", 0, 100), 0);
}

TEST(Fonts, TheBoxDefaultsToTheVisibleScreen) {
  RunFixture fx;
  auto& fonts = fx.run().use<Fonts>();
  auto& g = fx.run().use<tamsel::Globals>();
  // Set after the fonts object was obtained, so the defaults must be read at the call. With a
  // width of 100 given, just the height of 60 comes from here.
  g.w = 320;
  g.h = 60;
  EXPECT_EQ(fonts.getOptimalSize(fonts.defaultFont, "Hello"), fonts.getOptimalSize(fonts.defaultFont, "Hello", 320, 60));
  EXPECT_EQ(fonts.getOptimalSize(fonts.defaultFont, "Hello", 100), fonts.getOptimalSize(fonts.defaultFont, "Hello", 100, 60));
}

TEST(Fonts, LetterCountSearchAgainstTheWidthAlone) {
  RunFixture fx;
  auto& fonts = fx.run().use<Fonts>();
  // Measures a row of eight "a" against 120, with no limit on height.
  auto [size, height] = fonts.calculateOptimalFontSize(8, 120, fonts.defaultFont);
  ASSERT_GT(size, 0);
  EXPECT_LT(platform::measureText(fonts.defaultFont, size, "aaaaaaaa").width, 120);
  EXPECT_GE(platform::measureText(fonts.defaultFont, size + 1, "aaaaaaaa").width, 120);
  // The height belongs to size + 1, the first size that is too wide, and not to the size returned
  // with it.
  EXPECT_FLOAT_EQ(height, platform::measureText(fonts.defaultFont, size + 1, "aaaaaaaa").height);
}

TEST(Fonts, TheLanguagePicksTheConfiguredFont) {
  RunFixture fx;
  auto& fonts = fx.run().use<Fonts>();
  EXPECT_EQ(fonts.defaultFont, fonts.font.at("LilitaOne"));
  EXPECT_EQ(fonts.font.at("LilitaOne"), std::string(PELLOMAR_RESOURCE_DIR) + "/tamsel/fonts/LilitaOne-Regular.ttf");
  EXPECT_EQ(fonts.font.at("Kreon"), std::string(PELLOMAR_RESOURCE_DIR) + "/tamsel/fonts/Kreon-Regular.ttf");
  EXPECT_EQ(fonts.getFont(), fonts.defaultFont);

  testing_support::TempDir res;
  testing_support::writeText(res.path() + "/configuration/app.json",
                             R"({"fonts": {"default": "fonts/d.ttf", "ja": "fonts/ja.ttf"}})");
  // Reused below for a third run; changing resourceDir there does not affect the run already built
  // from it.
  RunOptions o;
  o.resourceDir = res.path();
  RunFixture custom(o);
  auto& f = custom.run().use<Fonts>();
  EXPECT_EQ(f.defaultFont, res.path() + "/fonts/d.ttf") << "the device language (en) has no entry";
  f.setLanguage("ja");
  EXPECT_EQ(f.defaultFont, res.path() + "/fonts/ja.ttf");
  // Going back to a language without an entry must return to the configured default rather than
  // keep the Japanese font.
  f.setLanguage("en");
  EXPECT_EQ(f.defaultFont, res.path() + "/fonts/d.ttf");
  EXPECT_TRUE(testing_support::printed(custom.rt(), "[fonts] setting language to en"));

  // An empty folder has neither a configuration nor font files, so the built-in path is formed
  // without the file being there.
  testing_support::TempDir bare;
  o.resourceDir = bare.path();
  RunFixture none(o);
  auto& n = none.run().use<Fonts>();
  n.setLanguage("ja");
  EXPECT_EQ(n.defaultFont, bare.path() + "/tamsel/fonts/LilitaOne-Regular.ttf");
}

TEST(Fonts, AFontTheResourcesLackFallsBackToTheDefaultWithOneWarning) {
  RunFixture fx;
  auto& fonts = fx.run().use<Fonts>();
  // A path relative to the resources comes back as the full path when the file exists.
  EXPECT_EQ(fonts.resolve("tamsel/fonts/Kreon-Regular.ttf"), fonts.font["Kreon"]);
  EXPECT_EQ(fonts.resolve("Cipitillo.otf"), fonts.defaultFont);
  EXPECT_EQ(fonts.resolve("Cipitillo.otf"), fonts.defaultFont);
  int warnings = 0;
  // Both parts must be on the same line, so warnings about other fonts are not counted. Two
  // lookups of the same name must give one warning.
  for (auto& line : testing_support::consoleLines(fx.rt()))
    if (line.find("WARNING:") != std::string::npos && line.find("Cipitillo.otf") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}
