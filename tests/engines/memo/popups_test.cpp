/*
 * Exercises the start, pause and win popups through real taps on a running display. Opened builds
 * a run, creates one popup with counting callbacks and puts it on the stage; the tests then find
 * controls by name, tap them, and read back the counters, the stored state, the Config board and
 * the run's event log. Time moves only when a test steps or taps, so the win popup's star sequence
 * can be checked at chosen moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engines/memo/config.hpp"
#include "engines/memo/popups/base.hpp"
#include "engines/memo/popups/pause.hpp"
#include "engines/memo/popups/start.hpp"
#include "engines/memo/popups/win.hpp"
#include "memo_fixture.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/state.hpp"

using namespace engines::memo::popups;
using memo_testing::Json;
using memo_testing::MemoRun;
using tamsel::configuration::State;

namespace {

// The first descendant with that name (depth-first), or nullptr.
platform::DisplayObject* named(platform::DisplayObject& o, const std::string& name) {
  if (o.name == name) return &o;
  if (auto* g = o.asGroup())
    for (auto& c : g->children())
      if (auto* hit = named(*c, name)) return hit;
  return nullptr;
}

// A popup on the stage with its callbacks counted.
struct Opened {
  // The callbacks capture this, so an Opened must stay where it was built: a copy or a move would
  // leave the popup counting into the old object.
  explicit Opened(const std::function<platform::GroupPtr(platform::Run&, const PopupCallbacks&)>& make,
                  const std::function<void(platform::Run&)>& before = {}, const std::string& device = "phone")
      : m(memo_testing::gameApp(), device) {
    // Runs after the run is configured but before the popup exists, so state changed here is what
    // the controls read when they are built.
    if (before) before(m.run());
    PopupCallbacks c;
    c.onResume = [this](platform::Event&) { ++resumed; };
    c.onHome = [this](platform::Event&) { ++home; };
    c.onSizeChange = [this] { ++sized; };
    c.onToddlerModeChange = [this](bool on) { toddler.push_back(on); };
    popup = make(m.run(), c);
    m.rt().display().stage().insert(popup);
  }
  platform::DisplayObject& at(const std::string& name) {
    auto* o = named(*popup, name);
    // Throwing ends the test with the missing name, where a null result would be dereferenced by
    // the callers.
    if (!o) throw std::runtime_error("no " + name);
    return *o;
  }
  // A cast to a reference throws if the named object is not a Toggle, so callers need no null
  // check.
  Toggle& toggle(const std::string& title) { return dynamic_cast<Toggle&>(at(title)); }
  std::string countText() { return dynamic_cast<platform::Text&>(at("count")).text(); }

  MemoRun m;
  platform::GroupPtr popup;
  int resumed = 0, home = 0, sized = 0;
  std::vector<bool> toddler;
};

platform::GroupPtr makeStart(platform::Run& r, const PopupCallbacks& c) { return r.use<StartPopup>().create(c); }
platform::GroupPtr makePause(platform::Run& r, const PopupCallbacks& c) { return r.use<PausePopup>().create(c); }
platform::GroupPtr makeWin(platform::Run& r, const PopupCallbacks& c) { return r.use<WinPopup>().create(c); }

}  // namespace

TEST(MemoPopups, EachPopupHasItsTitleAndItsControls) {
  struct Case {
    const char* what;
    std::function<platform::GroupPtr(platform::Run&, const PopupCallbacks&)> make;
    const char* title;
    bool close, stars;
  };
  const Case cases[] = {{"start", makeStart, "MEMO", false, false},
                        {"pause", makePause, "PAUSE", true, false},
                        {"win", makeWin, nullptr, false, true}};
  for (auto& c : cases) {
    // A fresh run for each case, so the counters start at zero and no state carries over from the
    // popup before.
    Opened o(c.make);
    auto* title = dynamic_cast<platform::Text*>(named(*o.popup, "title"));
    // Win has a null title in the table, so this also demands that no title object exists there.
    EXPECT_EQ(title != nullptr, c.title != nullptr) << c.what;
    if (title && c.title) {
      EXPECT_EQ(title->text(), c.title);
    }
    for (const char* control : {"PLAY", "HOME", "SIZE", "TODDLER MODE", "MUSIC", "SOUND"})
      EXPECT_TRUE(named(*o.popup, control)) << c.what << " " << control;
    EXPECT_EQ(named(*o.popup, "CLOSE") != nullptr, c.close) << c.what;
    EXPECT_EQ(named(*o.popup, "stars") != nullptr, c.stars) << c.what;
    o.m.tap(o.at("PLAY"));
    o.m.tap(o.at("HOME"));
    EXPECT_EQ(o.resumed, 1) << c.what;
    EXPECT_EQ(o.home, 1) << c.what;
    // CLOSE shares onResume with PLAY, so the same counter goes from 1 to 2.
    if (c.close) {
      o.m.tap(o.at("CLOSE"));
      EXPECT_EQ(o.resumed, 2);
    }
  }
}

TEST(MemoPopups, ControlsStandWhereTheLayoutPutsThem) {
  Opened o(makePause);
  auto& g = o.m.r.globals();
  const float B = std::min(g.w, g.h) / 8;  // a portrait phone: an eighth of the width
  auto& title = o.at("title");
  auto& row = o.at("actions");
  // Portrait: the title line below the corner toggles.
  EXPECT_NEAR(title.contentBounds().yMin, o.at("MUSIC").contentBounds().yMax + 10, 1);
  EXPECT_NEAR(row.y, title.contentBounds().yMax + 50, 0.5);
  auto rowBox = row.contentBounds();
  EXPECT_NEAR((rowBox.xMin + rowBox.xMax) / 2, g.centerX, 0.5);
  EXPECT_NEAR(o.at("HOME").x - o.at("PLAY").x, B + 10, 0.01);
  auto& size = o.at("SIZE");
  // Objects are placed by their centres, so a gap of 10 between two edges means adding half of
  // each height.
  EXPECT_NEAR(size.y, row.y + row.height() / 2 + 10 + size.height() / 2, 0.5);
  auto& toddler = o.at("TODDLER MODE");
  EXPECT_NEAR(toddler.y, size.y + size.height() / 2 + 10 + toddler.height(), 0.5);
  auto& music = o.at("MUSIC");
  auto& sound = o.at("SOUND");
  EXPECT_NEAR(music.x, 10 + music.width() / 2, 0.5);
  EXPECT_NEAR(sound.x, music.x + music.width() / 2 + 10 + sound.width() / 2, 0.5);
  EXPECT_EQ(sound.y, music.y);
  auto& close = o.at("CLOSE");
  EXPECT_NEAR(close.x, g.w - 10 - close.width() / 2, 0.5);
  // Nothing runs off a phone screen, and the corner toggles keep clear of the title and the row.
  auto box = o.popup->contentBounds();
  // Half a unit of slack absorbs rounding in the measured bounds.
  EXPECT_GE(box.yMin, -0.5f);
  EXPECT_LE(toddler.contentBounds().yMax, g.h);
  EXPECT_LT(music.contentBounds().yMax, title.contentBounds().yMin);
  EXPECT_LT(close.contentBounds().yMax, title.contentBounds().yMin);

  // Landscape, as the popups were drawn for: the title 10 from the top between the corners.
  Opened wide(makePause, {}, "landscape");
  auto& wideTitle = wide.at("title");
  EXPECT_NEAR(wideTitle.contentBounds().yMin, 10, 1);
  // Taking the larger of h / 8 and the width itself makes this a lower bound: a toggle wider than
  // an eighth of the height passes too.
  EXPECT_NEAR(wide.at("MUSIC").width(), std::max(wide.m.r.globals().h / 8, wide.at("MUSIC").width()), 0.01);
  // For a screen 320 high this is 40 + 5 + 10 = 55, give or take 3.
  EXPECT_NEAR(wide.at("PLAY").contentBounds().height(), wide.m.r.globals().h / 8 + 5 + 10, 3);
  EXPECT_LT(wide.at("SOUND").contentBounds().xMax, wideTitle.contentBounds().xMin);
}

TEST(MemoPopups, SizeStepsThroughTheBoardsAndWrapsAtBothEnds) {
  Opened o(makeStart);
  auto& config = o.m.run().use<engines::memo::Config>();
  EXPECT_EQ(o.countText(), "6 x ");
  // The boards are 6, 12, 16 and 20. Left from the first wraps to 20, right from the last wraps
  // back to 6, and the plate steps forward like the right arrow, to 12. Each of the three steps
  // reports one size change.
  o.m.tap(o.at("left"));
  EXPECT_EQ(config.getBoard().items, 20);
  EXPECT_EQ(o.countText(), "20 x ");
  o.m.tap(o.at("right"));
  EXPECT_EQ(o.countText(), "6 x ");
  o.m.tap(o.at("count"));  // the plate itself
  EXPECT_EQ(config.getBoard().items, 12);
  EXPECT_EQ(o.sized, 3);
  // The plate follows the wider count, so the text stays on it.
  auto& selector = dynamic_cast<SizeSelector&>(o.at("SIZE"));
  // Measured after the text has grown from "6 x " to "12 x ", so a plate that kept its first width
  // or position would show here.
  auto plate = selector.plate->contentBounds(), count = selector.count->contentBounds();
  EXPECT_GE(count.xMin, plate.xMin);
  EXPECT_LE(selector.cards->contentBounds().xMax, plate.xMax);
}

TEST(MemoPopups, TogglesShowTheirStateAndStoreWhatATouchTurns) {
  // The null replaces whatever the first run stored, so the toggle has to read a null value as
  // off.
  Opened o(makeStart, [](platform::Run& r) { r.use<State>().set("music", Json()); });  // never set: off
  auto& state = o.m.run().use<State>();
  auto& music = o.toggle("MUSIC");
  EXPECT_FALSE(music.isOn);
  EXPECT_EQ(music.text->text(), "MUSIC IS OFF");
  // The on and off pictures both exist all the time; alpha alone decides which one is seen.
  EXPECT_EQ(music.off->alpha, 1);
  EXPECT_EQ(music.on->alpha, 0);
  o.m.tap(music);
  EXPECT_TRUE(music.isOn);
  EXPECT_EQ(music.text->text(), "MUSIC IS ON");
  EXPECT_EQ(state.get("music"), true);
  // Storing the flag is not enough: turning music on must also start it, which shows as a start
  // entry in the log.
  bool started = false;
  for (auto& e : o.m.rt().log().of("music")) started |= e["what"] == "start";
  EXPECT_TRUE(started);

  auto& sound = o.toggle("SOUND");
  EXPECT_TRUE(sound.isOn);  // the first-run default
  o.m.tap(sound);
  EXPECT_EQ(state.get("sound"), false);
  EXPECT_EQ(sound.text->text(), "SOUND IS OFF");

  auto& toddler = o.toggle("TODDLER MODE");
  EXPECT_EQ(toddler.text->text(), "TODDLER MODE IS OFF");
  o.m.tap(toddler);
  // Comparing the whole list checks the value passed and that the callback ran exactly once.
  EXPECT_EQ(o.toddler, std::vector<bool>{true});
  EXPECT_EQ(state.persisted().value("toddlerMode", false), true);
  // Creating a popup with no callbacks set is refused with an assertion instead of giving dead
  // buttons.
  EXPECT_THROW(o.m.run().use<StartPopup>().create(PopupCallbacks{}), tamsel::AssertionError);
}

TEST(MemoPopups, ATouchOnAnEmptyPartDoesNothingAndStopsAtThePopup) {
  Opened o(makePause);
  int below = 0;
  auto under = platform::newRect(&o.m.rt().display().sceneLayer(), 160, 520, 320, 100);
  // This listener lies on the scene layer under the touched point, so a touch that got through the
  // popup would raise below.
  under->addEventListener(platform::EventType::Touch, [&](platform::Event&) { return ++below, true; });
  o.m.r.touch(platform::TouchPhase::Began, 160, 520);
  o.m.r.touch(platform::TouchPhase::Ended, 160, 520);
  EXPECT_EQ(below, 0);
  // The counters only go up, so a sum of zero means each of them is zero.
  EXPECT_EQ(o.resumed + o.home + o.sized, 0);
}

TEST(MemoPopups, TheStarsSoundAndBurstWhenTheirTweensEndThenTheBadge) {
  Opened o(makeWin);
  // Sound times in the log are absolute, so the popup's start is kept to turn them into delays.
  const double t0 = o.m.rt().now();
  auto& stars = dynamic_cast<platform::Group&>(o.at("stars"));
  // The first star lands at 900: 880 falls just before it, and 130 more reaches 1010, just after.
  o.m.advance(880);
  EXPECT_EQ(stars.numChildren(), 3u);  // the first star still on its way in
  o.m.advance(130);
  EXPECT_GT(stars.numChildren(), 3u);  // its glitter, behind the stars
  EXPECT_EQ(stars.childAt(stars.numChildren() - 1)->name, "star3");
  // Brings the total to 2500, past the badge at 2300.
  o.m.advance(2500 - 1010);
  const char* files[] = {"assets/sounds/star_achieved1.mp3", "assets/sounds/star_achieved2.mp3",
                         "assets/sounds/star_achieved3.mp3", "assets/sounds/badge.mp3"};
  const double at[] = {900, 1400, 1900, 2300};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(o.m.startedAt(files[i]) - t0, at[i], 20) << files[i];
  auto& star = o.at("star2");
  EXPECT_EQ(star.alpha, 1);
  EXPECT_EQ(star.xScale, 1);

  // Removed before its stars have landed, the popup leaves nothing to play.
  Opened early(makeWin);
  // 1000 lies between the first landing at 900 and the second at 1400. The next 2000 would cover
  // both other stars and the badge, so anything still scheduled after the removal would be heard.
  early.m.advance(1000);
  early.popup->removeSelf();
  early.m.advance(2000);
  EXPECT_EQ(early.m.count(files[0]), 1);
  EXPECT_EQ(early.m.count(files[1]), 0);
  EXPECT_EQ(early.m.count(files[3]), 0);
}
