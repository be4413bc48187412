/*
 * Checks which cover effects a device is offered, how the current one is chosen and what layer it
 * gives for a picture. The position in the list is shared through the globals' scratchMode, which
 * counts from 1, so the tests set it before asking for the effects and read it back after each
 * step. A cover is either a tinted pattern or the picture itself under a filter, and a cover whose
 * image cannot be loaded comes back without a layer.
 */
#include "engines/scratch/FilterEffects.hpp"

#include <gtest/gtest.h>

#include "scratch_fixture.hpp"

using engines::scratch::FilterEffects;
using scratch_testing::appWith;
using scratch_testing::Json;
using scratch_testing::record;
using scratch_testing::ScratchRun;
using scratch_testing::scratchEntry;

namespace {

Json oneCat() { return appWith({scratchEntry(Json::array({record("cat", "Cat")}))}); }

}  // namespace

TEST(FilterEffects, TheEffectButtonCyclesThroughTheDevicesListAndBack) {
  const std::vector<std::string> seven{"solidColor", "blackAndWhite", "swirl", "opTile", "bulge", "crystallize", "invert"};
  const std::vector<std::string> six{"solidColor", "blackAndWhite", "swirl", "opTile", "bulge", "invert"};
  struct Case {
    bool precise, oniOS;
    const std::vector<std::string>& list;
  };
  // "crystallize" is offered only with high shader precision and off iOS; the other three
  // combinations get the list of six.
  const Case cases[] = {{true, false, seven}, {false, false, six}, {true, true, six}, {false, true, six}};
  for (auto& c : cases) {
    ScratchRun r(oneCat());
    // Both device settings are in place before the effects are first asked for in this run.
    r.rt().system().profile().highPrecisionShaders = c.precise;
    r.globals().oniOS = c.oniOS;
    auto& effects = r.run().use<FilterEffects>();
    ASSERT_EQ(effects.effects(), c.list);
    std::vector<std::string> seen{effects.getCurrentEffectName()};
    // Valid modes start at 1, so a mode without a value shows up as 0 and fails the check below.
    std::vector<int> modes{r.globals().scratchMode.value_or(0)};
    for (size_t i = 0; i < c.list.size(); ++i) {
      effects.nextEffect();
      seen.push_back(effects.getCurrentEffectName());
      modes.push_back(r.globals().scratchMode.value_or(0));
    }
    std::vector<std::string> expected = c.list;
    expected.push_back(c.list.front());
    EXPECT_EQ(seen, expected);
    // One step more than the list is long shows the wrap: with six effects, i = 5 gives mode 6 and
    // i = 6 gives 1 again.
    for (size_t i = 0; i < modes.size(); ++i) EXPECT_EQ(modes[i], static_cast<int>(i % c.list.size()) + 1);
  }
}

TEST(FilterEffects, AScratchModeWithinTheListIsKeptAndAnyOtherStartsAtTheFirst) {
  struct Case {
    std::optional<int> mode;
    std::string effect;
    int kept;
  };
  // The run's default device has the list of seven, so 7 is the last mode kept and 8 the first
  // that falls back to 1.
  const Case cases[] = {{std::nullopt, "solidColor", 1}, {3, "swirl", 3}, {7, "invert", 7},
                        {8, "solidColor", 1},            {0, "solidColor", 1}, {-2, "solidColor", 1}};
  for (auto& c : cases) {
    ScratchRun r(oneCat());
    r.globals().scratchMode = c.mode;
    auto& effects = r.run().use<FilterEffects>();
    SCOPED_TRACE(c.mode ? std::to_string(*c.mode) : "no value");
    EXPECT_EQ(effects.getCurrentEffectName(), c.effect);
    EXPECT_EQ(r.globals().scratchMode, c.kept);
  }
}

TEST(FilterEffects, TheTintedPatternChangesEachTimeWhileFiltersCopyThePicture) {
  ScratchRun r(oneCat());
  auto& effects = r.run().use<FilterEffects>();
  const std::string picture = "assets/game/levels/cat/level.png";
  std::vector<platform::Color> tints;
  for (int i = 0; i < 4; ++i) {
    auto cover = effects.getCurrentEffect(picture, 200, 150);
    ASSERT_TRUE(cover.layer);
    ASSERT_TRUE(cover.tint);
    EXPECT_EQ(cover.effect, "solidColor");
    EXPECT_EQ(cover.layer->tint, *cover.tint);
    EXPECT_NE(cover.layer->file.find("patterns_"), std::string::npos);
    EXPECT_FALSE(cover.layer->fillEffect);
    // The pattern covers the box: one side matches, the other may overhang.
    EXPECT_GE(cover.layer->width(), 200 - 0.01f);
    EXPECT_GE(cover.layer->height(), 150 - 0.01f);
    tints.push_back(*cover.tint);
  }
  // Tints may repeat from one cover to the next; the test fails only if all four are equal.
  EXPECT_FALSE(tints[0] == tints[1] && tints[1] == tints[2] && tints[2] == tints[3]);

  const std::pair<const char*, const char*> filters[] = {{"blackAndWhite", "filter.grayscale"}, {"swirl", "filter.swirl"},
                                                         {"opTile", "filter.opTile"},           {"bulge", "filter.bulge"},
                                                         {"crystallize", "filter.crystallize"}, {"invert", "filter.invert"}};
  // The pairs follow the order of the effects list after "solidColor", since each round moves on
  // by exactly one effect.
  for (auto& [effect, filter] : filters) {
    effects.nextEffect();
    ASSERT_EQ(effects.getCurrentEffectName(), effect);
    auto cover = effects.getCurrentEffect(picture, 200, 150);
    ASSERT_TRUE(cover.layer);
    EXPECT_EQ(cover.effect, effect);
    EXPECT_FALSE(cover.tint);
    EXPECT_EQ(cover.layer->file, picture);
    ASSERT_TRUE(cover.layer->fillEffect);
    EXPECT_EQ(cover.layer->fillEffect->name, filter);
    EXPECT_FLOAT_EQ(cover.layer->x, 0);
    // The CPU filter knows the effect and its settings.
    EXPECT_TRUE(cover.layer->drawnTexture() != cover.layer->texture()) << effect;
  }
}

TEST(FilterEffects, AMissingPatternOrPictureGivesNoLayerAndALogLine) {
  ScratchRun r(oneCat());
  auto& effects = r.run().use<FilterEffects>();
  // Moves on from the tinted pattern to an effect that loads the picture itself, so the missing
  // file matters.
  effects.nextEffect();
  auto cover = effects.getCurrentEffect("assets/game/levels/none/level.png", 100, 100);
  EXPECT_FALSE(cover.layer);
  // The effect's name is filled in even when there is no layer, so callers must test the layer.
  EXPECT_EQ(cover.effect, "blackAndWhite");
  EXPECT_TRUE(r.printed("cannot load the cover image"));
}
