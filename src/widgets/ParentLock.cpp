/*
 * Asks for a small sum before running the caller's action. The constructor settles the theme, the
 * screen class and the orientations; create() draws the sum and builds the window; a number button
 * leads to onNumber(), which closes the window and runs the callback on a match. answer_ carries
 * the expected sum between them and returns to 0 as the window closes, a value no button can match
 * because they start at 1.
 */
#include "widgets/ParentLock.hpp"

#include <cmath>
#include <random>

#include "platform/widgets/kit.hpp"
#include "tamsel/globals.hpp"

namespace widgets {

namespace {

constexpr int kTabletSide = 1024;  // device pixels
constexpr const char* kAligns[3] = {"left", "center", "right"};

}  // namespace

ParentLock::ParentLock(platform::Run& run) : run_(run) {
  auto& rt = run.runtime();
  auto& kit = rt.service<platform::widgets::Kit>();
  kit.useTheme(kThemeFolder, "default");
  auto& d = rt.display();
  // A negative origin widens the content by the margin on both sides: 320 units, origin -20 and
  // scale 2 give (320 + 40) * 2 = 720 pixels.
  long width = std::lround((d.contentWidth() - 2 * d.screenOriginX()) * d.scale());
  long height = std::lround((d.contentHeight() - 2 * d.screenOriginY()) * d.scale());
  isTablet = width >= kTabletSide || height >= kTabletSide;
  GUIScale = isTablet ? 0.5f : 1.0f;
  auto& globals = run.use<tamsel::Globals>();
  globals.isTablet = isTablet;
  globals.GUIScale = GUIScale;
  kit.setOrientations({"landscapeRight", "landscapeLeft", "portrait", "portraitUpsideDown"});
}

void ParentLock::create() {
  auto& rt = run_.runtime();
  auto& kit = rt.service<platform::widgets::Kit>();
  std::uniform_int_distribution<int> pick(1, 4);
  int first = pick(rt.random()), second = pick(rt.random());

  platform::widgets::WindowOptions o;
  o.handle = kWindow;
  o.width = 300;
  o.minHeight = 50;
  o.margin = 20;
  o.caption = "Parent Gate";
  o.captionAlign = "center";
  o.modal = true;
  o.closeButton = true;
  o.shadow = false;
  o.fadeInTime = 500;
  o.onPress = [&rt](platform::widgets::Window&, const platform::Event&) { rt.console("WINDOW PRESSED!"); };
  o.onDrag = [&rt](platform::widgets::Window&, const platform::Event&) { rt.console("WINDOW DRAGGED!"); };
  o.onRelease = [&rt](platform::widgets::Window&, const platform::Event&) { rt.console("WINDOW RELEASED!"); };
  // The handlers capture this, so the ParentLock must outlive its window.
  o.onClose = [this](platform::widgets::Window&) {
    run_.runtime().service<platform::widgets::Kit>().destroyWindow(kWindow);
    answer_ = 0;
  };
  auto window = kit.createWindow(o);
  if (!window) return;
  // Set only once the window exists: a refused second create() has returned above, leaving the
  // open window's sum in force.
  answer_ = first + second;

  platform::widgets::LabelOptions label;
  label.text = std::to_string(first) + " + " + std::to_string(second) + " = ?";
  label.widthPercent = 100;
  label.align = "center";
  label.newLine = true;
  kit.addLabel(kWindow, label);
  for (int n = 1; n <= 9; ++n) {
    platform::widgets::ButtonOptions b;
    b.handle = "BUT_" + std::to_string(n);
    b.caption = std::to_string(n);
    // The column follows from n: 5 gives 4 % 3 = 1, "center", and 1, 4 and 7 start new rows.
    b.align = kAligns[(n - 1) % 3];
    b.newLine = (n - 1) % 3 == 0;
    b.onRelease = [this, n](platform::widgets::Button&, const platform::Event&) { onNumber(n); };
    kit.addButton(kWindow, b);
  }
  window->layout();
  window->align();
}

void ParentLock::onNumber(int number) {
  // Compared before answer_ is cleared. The callback comes last, with the window already closed,
  // so it may open a new one.
  bool right = number == answer_;
  answer_ = 0;
  run_.runtime().service<platform::widgets::Kit>().destroyWindow(kWindow);
  if (right && parentLockCallback) parentLockCallback();
}

}  // namespace widgets
