/*
 * Drives the widget kit through a test runtime whose clock moves only when a test calls advance or
 * step. Tests build a window, read where its widgets landed, and send touches to those computed
 * points rather than fixed ones, so a changed layout still gets hit. Results are read back from
 * handles, positions and vectors filled by callbacks. Most tests share one sample window made by
 * the fixture.
 */
#include <gtest/gtest.h>

#include "platform/widgets/kit.hpp"
#include "support/test_run.hpp"

using namespace platform;
using namespace platform::widgets;
using testing_support::RunFixture;

namespace {

struct KitTest : ::testing::Test {
  RunFixture f;
  Kit& kit() { return f.rt().service<Kit>(); }
  Display& d() { return f.rt().display(); }
  // Every phase uses touch id 1, so successive calls form one finger's gesture. The clock is read
  // but not moved, so a whole tap happens at a single instant.
  void touch(platform::TouchPhase phase, Point p) { f.rt().input().touch(phase, 1, p.x, p.y, f.rt().now()); }
  void tap(Point p) {
    touch(platform::TouchPhase::Began, p);
    touch(platform::TouchPhase::Ended, p);
  }
  // Maps the object's own origin to content coordinates. For buttons and labels that is their
  // centre, which is why the layout checks add or subtract half a box to reach an edge.
  static Point at(const DisplayObject& o) { return o.localToContent(0, 0); }
  // The parental lock's window: a question and the numbers 1 to 9, three to a line.
  std::shared_ptr<Window> gate(std::vector<int>* released = nullptr) {
    // No width is set here, so the layout tests rest on the default width. The vector passed in
    // must outlive the window, because the buttons keep its pointer; with null, releases are
    // simply not recorded.
    WindowOptions o;
    o.handle = "WIN_SAMPLE";
    o.caption = "Parent Gate";
    o.closeButton = true;
    o.fadeInTime = 500;
    auto w = kit().createWindow(o);
    kit().addLabel("WIN_SAMPLE", {.handle = "LABEL", .text = "2 + 3 = ?", .align = "center"});
    const char* sides[] = {"left", "center", "right"};
    // The remainder picks the column: n = 4 gives 0, so it sits left and starts a line, while n =
    // 6 gives 2 and sits right.
    for (int n = 1; n <= 9; ++n)
      kit().addButton("WIN_SAMPLE", {.handle = "BUT_" + std::to_string(n), .caption = std::to_string(n),
                                     .align = sides[(n - 1) % 3], .newLine = (n - 1) % 3 == 0,
                                     .onRelease = [released, n](Button&, const Event&) {
                                       if (released) released->push_back(n);
                                     }});
    return w;
  }
};

}  // namespace

TEST_F(KitTest, TheStockThemeLoadsAndThemeFilesAreChecked) {
  EXPECT_EQ(kit().theme().name, "default");
  EXPECT_FLOAT_EQ(kit().theme().buttonHeight, 48);
  EXPECT_EQ(f.rt().log().of("console").size(), 0u);

  std::string docs = f.rt().files().folderPath(Folder::Documents);
  ASSERT_TRUE(f.rt().files().write("themes/big.json", Folder::Documents,
                                   R"({"name": "big", "button": {"height": 80, "color": "#FF0000"}})"));
  EXPECT_TRUE(kit().useTheme("themes", "big", Folder::Documents));
  EXPECT_FLOAT_EQ(kit().theme().buttonHeight, 80);
  EXPECT_EQ(kit().theme().buttonColor, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(kit().theme().captionHeight, 42);  // left out: the stock value

  // Each case pairs a malformed theme with a fragment its error must contain, so rewording a
  // message is fine as long as that fragment stays.
  struct Case {
    Json json;
    std::string reason;
  } bad[] = {
      {Json::array(), "record"},
      {{{"button", {{"color", "red"}}}}, "not a colour"},
      {{{"window", {{"cornerRadius", -2}}}}, "not a size"},
      {{{"label", 3}}, "not a record"},
      {{{"font", 3}}, "not a text"},
  };
  for (auto& c : bad) {
    std::string err;
    EXPECT_FALSE(parseTheme(c.json, &err)) << c.json.dump();
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  EXPECT_FALSE(kit().useTheme("themes", "missing", Folder::Documents));
  EXPECT_FALSE(kit().useTheme("themes", "../big", Folder::Documents));
  ASSERT_TRUE(f.rt().files().write("themes/font.json", Folder::Documents, R"({"font": "nofont.ttf"})"));
  EXPECT_FALSE(kit().useTheme("themes", "font", Folder::Documents));
  EXPECT_EQ(kit().theme().name, "big");  // a failed load keeps the theme in use
}

TEST_F(KitTest, AWindowOpensByItsHandleAboveItsModalLayerAndFadesIn) {
  auto w = gate();
  ASSERT_TRUE(w);
  EXPECT_EQ(kit().window("WIN_SAMPLE"), w);
  auto& kids = d().stage().children();
  // The last child is drawn on top, so the modal layer must come directly before the window to
  // cover the rest of the stage but not the window itself.
  EXPECT_EQ(kids.back(), w);
  EXPECT_EQ(kids[kids.size() - 2], w->modalLayer());
  EXPECT_FLOAT_EQ(w->alpha, 0);
  f.rt().advance(500);
  EXPECT_FLOAT_EQ(w->alpha, 1);
  EXPECT_FLOAT_EQ(w->x, d().screenOriginX() + d().actualContentWidth() / 2);
  EXPECT_EQ(kit().createWindow({.handle = "WIN_SAMPLE"}), nullptr);  // the handle is taken
  EXPECT_EQ(kit().createWindow({}), nullptr);
  EXPECT_EQ(kit().addButton("NO_SUCH", {.caption = "1"}), nullptr);
  ASSERT_TRUE(kit().widget("BUT_4"));
  // Lookup returns the base widget type. The cast is valid because this handle was given to a
  // button, and the assertion before it stops the test on null.
  EXPECT_EQ(std::static_pointer_cast<Button>(kit().widget("BUT_4"))->caption(), "4");
}

TEST_F(KitTest, WidgetsFlowInLinesAndTheWindowGrowsAroundThem) {
  auto w = gate();
  const Theme& t = kit().theme();
  // Half of the 300 unit default width, less 20 of padding on each side, which leaves the 260
  // inner width checked below.
  float left = w->x - 150 + 20, right = w->x + 150 - 20;
  auto label = kit().widget("LABEL");
  EXPECT_FLOAT_EQ(label->boxWidth(), 260);  // the whole inner width
  EXPECT_FLOAT_EQ(at(*label).x, w->x);
  float rowY[3];
  for (int row = 0; row < 3; ++row) {
    auto a = kit().widget("BUT_" + std::to_string(row * 3 + 1));
    auto b = kit().widget("BUT_" + std::to_string(row * 3 + 2));
    auto c = kit().widget("BUT_" + std::to_string(row * 3 + 3));
    EXPECT_FLOAT_EQ(at(*a).x - a->boxWidth() / 2, left);
    EXPECT_FLOAT_EQ(at(*b).x, w->x);
    EXPECT_FLOAT_EQ(at(*c).x + c->boxWidth() / 2, right);
    EXPECT_FLOAT_EQ(at(*a).y, at(*c).y);
    rowY[row] = at(*a).y;
  }
  EXPECT_FLOAT_EQ(rowY[1] - rowY[0], t.buttonHeight + t.spacing);
  EXPECT_FLOAT_EQ(rowY[2] - rowY[1], t.buttonHeight + t.spacing);
  // One label line and three button rows make four lines with three gaps, hence three spacings;
  // the 2 * 20 is the padding above and below them.
  float expected = t.captionHeight + 2 * 20 + label->boxHeight() + 3 * t.buttonHeight + 3 * t.spacing;
  EXPECT_FLOAT_EQ(w->windowHeight(), expected);
  float top = w->y - expected / 2;
  EXPECT_FLOAT_EQ(at(*label).y - label->boxHeight() / 2, top + t.captionHeight + 20);
  EXPECT_FLOAT_EQ(w->y, d().screenOriginY() + d().actualContentHeight() / 2);  // still centred
}

TEST_F(KitTest, AButtonActsWhenReleasedOverItAfterPressingIt) {
  std::vector<int> released;
  gate(&released);
  f.rt().advance(500);
  Point five = at(*kit().widget("BUT_5")), six = at(*kit().widget("BUT_6"));
  tap(five);
  EXPECT_EQ(released, std::vector<int>{5});
  // Neither button may act here: 5 loses the release, and 6 gets a release without a press.
  touch(platform::TouchPhase::Began, five);  // dragged off before the release
  touch(platform::TouchPhase::Moved, six);
  touch(platform::TouchPhase::Ended, six);
  touch(platform::TouchPhase::Began, six);  // pressed elsewhere
  touch(platform::TouchPhase::Moved, five);
  EXPECT_EQ(released, std::vector<int>{5});
  EXPECT_FALSE(std::static_pointer_cast<Button>(kit().widget("BUT_5"))->isPressed());
}

TEST_F(KitTest, ClosingRemovesTheWindowAndNothingBeneathSeesTheTouches) {
  int beneath = 0;
  // Centred at (160, 240), this spans -840 to 1160 across, so it lies under every point tapped
  // here and counts whatever gets past the window.
  auto scene = newRect(&d().sceneLayer(), 160, 240, 2000, 2000);
  scene->addEventListener(platform::EventType::Touch, [&](Event&) { ++beneath; return true; });
  scene->addEventListener(platform::EventType::Tap, [&](Event&) { ++beneath; return true; });
  std::vector<int> released;
  auto w = gate(&released);
  f.rt().advance(500);
  tap({w->x, w->y - w->windowHeight() / 2 - 40});  // outside the window: the modal layer
  // A release that closes the window: its tap must not fall through to the scene.
  auto two = std::static_pointer_cast<Button>(kit().widget("BUT_2"));
  // Destroys the window from inside its own button's callback. Handles stop resolving at once,
  // while removal of the objects is checked after the next step.
  two->onRelease = [&](Button&, const Event&) { kit().destroyWindow("WIN_SAMPLE"); };
  tap(at(*two));
  EXPECT_EQ(kit().window("WIN_SAMPLE"), nullptr);
  EXPECT_EQ(kit().widget("BUT_2"), nullptr);
  f.rt().step();
  EXPECT_TRUE(w->isRemoved());
  EXPECT_TRUE(w->modalLayer()->isRemoved());
  EXPECT_EQ(beneath, 0);

  auto again = gate();
  f.rt().advance(500);
  // The close button's centre lies half a caption height in from the top right corner, 21 units
  // each way with the stock 42.
  Point closeAt = {again->x + 150 - kit().theme().captionHeight / 2,
                   again->y - again->windowHeight() / 2 + kit().theme().captionHeight / 2};
  tap(closeAt);
  EXPECT_EQ(kit().window("WIN_SAMPLE"), nullptr);
  f.rt().step();
  EXPECT_TRUE(again->isRemoved());
  EXPECT_EQ(beneath, 0);
  tap(closeAt);
  EXPECT_EQ(beneath, 3);  // began, ended and the tap, now the window is gone
}

TEST_F(KitTest, TheWindowReportsPressDragAndReleaseAndMovesOnlyWhereAllowed) {
  std::vector<std::string> seen;
  WindowOptions o;
  o.handle = "W";
  // Only vertical dragging is enabled, so a move of (30, 20) must shift y by 20 and leave x alone,
  // though the drag is still reported.
  o.dragY = true;
  o.onPress = [&](Window&, const Event&) { seen.push_back("press"); };
  o.onDrag = [&](Window&, const Event&) { seen.push_back("drag"); };
  o.onRelease = [&](Window&, const Event&) { seen.push_back("release"); };
  auto w = kit().createWindow(o);
  Point start{w->x, w->y};
  touch(platform::TouchPhase::Began, start);
  touch(platform::TouchPhase::Moved, {start.x + 30, start.y + 20});
  touch(platform::TouchPhase::Ended, {start.x + 30, start.y + 20});
  EXPECT_EQ(seen, (std::vector<std::string>{"press", "drag", "release"}));
  EXPECT_FLOAT_EQ(w->x, start.x);
  EXPECT_FLOAT_EQ(w->y, start.y + 20);
}
