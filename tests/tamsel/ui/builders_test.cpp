// The toolkit's further builders: texts, the click and pass-through buttons, the two-picture
// button, the promotion banner and the full-screen gate.
#include <gtest/gtest.h>

#include "platform/display/pixel_bridge.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using platform::Event;
using ui_testing::UiFixture;

namespace {

// Sounds and callbacks go into the one effects list, sounds as category/name, so a test can check
// their order against each other as well as their number.
struct Builders : ::testing::Test {
  UiFixture fx;
  std::vector<std::string> effects;
  void SetUp() override {
    fx.ui().setSoundPlayer([this](const std::string& c, const std::string& n) { effects.push_back(c + "/" + n); });
  }
  tamsel::ui::TouchCallback note(const std::string& what) {
    return [this, what](Event&) { effects.push_back(what); };
  }
  void press(float x, float y) {
    fx.touch(platform::TouchPhase::Began, x, y);
    fx.touch(platform::TouchPhase::Ended, x, y);
  }
  int count(const std::string& what) const { return static_cast<int>(std::count(effects.begin(), effects.end(), what)); }
};

}  // namespace

TEST_F(Builders, TextsAtTheirPlaces) {
  auto text = fx.ui().createText(0, 0, "hello", 20, true);
  EXPECT_EQ(text->text(), "HELLO");
  platform::Bounds b = text->contentBounds();
  EXPECT_FLOAT_EQ(b.xMin, 0);
  EXPECT_FLOAT_EQ(b.yMin, 0);

  auto border = fx.ui().createTextBorder("A", 100, 50, "LilitaOne", 20, 2, {1, 0, 0, 1});
  std::vector<std::pair<float, float>> at;
  // Eight copies surround (100, 50) at offsets of -2, 0 or 2 on each axis, clockwise from the
  // upper left; the centre itself gets no copy.
  for (auto& c : border->children()) at.emplace_back(c->x, c->y);
  EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{98, 48}, {100, 48}, {102, 48}, {102, 50}, {102, 52}, {100, 52},
                                                       {98, 52}, {98, 50}}));
}

TEST_F(Builders, TheTextShadowIsTheTextBlurredOnItsCanvas) {
  auto shadow = fx.ui().createBlurredTextShadow("Hi", 30, 40, "LilitaOne", 30, 40);
  EXPECT_FLOAT_EQ(shadow->width(), 80);
  EXPECT_FLOAT_EQ(shadow->x, 30);
  // Counts the pixels with any ink at all, since a blur lowers their strength while it widens
  // their area.
  auto covered = [](const platform::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) n += t.pixel(x, y)[3] > 0;
    return n;
  };
  auto sharp = platform::toTexture(shadow->canvas().bitmap());
  auto blurred = shadow->drawnTexture();
  ASSERT_NE(blurred, nullptr);
  // A blank sharp picture would make the comparison below trivial: its limit would be 0, while
  // 1000 covered pixels demand more than 1500.
  EXPECT_GT(covered(*sharp), 0);
  // The blur spreads the letters' ink over more pixels.
  EXPECT_GT(covered(*blurred), covered(*sharp) * 3 / 2);
}

TEST_F(Builders, ClickButtonsFireOnceUnlessToldToKeepNoStateAndTheDifficultyButtonAlways) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<tamsel::ui::ClickButton>(tamsel::ui::TouchCallback)> make;
    // Each button gets three chances to fire: a press, a touch dragged onto it and a second press.
    // One that keeps state answers the first alone, giving 1 and 1; the silent one gives 3 calls
    // and 0 clicks.
    int calls, clicks;
  } cases[] = {
      {"once", [&](auto cb) { return fx.ui().createRectangularButtonWithText(std::nullopt, "Go", "#ffffff", 20, true, "#3366cc", 8, cb, 120, 50); }, 1, 1},
      {"no state", [&](auto cb) { return fx.ui().createRectangularButtonWithText(std::nullopt, "Go", "#ffffff", 20, false, "#3366cc", 8, cb, 120, 50, false, false); }, 3, 3},
      {"silent", [&](auto cb) { return fx.ui().createRectangularButtonWithText(std::nullopt, "Go", "#ffffff", 20, false, "#3366cc", 8, cb, 120, 50, true, false); }, 3, 0},
      {"difficulty", [&](auto cb) { return fx.ui().createRectangleDiffButton(2, {{"pieces", 12}}, cb, 120, "grey", "yellow_star"); }, 3, 3},
  };
  for (auto& c : cases) {
    effects.clear();
    auto button = c.make(note("call"));
    button->x = 160;
    button->y = 240;
    fx.stage().insert(button);
    press(160, 240);
    // A touch that began elsewhere and ends over the button fires it too.
    fx.touch(platform::TouchPhase::Began, 10, 10);
    // The touch began at (10, 10), off the button, so the button has seen no began phase and acts
    // on the ended one.
    fx.touch(platform::TouchPhase::Moved, 160, 240);
    fx.touch(platform::TouchPhase::Ended, 160, 240);
    press(160, 240);
    EXPECT_EQ(count("call"), c.calls) << c.name;
    EXPECT_EQ(count("clicks/click"), c.clicks) << c.name;
    // The next button takes the same place, so this one must leave the stage first.
    button->removeSelf();
  }
}

TEST_F(Builders, TheTextButtonLetsItsTouchOnToTheObjectsBelow) {
  std::vector<std::string> below;
  fx.recorder(below, 160, 240, 300, 300);
  auto button = fx.ui().createTextButton("Play", 24, "#000000", std::nullopt, note("call"), 0, 0);
  button->x = 160;
  button->y = 240;
  fx.stage().insert(button);
  press(160, 240);
  EXPECT_EQ(count("call"), 1);
  // The button reacts without consuming the touch, so the object underneath sees both phases and
  // the tap made from them.
  EXPECT_EQ(below, (std::vector<std::string>{"began", "ended", "tap"}));
}

TEST_F(Builders, AComplexButtonDraggedOffEndsOnceAtTheMoveThatLeaves) {
  auto button = fx.ui().newComplexButton(fx.stage(), "tamsel/ui/assets/icon_bg/blue.png", 60, 60,
                                         "tamsel/ui/assets/icon_fg/tick.png", 40, 40, 5, 5, "clicks", "select");
  button->x = 160;
  button->y = 240;
  ASSERT_EQ(button->numChildren(), 2u);
  EXPECT_FALSE(button->childAt(1)->isVisible);
  button->touchBegan = [&] { effects.push_back("began"); };
  button->touchEnded = [&] { effects.push_back("ended"); };
  fx.touch(platform::TouchPhase::Began, 160, 240);
  fx.touch(platform::TouchPhase::Moved, 180, 240);
  // The plate is 60 wide and centred on 160, so it ends at 190: 180 is still on it, 260 is off and
  // ends the press. The later move and the release add nothing.
  fx.touch(platform::TouchPhase::Moved, 260, 240);
  fx.touch(platform::TouchPhase::Moved, 300, 240);
  fx.touch(platform::TouchPhase::Ended, 300, 240);
  EXPECT_EQ(effects, (std::vector<std::string>{"clicks/select", "began", "ended"}));
}

TEST_F(Builders, EachBannerScrollsItsOwnIcons) {
  auto& g = fx.globals();
  std::vector<tamsel::ui::PromoEntry> apps;
  for (const char* p : {"a", "b", "c"})
    apps.push_back({"tamsel/ui/assets/icon_bg/green.png", platform::Folder::Resource, p, std::string("com.") + p, ""});
  std::vector<std::string> tapped;
  auto make = [&](float y) {
    auto banner = fx.ui().crossPromoBanner(apps, [&](Event& e) {
      tapped.push_back(platform::textOf(e.target.lock()->fields["packageName"]));
    });
    banner->x = g.centerX;
    banner->y = y;
    fx.stage().insert(banner);
    // The scroll view is taken by its position in the banner; the cast is unchecked, so a change
    // to the child order must be followed here.
    return std::static_pointer_cast<platform::widgets::ScrollView>(banner->childAt(2));
  };
  auto first = make(100), second = make(300);
  // Icons stand 4s/3 apart, which makes three of them 4s wide. With a height of 480, s is 72, the
  // width 288 and the centres 36, 132 and 228.
  float s = 0.9f * g.h / 6;
  EXPECT_FLOAT_EQ(first->scrollWidth, 4 * s);
  std::vector<float> xs;
  for (auto& icon : first->objects()) xs.push_back(icon->x);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[0], s / 2, 1e-3);
  EXPECT_NEAR(xs[1], 11 * s / 6, 1e-3);
  EXPECT_NEAR(xs[2], 19 * s / 6, 1e-3);

  // A move on the first banner's icon scrolls the first banner, never the second.
  platform::Point icon = first->objects()[0]->localToContent(0, 0);
  fx.touch(platform::TouchPhase::Began, icon.x, icon.y);
  fx.touch(platform::TouchPhase::Moved, icon.x - 20, icon.y);
  EXPECT_TRUE(first->isDragging());
  EXPECT_FALSE(second->isDragging());
  // The touch has travelled 40 by now, so it counts as a scroll and com.a must be missing from the
  // taps.
  fx.touch(platform::TouchPhase::Ended, icon.x - 40, icon.y);
  platform::Point other = second->objects()[1]->localToContent(0, 0);
  press(other.x, other.y);
  EXPECT_EQ(tapped, (std::vector<std::string>{"com.b"}));
}

TEST_F(Builders, TheFullGateTakesOneAnswerAndSwallowsTapsBeneathIt) {
  auto& g = fx.globals();
  std::vector<std::string> beneath;
  // Made before the gate, so it lies underneath and would record whatever the gate lets through.
  fx.recorder(beneath, g.centerX, g.centerY, g.w, g.h);
  int passed = 0;
  auto gate = fx.ui().createParentGate([&] { ++passed; });
  fx.rt().advance(400);
  EXPECT_FLOAT_EQ(gate->y, 0);
  auto keyOf = [&](bool correct) -> platform::ObjectPtr {
    auto block = std::static_pointer_cast<platform::Group>(gate->childAt(2));
    for (auto& k : block->children())
      if (k->fields["correct"] == correct) return k;
    return nullptr;
  };
  auto right = keyOf(true), wrong = keyOf(false);
  ASSERT_TRUE(right && wrong);
  // Both positions are read before the first press, because the gate leaves after an answer and
  // its keys go with it.
  platform::Point w = wrong->localToContent(0, 0), r = right->localToContent(0, 0);
  press(w.x, w.y);
  EXPECT_FALSE(gate->active);
  press(r.x, r.y);
  // The clock has not moved since the first answer, so the gate still covers the screen and has to
  // swallow this press too.
  press(g.centerX, g.h - 5);
  fx.rt().advance(700);
  EXPECT_TRUE(gate->isRemoved());
  EXPECT_EQ(passed, 0);
  EXPECT_TRUE(beneath.empty());
  EXPECT_EQ(count("clicks/error"), 1);
  EXPECT_EQ(count("clicks/click"), 0);
}

TEST_F(Builders, AfterTheRightKeyTheGateSlidesAwayAndCallsBack) {
  int passed = 0;
  auto gate = fx.ui().createParentGate([&] { ++passed; });
  fx.rt().advance(400);
  auto block = std::static_pointer_cast<platform::Group>(gate->childAt(2));
  for (auto& k : block->children())
    if (k->fields["correct"] == true) {
      platform::Point p = k->localToContent(0, 0);
      press(p.x, p.y);
    }
  // The callback waits for the gate to slide away, so the press by itself leaves the count at 0.
  EXPECT_EQ(passed, 0);
  fx.rt().advance(700);
  EXPECT_EQ(passed, 1);
  EXPECT_TRUE(gate->isRemoved());
}

TEST_F(Builders, TheRatingCardNeedsItsIconsConfigured) {
  // The configuration is present but its icon table is empty, so rateGame() must stop with the
  // assertion instead of returning a card.
  fx.f.run().use<tamsel::imageresources::ImageResources>().init({{"baseDir", "assets/"}, {"icons", platform::Json::object()}});
  EXPECT_THROW(fx.ui().rateGame(nullptr), tamsel::AssertionError);
}
