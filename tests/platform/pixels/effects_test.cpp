/*
 * Checks running picture effects by name with JSON settings, and drawing one picture over another.
 * A name and its settings go through apply, which gives back a picture, or nothing and a reason in
 * the error string. Good settings are compared with a direct call of the filter, and bad ones by
 * the word their reason must contain.
 */
#include "platform/pixels/effects.hpp"

#include <gtest/gtest.h>

#include "platform/pixels/fixture.hpp"

namespace {

using namespace platform::pixels;
using platform::Json;
using pixels_test::colourRamp;

// The expected pictures come from the filters themselves, so this checks the choice of filter and
// the passing of settings and defaults, not the filters' arithmetic.
TEST(Effects, EachNameRunsItsFilterWithItsSettings) {
  const Bitmap in = colourRamp(24, 20);
  struct Case {
    const char* name;
    Json params;
    Bitmap expected;
  };
  // Null and an empty object both stand for no settings. In gaussianBlur the single size arrives
  // as both the second and fourth arguments. Gradient colours are given from 0 to 1: an alpha of
  // 0.5 is 127.5, expected as 128, and a colour without alpha is opaque.
  const Case cases[] = {
      {"grayscale", nullptr, grayscale(in)},
      {"invert", Json::object(), invert(in)},
      {"sepia", {{"intensity", 0.5}}, sepia(in, 0.5f)},
      {"emboss", {{"intensity", 2}}, emboss(in, 2.0f)},
      {"swirl", {{"intensity", 0.4}}, swirl(in, 0.4f)},
      {"bulge", {{"intensity", 1.7}}, bulge(in, 1.7f)},
      {"opTile", {{"tileSize", 20}, {"angle", 0}, {"scale", 5}}, opTile(in, 20, 0, 5)},
      {"crystallize", {{"tiles", 32}}, crystallize(in, 32)},
      {"frostedGlass", {{"scale", 2}}, frostedGlass(in, 2)},
      {"blur", nullptr, blur(in)},
      {"gaussianBlur", {{"size", 5}, {"sigmaY", 3}}, gaussianBlur(in, 5, 0, 5, 3)},
      {"linearWipe", {{"direction", {0, 1}}, {"smoothness", 1}, {"progress", 0.5}}, linearWipe(in, 0, 1, 1, 0.5f)},
      {"linearGradient",
       {{"color1", {1, 0, 0}}, {"color2", {0, 0, 1, 0.5}}, {"direction", "left"}},
       gradientFill(in, {255, 0, 0, 255}, {0, 0, 255, 128}, GradientDirection::Left)},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<Bitmap> out = apply(c.name, c.params, in, &error);
    ASSERT_TRUE(out) << c.name << ": " << error;
    EXPECT_EQ(*out, c.expected) << c.name;
  }
  // Ties the table to the list of effects: a newly listed effect fails here until it gets a case
  // above.
  EXPECT_EQ(effectNames().size(), std::size(cases));
}

TEST(Effects, EveryEffectRunsOnDefaults) {
  const Bitmap in = colourRamp();
  for (const std::string& name : effectNames()) {
    std::optional<Bitmap> out = apply(name, nullptr, in);
    ASSERT_TRUE(out) << name;
    EXPECT_EQ(out->width(), in.width()) << name;
    EXPECT_EQ(out->height(), in.height()) << name;
  }
}

TEST(Effects, UnknownNamesAndBadSettingsGiveNoPictureAndAReason) {
  const Bitmap in = colourRamp();
  struct Case {
    const char* name;
    Json params;
    const char* mentions;
  };
  // Covers an unknown name, settings that are no object, values of the wrong type, lists that are
  // too short and an unknown word. The last column must appear in the reason.
  const Case cases[] = {
      {"melt", nullptr, "melt"},
      {"swirl", {{"intensity", "lots"}}, "intensity"},
      {"swirl", Json::array({1, 2}), "object"},
      {"opTile", {{"tileSize", true}}, "tileSize"},
      {"linearWipe", {{"direction", Json::array({1})}}, "direction"},
      {"linearGradient", {{"color1", {1, 0}}}, "color1"},
      {"linearGradient", {{"color2", {1, 0, "x"}}}, "color2"},
      {"linearGradient", {{"direction", "diagonal"}}, "direction"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(apply(c.name, c.params, in, &error)) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(Effects, CompositeDrawsOverACopyAndCutsOffTheRest) {
  const Bitmap base(4, 4, {0, 0, 255, 255});
  const Bitmap top(3, 3, {255, 0, 0, 128});
  // Placed at (2, 2), the 3 x 3 top would reach row and column 4, so only its first 2 x 2 pixels
  // land on the base.
  const Bitmap out = composite(base, top, 2, 2);
  EXPECT_EQ(out.pixel(0, 0), base.pixel(0, 0));
  const Rgba mixed = out.pixel(3, 3);
  EXPECT_EQ(mixed.a, 255);
  // Red is 255 * 128 / 255 = 128 and blue keeps 255 * 127 / 255 = 127, give or take one for
  // rounding.
  EXPECT_NEAR(mixed.r, 128, 1);
  EXPECT_NEAR(mixed.b, 127, 1);
  EXPECT_EQ(base.pixel(3, 3), (Rgba{0, 0, 255, 255}));  // the input is untouched
  // Erasing takes away the top's share of the opacity: 255 * (255 - 128) / 255 = 127.
  EXPECT_EQ(composite(base, top, 2, 2, BlendFactors::erase()).pixel(3, 3).a, 127);
}

}  // namespace
