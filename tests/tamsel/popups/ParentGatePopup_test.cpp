/*
 * Scripted presses put a small sum to the player in two forms: a popup made by PopupManager, and
 * the ParentGate class, which puts its layers on the stage itself. The fixture holds one World and
 * two counters, raised by the callbacks from counting(). A test opens a gate, presses a layer's
 * centre or a canvas point, then compares counters, console lines and what is left on the stage.
 * Cases in a loop share the World, so counters are reset for each case, while console lines add up
 * over the whole test.
 */
#include "tamsel/popups/ParentGatePopup.hpp"

#include <gtest/gtest.h>

#include <set>

#include "tamsel/PopupManager.hpp"
#include "tamsel/components/parent_gate/ParentGate.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/popups/gate_question.hpp"
#include "tamsel/popups/popup_world.hpp"

using platform::Json;
using popup_testing::World;
using tamsel::PopupCallbacks;

namespace {

struct GateTest : ::testing::Test {
  World world;
  int completed = 0, failed = 0;
  // Without the completed callback a right answer has nothing to run, yet the gate must still
  // close. The failed callback stays set, so a right answer reported as a failure would be
  // counted. Both lambdas hold the fixture's address.
  PopupCallbacks counting(bool withCompleted = true) {
    PopupCallbacks cb;
    if (withCompleted) cb.completed = [this] { ++completed; };
    cb.failed = [this] { ++failed; };
    return cb;
  }
  // The box of 0.9 by 0.9 around the centre is the one World::canvasPoint reckons with. Another
  // size here would send canvas presses beside the keys.
  std::shared_ptr<tamsel::Popup> open(PopupCallbacks cb) {
    auto popup = world.run().use<tamsel::PopupManager>().newPopup("ParentGatePopup", "parentGate", std::move(cb));
    auto& g = world.globals();
    popup->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
    return popup;
  }
  // The cast is unchecked, so p must be a popup made under the name "ParentGatePopup", as open()
  // does.
  static tamsel::popups::ParentGatePopup& gate(tamsel::Popup& p) {
    return static_cast<tamsel::popups::ParentGatePopup&>(*p.popup);
  }
  // A key that is not the answer ("10" never is).
  static std::string wrongKey(const std::string&) { return "10"; }
};

}  // namespace

// The sum 2 comes only from 1 + 1 and 9 only from 5 + 4, each one pair out of twenty, so it takes
// many draws to see every sum.
TEST_F(GateTest, SumsLieBetweenTwoAndNine) {
  std::set<std::string> sums;
  for (int i = 0; i < 400; ++i) {
    auto e = tamsel::popups::gate::createEquation(world.rt().random());
    // The separator's three characters are skipped: "5 + 4" splits into 5 and 4.
    int a = std::stoi(e.text.substr(0, e.text.find(" + "))), b = std::stoi(e.text.substr(e.text.find(" + ") + 3));
    EXPECT_TRUE(a >= 1 && a <= 5 && b >= 1 && b <= 4) << e.text;
    EXPECT_EQ(e.solution, std::to_string(a + b));
    sums.insert(e.solution);
  }
  EXPECT_EQ(sums, (std::set<std::string>{"2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(GateTest, EquationAndKeyLabelsLieOnTheirLayers) {
  auto popup = open(counting());
  auto& g = gate(*popup);
  auto texts = world.topTexts();
  ASSERT_EQ(texts.size(), 11u);
  auto& stage = world.rt().display().stage();
  // A higher index on the stage is nearer the top, so the labels are not covered by the picture.
  EXPECT_GT(stage.indexOf(g.imageGrp.get()), stage.indexOf(g.popupObject.get()));
  auto& fonts = world.run().use<tamsel::fonts::Fonts>();
  std::set<std::string> labels;
  for (auto& t : texts) {
    // The equation belongs to the layer "TextBackground". Any other text names its own layer, so
    // the label "7" must sit on the layer "7".
    bool equation = t->text().find(" + ") != std::string::npos;
    auto layer = World::layer(g.popupObject, equation ? "TextBackground" : t->text());
    ASSERT_TRUE(layer) << t->text();
    EXPECT_FLOAT_EQ(t->x, layer->x);
    EXPECT_FLOAT_EQ(t->y, layer->y);
    // Sized from the layer's frame (before the layout's scale), not scaled itself.
    int size = equation ? fonts.getOptimalSize(fonts.defaultFont, "10 + 10", 274 * 0.6f, 114 * 0.6f)
                        : fonts.getOptimalSize(fonts.defaultFont, "111", 40, 40);
    // The sample strings are longer than anything shown: the operands reach only 5 and 4, and the
    // key labels end at "10". The font size therefore does not change with the question.
    EXPECT_FLOAT_EQ(t->fontSize(), static_cast<float>(size)) << t->text();
    EXPECT_FLOAT_EQ(t->xScale, 1);
    if (!equation) labels.insert(t->text());
    if (equation) {
      EXPECT_EQ(world.gateSolution(), g.solution);
    }
  }
  // A set drops duplicates, so ten different labels among eleven texts leave exactly one equation.
  EXPECT_EQ(labels.size(), 10u);
  EXPECT_EQ(World::layer(g.popupObject, "7")->fields["keypad"], "7");
}

// Each case opens a new gate and gives the expected counts and whether the gate is still open
// afterwards. Closing counts as neither completed nor failed.
TEST_F(GateTest, OneAnswerPerOpening) {
  enum Act { Right, Wrong, Close, DragOff, RightWithoutCompleted };
  struct Case {
    Act act;
    int completed, failed;
    bool open;
  } cases[] = {
      {Right, 1, 0, false}, {Wrong, 0, 1, false}, {Close, 0, 0, false}, {DragOff, 0, 0, true}, {RightWithoutCompleted, 0, 0, false},
  };
  for (auto& c : cases) {
    completed = failed = 0;
    auto popup = open(counting(c.act != RightWithoutCompleted));
    auto& g = gate(*popup);
    std::string solution = g.solution;
    // centreOf throws when there is no such layer, so a misspelt key ends the test instead of
    // pressing nowhere.
    auto key = [&](const std::string& k) { return World::centreOf(World::layer(g.popupObject, k)); };
    switch (c.act) {
      case Right:
      case RightWithoutCompleted: world.press(key(solution)); break;
      case Wrong: world.press(key(wrongKey(solution))); break;
      case Close: world.press(key("CloseButton")); break;
      case DragOff:
        // The press begins on the right key, so a wrongly accepted release would raise completed.
        // The way leads over the close button, which must not act either.
        world.touch(platform::TouchPhase::Began, key(solution));
        world.touch(platform::TouchPhase::Moved, key("CloseButton"));
        world.touch(platform::TouchPhase::Moved, key(solution));  // back over the key: the press is lost all the same
        world.touch(platform::TouchPhase::Ended, key(solution));
        break;
    }
    EXPECT_EQ(completed, c.completed) << c.act;
    EXPECT_EQ(failed, c.failed) << c.act;
    EXPECT_EQ(g.isShown(), c.open) << c.act;
    // The labels, the picture and the background are separate objects, so closing has to remove
    // the labels and the background too.
    EXPECT_EQ(g.imageGrp->isRemoved(), !c.open) << c.act;
    EXPECT_EQ(popup->background->isRemoved(), !c.open) << c.act;
    if (c.act == Right || c.act == Wrong) {
      // Lines of earlier cases are still in the console, so only the last one belongs to this
      // press.
      auto lines = world.console(" keypad pressed: ");
      ASSERT_FALSE(lines.empty());
      std::string pressed = c.act == Right ? solution : "10";
      EXPECT_EQ(lines.back(), " keypad pressed: " + pressed + " (correct answer is " + solution + ")");
    }
    // Only DragOff gets here with an open gate. It is hidden by hand so that the next case and the
    // final count start without it.
    if (c.open) popup->hide();
  }
  EXPECT_EQ(world.run().use<tamsel::popups::PopupHooks>().keptCount(), 0u);
}

TEST_F(GateTest, APressNearAKeysEdgeBelongsToThatKey) {
  // The keys as tools/art/ui_popups.py draws them on the 512 x 512 canvas: plates of 70 with
  // gaps of 12, "1" to "5" from x = 57 in the row at y = 250, "6" to "10" in the row below.
  // Each key's picture carries a soft shadow that reaches over its neighbours' plates.
  const float size = 70, gap = 12, left = 57, top = 250;
  // Dividing by the scale turns content units into canvas units. At a content width of 320 the
  // scale is 288 / 512 = 0.5625, so the inset is about 7.1 canvas units.
  const float inset = 4 / world.canvasScale(512, 512);  // 4 content units inside the plate
  size_t presses = 0;
  for (int key = 1; key <= 10; ++key) {
    // Key 7 has column 6 % 5 = 1 and row 6 / 5 = 1, which gives x0 = 57 + 82 = 139 and y0 = 250 +
    // 82 = 332. The row relies on integer division.
    float x0 = left + (key - 1) % 5 * (size + gap), y0 = top + (key - 1) / 5 * (size + gap);
    float x1 = x0 + size, y1 = y0 + size, mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    for (auto [cx, cy] : {std::pair{x0 + inset, my}, {x1 - inset, my}, {mx, y0 + inset}, {mx, y1 - inset}}) {
      auto popup = open(counting());
      world.press(world.canvasPoint(512, 512, cx, cy));
      auto lines = world.console(" keypad pressed: ");
      // Each press must add exactly one line; hitting no key, or two, fails here.
      ASSERT_EQ(lines.size(), ++presses) << "key " << key << " at " << cx << ", " << cy;
      // rfind from position 0 tests for a prefix. The " (" after the number keeps key 1 from
      // matching a line about key 10.
      EXPECT_EQ(lines.back().rfind(" keypad pressed: " + std::to_string(key) + " (", 0), 0u)
          << lines.back() << " at " << cx << ", " << cy;
      EXPECT_FALSE(gate(*popup).isShown());
    }
  }
}

TEST_F(GateTest, ClassFormDrawsAtOnceAndDestroysEverything) {
  using tamsel::components::parent_gate::ParentGate;
  auto& stage = world.rt().display().stage();
  size_t before = stage.numChildren();
  enum Act { Right, Wrong, Close };
  size_t opened = 0;
  for (Act act : {Right, Wrong, Close}) {
    ++opened;
    completed = failed = 0;
    world.soundFiles.clear();
    tamsel::scripts::ui::UIManager::Options options;
    options.targetWidth = 288;
    options.targetHeight = 432;
    options.centerPosX = 160;
    options.centerPosY = 285;
    options.blockTouch = true;
    auto g = ParentGate::create(world.run(), "settingsGate", counting(), options);
    EXPECT_EQ(world.soundFiles, (std::vector<std::string>{"assets/sounds/swish2.mp3"}));
    // 17 layers, the blocker, the equation and ten key labels.
    EXPECT_EQ(g->layers.size(), 29u);
    ASSERT_TRUE(g->layers.count("uiBackground") && g->layers.count("equationText") && g->layers.count("10text"));
    EXPECT_EQ(g->layers["equationText"]->parent(), &stage);
    EXPECT_EQ(world.console("handleLayer 7 in class settingsGate").size(), opened);
    // The smallest sum is 2, so "1" is a wrong answer to every question.
    std::string target = act == Right ? g->solution : act == Wrong ? "1" : "CloseButton";
    world.press(World::centreOf(g->layers[target]));
    EXPECT_EQ(completed, act == Right ? 1 : 0);
    EXPECT_EQ(failed, act == Wrong ? 1 : 0);
    EXPECT_TRUE(g->layers.empty());
    // The layers are children of the stage itself, so an equal count shows that none was left
    // behind.
    EXPECT_EQ(stage.numChildren(), before);
    EXPECT_EQ(world.soundFiles.size(), 2u);
    EXPECT_FALSE(world.console("ParentGate:destroy: Destroying uiBackground").empty());
  }
  // Counted over all three passes: each way out logs its own line once and none of the others'.
  EXPECT_EQ(world.console("ParentGate:completed").size(), 1u);
  EXPECT_EQ(world.console("ParentGate:failed").size(), 1u);
  EXPECT_EQ(world.console("settingsGate close button").size(), 1u);
}

TEST_F(GateTest, ClassFormBlockerSwallowsTouchesInItsBox) {
  using tamsel::components::parent_gate::ParentGate;
  int below = 0;
  auto scene = platform::newGroup(&world.rt().display().sceneLayer());
  auto rect = platform::newRect(scene.get(), 160, 285, 320, 570);
  rect->addEventListener(platform::EventType::Touch, [&](platform::Event&) { return ++below, true; });
  tamsel::scripts::ui::UIManager::Options options;
  options.targetWidth = 288;
  options.targetHeight = 432;
  options.centerPosX = 160;
  options.centerPosY = 285;
  // The pass without the blocker comes first and shows that touches do reach the rect, which gives
  // the 0 of the second pass its meaning.
  for (bool block : {false, true}) {
    below = 0;
    options.blockTouch = block;
    auto g = ParentGate::create(world.run(), "gate", counting(), options);
    // The box is 288 wide around x = 160, so it runs from 16 to 304 and x = 20 is just inside. A
    // press is two touches, Began and Ended, hence the 2 below.
    world.press({20, 285});  // inside the box, beside the panel
    EXPECT_EQ(below, block ? 0 : 2) << block;
    g->destroy();
  }
}
