/*
 * Exercises the icon buttons and the scene background on a run with simulated touches. Image names
 * are resolved through the icon configuration into a stack of shadow, plate and symbol; touches
 * then go through focus, sound and callback, and the fixture's effects list keeps the order. Later
 * tests cover unknown names, a missing configuration, exchanging a plate, the pixels that reach
 * the screen and the layers of a background. The shared button() builds and places a button, and
 * press() sends a complete touch, by default at its centre.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_run.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using platform::Event;
using tamsel::ui::IconButton;
using ui_testing::UiFixture;

namespace {

// A 60 x 60 button placed at (160, 240), with the effects it has (sounds and calls) in order.
struct Buttons : ::testing::Test {
  UiFixture fx;
  std::vector<std::string> effects;
  void SetUp() override {
    fx.ui().setSoundPlayer([this](const std::string& category, const std::string& name) {
      effects.push_back("sound " + category + "/" + name);
    });
  }
  std::shared_ptr<IconButton> place(std::shared_ptr<IconButton> b) {
    b->x = 160;
    b->y = 240;
    fx.stage().insert(b);
    return b;
  }
  // An sfx of true silences the click, and keepTrackOfState makes the button answer one completed
  // press and no more.
  std::shared_ptr<IconButton> button(bool sfx = false, bool keepTrackOfState = true) {
    return place(fx.ui().createIconButton("settings", "blue", [this](Event& e) {
      // The event's target is held weakly, so it is locked before use; a living button is a group
      // and gives "call group".
      effects.push_back("call " + std::string(e.target.lock() ? e.target.lock()->type() : "none"));
    }, 60, 60, sfx, false, keepTrackOfState));
  }
  void press(float x = 160, float y = 240) {
    fx.touch(platform::TouchPhase::Began, x, y);
    fx.touch(platform::TouchPhase::Ended, x, y);
  }
  std::string file(const std::shared_ptr<platform::Image>& image) const {
    return image ? image->file : std::string("none");
  }
};

}  // namespace

TEST_F(Buttons, LayersFromTheIconConfiguration) {
  struct Case {
    std::optional<std::string> fg, bg;
    bool disableShadow;
    std::vector<std::string> files;  // back to front
  } cases[] = {
      {"settings", "blue", false, {"icon_bg/shadow.png", "icon_bg/blue.png", "icon_fg/settings.png"}},
      {"settings", "blue", true, {"icon_bg/blue.png", "icon_fg/settings.png"}},
      {"tick", "sticker", false, {"icon_bg/sticker.png", "icon_fg/tick.png"}},
      {"grey_star", std::nullopt, false, {"icon_fg/star_shadow.png", "icon_fg/grey_star.png"}},
      {"yellow_star", std::nullopt, false, {"icon_fg/star_shadow.png", "icon_fg/yellow_star.png"}},
      {"yellow_star", "yellow", false, {"icon_bg/shadow.png", "icon_bg/yellow.png", "icon_fg/yellow_star.png"}},
      {std::nullopt, "red", false, {"icon_bg/shadow.png", "icon_bg/red.png"}},
  };
  // The shadow plate goes with a coloured plate unless disableShadow is set, and not with sticker
  // or a button without a plate. A star without a plate brings a shadow of its own, while on a
  // plate it uses the plate's.
  for (auto& c : cases) {
    SCOPED_TRACE(c.fg.value_or("-") + " on " + c.bg.value_or("-"));
    auto b = fx.ui().createIconButton(c.fg, c.bg, nullptr, 60, 40, false, c.disableShadow);
    std::vector<std::string> files;
    for (auto& child : b->children()) {
      auto image = std::dynamic_pointer_cast<platform::Image>(child);
      ASSERT_TRUE(image);
      EXPECT_FLOAT_EQ(image->width(), 60);  // every image stretched to the button's size
      EXPECT_FLOAT_EQ(image->height(), 40);
      files.push_back(image->file.substr(std::string("tamsel/ui/assets/").size()));
    }
    EXPECT_EQ(files, c.files);
    bool shadowPlate = c.bg && *c.bg != "sticker" && !c.disableShadow;
    EXPECT_EQ(b->bgShadow != nullptr, shadowPlate);
    if (shadowPlate) {
      EXPECT_FLOAT_EQ(b->bgShadow->y, 5);
    }
    EXPECT_EQ(b->bg != nullptr, c.bg.has_value());
    EXPECT_EQ(b->fg != nullptr, c.fg.has_value());
    if (!c.bg && c.fg && c.fg->find("star") != std::string::npos) {
      // The star's shadow is the rearmost child and lies 2 lower, against 5 for the shadow of a
      // plate.
      EXPECT_FLOAT_EQ(b->childAt(0)->y, 2);
    }
    // No callback was passed, so no touch listener is attached and touches go on to the objects
    // below.
    EXPECT_FALSE(b->hasEventListener(platform::EventType::Touch));
  }
}

TEST_F(Buttons, PressRules) {
  struct Case {
    const char* what;
    bool sfx, keepTrackOfState;
    int presses;
    std::vector<std::string> effects;
  } cases[] = {
      {"once-only pressed twice", false, true, 2, {"sound clicks/click", "call group"}},
      {"repeatable pressed three times", false, false, 3,
       {"sound clicks/click", "call group", "sound clicks/click", "call group", "sound clicks/click", "call group"}},
      {"silenced", true, true, 1, {"call group"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    effects.clear();
    auto b = button(c.sfx, c.keepTrackOfState);
    // The once-only button gets two presses and has effects from the first; the second still takes
    // and gives back the focus.
    for (int i = 0; i < c.presses; ++i) {
      fx.touch(platform::TouchPhase::Began, 160, 240);
      // Every press takes the focus, the inert ones too.
      EXPECT_EQ(fx.rt().input().focusOf(0), b.get());
      EXPECT_EQ(b->fields["isFocus"], true);
      fx.touch(platform::TouchPhase::Ended, 160, 240);
      EXPECT_EQ(fx.rt().input().focusOf(0), nullptr);
      EXPECT_EQ(b->fields["isFocus"], false);
    }
    EXPECT_EQ(effects, c.effects);
    // A button that keeps no state leaves pressed false even after three presses, which is what
    // lets it fire again.
    EXPECT_EQ(b->pressed, c.keepTrackOfState);
    b->removeSelf();
  }
}

TEST_F(Buttons, DraggingOffCancelsAndTheFocusBoxIsTheGroups) {
  auto b = button();
  // The group reaches from y 210 to 275 (the shadow plate lies 5 lower), so its box, centred on
  // the origin, is 65 tall: 207.5 .. 272.5.
  ASSERT_FLOAT_EQ(b->height(), 65);
  fx.touch(platform::TouchPhase::Began, 160, 240);
  fx.touch(platform::TouchPhase::Moved, 160, 272);
  EXPECT_EQ(b->fields["isFocus"], true);
  // 272 is inside the lower limit of 272.5 and 273 is outside, although the shadow plate is drawn
  // down to 275.
  fx.touch(platform::TouchPhase::Moved, 160, 273);
  EXPECT_EQ(b->fields["isFocus"], false);
  // Coming back does not revive the press: once the focus is lost, the release has no effect.
  fx.touch(platform::TouchPhase::Moved, 160, 240);
  fx.touch(platform::TouchPhase::Ended, 160, 240);
  EXPECT_TRUE(effects.empty());
  EXPECT_FALSE(b->pressed);
  // The cancelled touch did not set pressed, so this press still counts as the button's first.
  press();
  EXPECT_EQ(effects, (std::vector<std::string>{"sound clicks/click", "call group"}));
}

TEST_F(Buttons, WithoutACallbackTouchesPassThrough) {
  std::vector<std::string> below;
  fx.recorder(below, 160, 240, 200, 200);
  place(fx.ui().createIconButton("play", "yellow", nullptr, 60, 60));
  press();
  EXPECT_EQ(below, (std::vector<std::string>{"began", "ended", "tap"}));
  EXPECT_TRUE(effects.empty());
}

TEST_F(Buttons, WithoutASoundPlayerTheButtonStillWorks) {
  fx.ui().setSoundPlayer(nullptr);
  auto b = button();
  press();
  EXPECT_EQ(effects, (std::vector<std::string>{"call group"}));
}

TEST_F(Buttons, UnknownNamesStopWithAnAssertion) {
  try {
    fx.ui().createIconButton("settings", "chartreuse", nullptr, 60, 60);
    FAIL() << "no assertion";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_STREQ(e.what(), "Image chartreuse not found. Bailing out.");
  }
  EXPECT_THROW(fx.ui().getIconFg("unicorn"), tamsel::AssertionError);
  EXPECT_EQ(fx.ui().getIconFg("play"), "tamsel/ui/assets/icon_fg/play.png");
  EXPECT_EQ(fx.ui().getIconBg("shadow"), "tamsel/ui/assets/icon_bg/shadow.png");
}

TEST_F(Buttons, SwitchingThePlateKeepsSizeAndOrder) {
  auto b = fx.ui().createIconButton("play", "blue", nullptr, 70, 50);
  // The width now differs from the 70 given at creation, which shows that the new plate takes its
  // size from the old one: 80 by 50.
  b->bg->setWidth(80);
  // The call is given the name of a field, and the field holds the name of the plate.
  b->fields["nextPlate"] = "red";
  auto old = b->bg;
  fx.ui().switchIconButtonBg(b, "nextPlate");
  EXPECT_TRUE(old->isRemoved());
  ASSERT_EQ(b->numChildren(), 3u);
  EXPECT_EQ(b->childAt(0), b->bgShadow);
  // The new plate has to go in between shadow and symbol; appended at the end it would cover the
  // symbol.
  EXPECT_EQ(b->childAt(1), b->bg);
  EXPECT_EQ(b->childAt(2), b->fg);
  EXPECT_EQ(b->bg->file, "tamsel/ui/assets/icon_bg/red.png");
  EXPECT_FLOAT_EQ(b->bg->width(), 80);
  EXPECT_FLOAT_EQ(b->bg->height(), 50);

  auto plain = fx.ui().createIconButton("play", std::nullopt, nullptr, 70, 50);
  fx.ui().switchIconButtonBg(plain, "nextPlate");  // no plate: nothing happens
  EXPECT_EQ(plain->numChildren(), 1u);
}

TEST(IconConfiguration, MissingFileStopsTheToolkitLoad) {
  testing_support::TempDir resources;
  testing_support::RunOptions o;
  o.resourceDir = resources.path();
  testing_support::RunFixture f(o);
  try {
    f.run().use<tamsel::ui::UI>();
    FAIL() << "the toolkit loaded without its icon configuration";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_STREQ(e.what(), "UI ASSET CONFIG CANT BE FOUND");
  }
  // The failed load must not leave the toolkit registered as loaded.
  EXPECT_FALSE(f.run().loaded<tamsel::ui::UI>());
  auto& history = f.run().use<tamsel::Logger>().getHistory();
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.back(), "[error]: [ui]: UI ASSET CONFIG CANT BE FOUND\n");
}

TEST(IconButtonPixels, ThePlateAndSymbolAreDrawn) {
  UiFixture fx;
  auto& display = fx.rt().display();
  const float size = 120;
  auto b = fx.ui().createIconButton("play", "yellow", nullptr, size, size);
  b->x = 160;
  b->y = 240;
  fx.stage().insert(b);
  auto shot = fx.rt().capture();
  ASSERT_TRUE(shot);
  auto at = [&](float x, float y) {
    platform::Point p = display.toPixels(x, y);
    // The conversion to int drops the fraction and picks the pixel that holds the point; three
    // channels are copied and alpha is left out.
    const std::uint8_t* px = shot->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return std::vector<int>{px[0], px[1], px[2]};
  };
  // Left of the symbol (which keeps to the middle 60 %) only the yellow plate shows.
  auto plate = at(160 - 0.35f * size, 240);
  // The sample lies at 160 - 42 = 118: the plate begins at 100 and the symbol at 124.
  EXPECT_NEAR(plate[0], 255, 8);
  EXPECT_NEAR(plate[1], 205, 8);
  EXPECT_NEAR(plate[2], 60, 8);
  // The symbol is drawn over the plate: the play sign's light body at the centre.
  auto symbol = at(160, 240);
  // Blue tells the two apart, since the plate has about 60 there.
  EXPECT_GT(symbol[2], 200);
  EXPECT_GT(symbol[0], 200);
  // Away from the button nothing of it shows.
  EXPECT_NE(at(40, 60), plate);
}

TEST(SceneBackground, PatternTintAndRandomFallback) {
  struct Case {
    const char* what;
    const char* scene;
    std::optional<std::string> color;
    // This turns off the default pattern; with no pattern at all and no colour given, a random
    // tint takes its place.
    bool skipDefault;
    bool pattern;
    std::optional<std::string> tint;  // "random": one of the twelve
  } cases[] = {
      {"own pattern alone", "scenes.menu", std::nullopt, false, true, std::nullopt},
      {"default pattern with a colour", "scenes.other", "#336699", false, true, "#336699"},
      {"pattern under a random tint", "scenes.menu", "random", false, true, "random"},
      {"skipDefault without an own pattern", "scenes.other", std::nullopt, true, false, "random"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiFixture fx;
    // The entries are keyed without the leading "scenes.", so scenes.menu finds menu, while
    // scenes.other has no entry and gets the default.
    fx.f.run().use<tamsel::imageresources::ImageResources>().init(
        {{"baseDir", "tamsel/ui/assets/"},
         {"default", {{"background", "icon_bg/blue.png"}}},
         {"menu", {{"background", "icon_bg/red.png"}}}});
    auto parent = platform::newGroup(&fx.stage());
    auto bg = fx.ui().createSceneBackground(c.scene, parent.get(), c.color, c.skipDefault);
    const auto& g = fx.globals();
    EXPECT_EQ(bg->parent(), parent.get());
    ASSERT_GE(bg->numChildren(), 1u);
    auto base = std::dynamic_pointer_cast<platform::Rect>(bg->childAt(0));
    ASSERT_TRUE(base);
    EXPECT_EQ(base->fill.color, (platform::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(base->width(), g.w);
    EXPECT_EQ(bg->image != nullptr, c.pattern);
    if (bg->image) {
      EXPECT_EQ(bg->childAt(1), bg->image);
      EXPECT_EQ(bg->image->file, std::string("tamsel/ui/assets/icon_bg/") +
                                     (std::string(c.scene) == "scenes.menu" ? "red.png" : "blue.png"));
      // Covers the screen: the scaled square is at least as large as the screen on both axes.
      EXPECT_GE(bg->image->width() * bg->image->xScale, g.w - 1e-3f);
      // Both axes are checked, since a square scaled to the shorter side would leave a strip
      // uncovered; the small margin allows for rounding.
      EXPECT_GE(bg->image->height() * bg->image->yScale, g.h - 1e-3f);
      EXPECT_FLOAT_EQ(bg->image->x, g.centerX);
    }
    // White base, pattern and tint are counted: the default pattern with a colour gives 3, the
    // pattern alone 2.
    size_t expected = 1 + (c.pattern ? 1 : 0) + (c.tint ? 1 : 0);
    ASSERT_EQ(bg->numChildren(), expected);
    if (c.tint) {
      // The tint is the front child and half transparent, so the pattern shows through it.
      auto tint = std::dynamic_pointer_cast<platform::Rect>(bg->childAt(expected - 1));
      ASSERT_TRUE(tint);
      EXPECT_FLOAT_EQ(tint->alpha, 0.5f);
      const auto& colors = tamsel::ui::UI::backgroundColors();
      if (*c.tint == "random") {
        // A random tint cannot be predicted, so membership in the colour list is checked.
        bool known = std::any_of(colors.begin(), colors.end(),
                                 [&](const std::string& hex) { return platform::parseColor(hex) == tint->fill.color; });
        EXPECT_TRUE(known);
      } else {
        EXPECT_EQ(tint->fill.color, platform::parseColor(*c.tint));
      }
    }
  }
}
