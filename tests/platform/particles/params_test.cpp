/*
 * Checks how particle parameters are read from JSON, as a whole set and one key at a time. Good
 * input is compared field by field; bad input has to give no result plus a message that mentions
 * the culprit. Radii written as a share of the content need a content size passed along, so tests
 * with and without one cover both outcomes.
 */
#include <gtest/gtest.h>

#include "platform/particles/params.hpp"

namespace {

using namespace platform::particles;
using platform::Json;

TEST(ParticleParamsJson, KeysLeftOutKeepTheKitDefaults) {
  std::string error;
  // An empty object is valid input, so each value checked below is a default and not a fallback
  // after an error.
  auto p = paramsFromJson(Json::object(), error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->width, 16);
  EXPECT_EQ(p->height, 16);
  EXPECT_EQ(p->color, (Color{1, 1, 1}));
  EXPECT_EQ(p->startAlpha, 1);
  EXPECT_EQ(p->startScale, 1);
  EXPECT_EQ(p->lifeTime, 1000);
  EXPECT_TRUE(p->endOutsideScreen);
  EXPECT_FALSE(p->bounceVertically);
  EXPECT_FALSE(p->wander);
  EXPECT_EQ(p->emissionShape, EmissionShape::point);
  EXPECT_EQ(p->blendMode, BlendMode::normal);
  EXPECT_FALSE(p->onTouch);
}

// The balloon show's set as the catalogue writes it, with its radius half the content width.
TEST(ParticleParamsJson, ReadsEveryKeyOfACatalogueSet) {
  const Json balloon = Json::parse(R"({
    "image": "assets/game/Particles/snowman.png", "width": 110, "height": 110,
    "startSpeed": 10, "speedChange": -1.7, "startAlpha": 0, "fadeInSpeed": 2,
    "fadeOutDelay": 500, "fadeOutSpeed": 0.01, "weight": -0.1, "endOutsideScreen": false,
    "emissionShape": 1, "radius": {"w": 0.5}, "lifeTime": 10000, "directionSpread": 0.5,
    "wander": true, "wanderInterval": 300, "wanderAmount": 30,
    "color": [1, 0.5, 0], "blendMode": "add", "colorChange": [-0.39, -0.39, -0.39],
    "startRotation": 120, "rotationChange": 35, "rotationSpread": 80, "faceMotion": true,
    "bounceVertically": true, "speedSpread": 200, "alphaSpread": 0.3, "startScale": 0,
    "scaleSpread": 0.4, "scaleInSpeed": 5, "maxScale": 1.5, "flyOutwards": true
  })");
  std::string error;
  auto p = paramsFromJson(balloon, error, ContentSize{1024, 768});
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->image, "assets/game/Particles/snowman.png");
  EXPECT_EQ(p->width, 110);
  EXPECT_EQ(p->speedChange, -1.7);
  EXPECT_EQ(p->startAlpha, 0);
  EXPECT_EQ(p->fadeOutSpeed, 0.01);
  EXPECT_EQ(p->weight, -0.1);
  EXPECT_FALSE(p->endOutsideScreen);
  // The shape is given as a number in JSON, and 1 stands for the line.
  EXPECT_EQ(p->emissionShape, EmissionShape::line);
  // Half of the content width: 0.5 * 1024.
  EXPECT_EQ(p->radius, 512);
  EXPECT_EQ(p->lifeTime, 10000);
  EXPECT_TRUE(p->wander);
  EXPECT_EQ(p->wanderInterval, 300);
  EXPECT_EQ(p->wanderAmount, 30);
  EXPECT_EQ(p->color, (Color{1, 0.5, 0}));
  EXPECT_EQ(p->blendMode, BlendMode::add);
  EXPECT_EQ(p->colorChange.g, -0.39);
  EXPECT_EQ(p->rotationSpread, 80);
  EXPECT_TRUE(p->faceMotion);
  EXPECT_TRUE(p->bounceVertically);
  // Kept as 0 here; the smallest scale of 0.0001 is applied only when a particle is born.
  EXPECT_EQ(p->startScale, 0);
  EXPECT_EQ(p->maxScale, 1.5);
  EXPECT_TRUE(p->flyOutwards);

  auto tall = paramsFromJson(Json{{"radius", {{"h", 0.5}}}}, error, ContentSize{1024, 768});
  ASSERT_TRUE(tall) << error;
  // The "h" form takes its share of the height: 0.5 * 768.
  EXPECT_EQ(tall->radius, 384);
}

TEST(ParticleParamsJson, BadInputIsRefusedNamingTheKey) {
  // Each input is paired with text its message must contain. Keys are case-sensitive, so
  // "lifetime" is unknown, and a number in quotes is not converted. A list may have the right
  // length and still fail on one element, as the colour with "0" does.
  const std::vector<std::pair<Json, std::string>> cases = {
      {Json::array({1, 2}), "JSON object"},
      {{{"lifetime", 400}}, "\"lifetime\""},
      {{{"lifeTime", "400"}}, "\"lifeTime\""},
      {{{"lifeTime", -1}}, "\"lifeTime\""},
      {{{"width", -16}}, "\"width\""},
      {{{"wander", 1}}, "\"wander\""},
      {{{"color", {1, 0}}}, "\"color\""},
      {{{"color", {1, "0", 0}}}, "\"color\""},
      {{{"emissionShape", 3}}, "\"emissionShape\""},
      {{{"blendMode", "multiply"}}, "\"blendMode\""},
      {{{"radius", {{"w", 0.5}}}}, "content size"},
      {{{"radius", {{"x", 0.5}}}}, "\"radius\""},
      {{{"image", nullptr}}, "\"image\""},
  };
  for (const auto& [json, mentions] : cases) {
    std::string error;
    // No content size is passed, which is why a radius of {"w": 0.5} fails here although it is
    // well formed.
    EXPECT_FALSE(paramsFromJson(json, error)) << json.dump();
    EXPECT_NE(error.find(mentions), std::string::npos) << json.dump() << ": " << error;
  }
}

TEST(ParticleParamsJson, ColoursAreClampedToTheUnitRange) {
  std::string error;
  // Components out of range are pulled to the nearest limit, 1.5 to 1 and -0.2 to 0, whereas a
  // negative width or life time is refused.
  auto p = paramsFromJson(Json{{"color", {1.5, -0.2, 0.5}}}, error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->color, (Color{1, 0, 0.5}));
}

TEST(ParticleParamsJson, AFailedSetLeavesTheParametersAsTheyWere) {
  ParticleParams p;
  p.color = Color{0.2, 0.3, 0.4};
  std::string error;
  // The bad element comes last, so writing components as they are read would already have changed
  // red and green. All three have to be checked before the colour is stored.
  EXPECT_FALSE(setParam(p, "color", Json::array({1, 1, "x"}), error));
  EXPECT_EQ(p.color, (Color{0.2, 0.3, 0.4}));
  EXPECT_TRUE(setParam(p, "color", Json::array({1, 0, 0}), error));
  EXPECT_EQ(p.color, (Color{1, 0, 0}));
}

}  // namespace
