// The older toolkit's gallery demos driven as a person would: the pause panel and the settings
// page with their switches and gate, the code-drawn gate, the full-screen gate over a link, the
// consent popup, image rewards, the multi-row page and the pack picker.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/display/text.hpp"
#include "platform/particles/particles_service.hpp"
#include "tamsel/configuration/state.hpp"
#include "scenario.hpp"
#include "scenes/gallery/catalogue.hpp"

using scenario::Json;
using scenario::Scenario;
using scenario::Script;

namespace {

// The delay counts from the moment of this call on the run's own timers, so a call made inside a
// running timer adds to the time already passed.
void later(platform::Run& run, double ms, std::function<void()> fn) {
  run.runtime().timers().performWithDelay(ms, [fn = std::move(fn)](platform::TimerEvent&) { fn(); });
}

// The default of 1000 ms leaves time for the menu to come first. The dumps at 1800 then find the
// host open for 800 ms.
void openHost(platform::Run& run, const std::string& id, double at = 1000) {
  later(run, at, [&run, id] { run.runtime().scenes().gotoScene(scenes::gallery::hostSceneName(id)); });
}

// The centre of the first node of that name in a dump.
std::pair<float, float> at(const Json& dump, const std::string& name) {
  auto* node = scenario::find(dump, name);
  // A missing node throws and so fails the test at once with its name, instead of a null pointer
  // being followed.
  if (!node) throw std::runtime_error("no " + name + " in the dump");
  return scenario::centre(*node);
}

size_t named(const Json& dump, const std::function<bool(const std::string&)>& test) {
  std::vector<const Json*> hits;
  scenario::collect(dump, [&](const Json& n) { return test(n.value("name", "")); }, hits);
  return hits.size();
}

// The status lines the host printed ("gallery <id>: <line>").
std::vector<std::string> notes(const Scenario& s, const std::string& id) {
  std::vector<std::string> out;
  std::string prefix = "gallery " + id + ": ";
  for (auto& e : s.events("console")) {
    std::string line = e.value("line", "");
    // The prefix must stand at the very start of the line and is cut off, so "gallery consent:
    // accepted" gives "accepted" for the id "consent".
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  }
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& item) {
  return std::find(v.begin(), v.end(), item) != v.end();
}

std::vector<double> clicks(const Scenario& s) {
  std::vector<double> out;
  for (auto& [file, t] : s.started())
    if (file == "assets/sounds/click.mp3") out.push_back(t);
  return out;
}

// A parent at the class-drawn gate: once its sum is on the screen (from `from` ms on), the key
// of the right answer or of a wrong one is tapped.
void answerGate(platform::Run& run, bool right, double from) {
  // The hook stays registered for the rest of the run, so this flag limits it to one answer. A
  // later gate needs a new call.
  auto done = std::make_shared<bool>(false);
  run.runtime().addFrameHook(platform::Runtime::Phase::AfterRender, [&run, right, from, done](double now, double) {
    if (*done || now < from) return;
    auto& stage = run.runtime().display().stage();
    // Zero stands for no sum on the screen yet, and the hook tries again after the next frame. For
    // "3 + 4", stoi stops at the space and reads 3, then reads 4 after the plus, giving 7.
    int sum = 0;
    for (auto& c : stage.children())
      if (auto t = std::dynamic_pointer_cast<platform::Text>(c); t && t->text().find(" + ") != std::string::npos)
        sum = std::stoi(t->text()) + std::stoi(t->text().substr(t->text().find(" + ") + 3));
    if (!sum) return;
    // The wrong key is always a digit from 1 to 9 that differs from the sum: 7 gives 8, and 9
    // wraps to 1.
    std::string key = std::to_string(right ? sum : sum % 9 + 1);
    // The sum is a direct child of the stage, but the keys lie one level deeper, inside groups.
    for (auto& c : stage.children())
      if (auto* g = c->asGroup())
        for (auto& layer : g->children())
          if (layer->name == key) {
            // Both phases are posted at the same point with the same finger, which makes a tap on
            // the key's origin.
            platform::Point p = layer->localToContent(0, 0);
            for (auto phase : {platform::TouchPhase::Began, platform::TouchPhase::Ended})
              run.runtime().post(platform::RawTouch{phase, 9, p.x, p.y});
            *done = true;
            return;
          }
  });
}

// The script is taken by value, so a caller must assign the result back or the tap is lost.
Script tap(Script s, double t, std::pair<float, float> p) { return s.tap(t, p.first, p.second); }

}  // namespace

TEST(ToolkitDemos, ThePauseMenusSwitchesReachStateJsonAtASuspendAndClickOnlyWhenSwitchedOn) {
  Scenario s;
  // This first run serves to measure where the switches lie; the second run taps those points. The
  // other tests here work in the same two steps.
  s.play(Script().dump(1800, "pause.json").quit(1900).text, [](platform::Run& run) { openHost(run, "pause_menu"); });
  Json pause = s.dump("pause.json");
  auto sound = at(pause, "107_SoundOff"), music = at(pause, "109_MusicOff");

  Script script;
  script = tap(script, 2000, sound);
  // State is looked at 50 ms after each suspend. The resume comes before the next taps, so that
  // they reach a running game.
  script.system(2200, "suspend").system(2300, "resume");
  script = tap(script, 2600, sound);
  script = tap(script, 3000, music);
  script.system(3200, "suspend").shot(3300, "pause.png").quit(3500);
  auto saved = std::make_shared<std::vector<Json>>();
  s.play(script.text, [saved](platform::Run& run) {
    openHost(run, "pause_menu");
    for (double t : {2250.0, 3250.0})
      later(run, t, [&run, saved] {
        // The file is read during the run, because the second suspend writes over what the first
        // one saved. If there is no table, an empty value is stored, so both entries exist and the
        // comparisons fail plainly.
        saved->push_back(run.runtime().files().loadTable("state.json", platform::Folder::ApplicationSupport).value_or(Json()));
      });
  });
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_EQ((*saved)[0]["sound"], false);
  EXPECT_EQ((*saved)[0]["music"], true);
  EXPECT_EQ((*saved)[1]["sound"], true);
  EXPECT_EQ((*saved)[1]["music"], false);
  // Silent when sound went off; heard when it came on and before music went off.
  auto heard = clicks(s);
  // Three switches were tapped but two clicks are expected: the tap at 2000 turned the sound off
  // and must leave no click.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_GE(heard[0], 2600);
  EXPECT_GE(heard[1], 3000);
}

TEST(ToolkitDemos, TheSettingsPageAsksTheGateOnlyToSwitchItOffAndItsStarOnlyAfterTheRightKey) {
  testing_support::RunOptions o;
  o.settings = {{"storeWebGoogle", "https://play.example.com/"}};
  Scenario s(o);
  s.play(Script().dump(1800, "page.json").quit(1900).text, [](platform::Run& run) { openHost(run, "settings_page"); });
  Json page = s.dump("page.json");
  auto checkbox = at(page, "111_ParentGateCheckbox"), star = at(page, "rate");

  Script script;
  script = tap(script, 2000, checkbox);  // on at once
  script.dump(2300, "on.json");
  script = tap(script, 2600, checkbox);  // the gate, answered wrong
  script.dump(2900, "gate.json").dump(3300, "wrong.json");
  script = tap(script, 3500, star);      // the gate, answered right: the store page
  // Nobody answers this third gate. It must be showing at 4600 and be gone at 5200, after the back
  // key has left the host.
  script = tap(script, 4300, checkbox);  // the gate again, then the host is left
  script.dump(4600, "again.json").key(4700, "back").dump(5200, "gallery.json").quit(5400);
  s.play(script.text, [](platform::Run& run) {
    openHost(run, "settings_page");
    // The gate opens at 2600 but is answered from 3000 on, so the dump at 2900 still catches it
    // open and the one at 3300 shows it closed.
    answerGate(run, false, 3000);
    // A second answerer is needed because the first has used up its one answer. It acts from 3600,
    // after the star's tap at 3500, and is itself spent before the gate at 4300.
    later(run, 3400, [&run] { answerGate(run, true, 3600); });
  });
  auto gateShown = [&](const std::string& file) { return scenario::find(s.dump(file), "TextBackground") != nullptr; };
  EXPECT_FALSE(gateShown("on.json"));
  EXPECT_TRUE(gateShown("gate.json"));
  EXPECT_FALSE(gateShown("wrong.json"));
  EXPECT_TRUE(gateShown("again.json"));
  EXPECT_FALSE(gateShown("gallery.json"));
  auto urls = s.events("url");
  // One link in all: the star's, after the right answer. The wrong answer at the checkbox must not
  // open one.
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "https://play.example.com/store/apps/details?id=com.pellomar.scratch");
  // The setting went on with the first tap, and neither the wrong answer nor the abandoned gate
  // may switch it off.
  EXPECT_EQ(s.run().use<tamsel::configuration::State>().get("useParentGate"), true);
}

TEST(ToolkitDemos, TheCodeGateHasNineKeysAndASecondOpenKeepsOneClosableGate) {
  Scenario s;
  s.play(Script().dump(1800, "host.json").quit(1900).text, [](platform::Run& run) { openHost(run, "code_gate"); });
  auto twice = at(s.dump("host.json"), "gallery_open_gate_twice");
  Script script;
  script = tap(script, 2000, twice);
  script.dump(2600, "gate.json").shot(2600, "code_gate.png");
  s.play(script.text + Script().quit(2700).text, [](platform::Run& run) { openHost(run, "code_gate"); });
  Json gate = s.dump("gate.json");
  // These exact counts catch a doubled gate: a second copy would give 18 keys, two popups and two
  // dimming layers.
  EXPECT_EQ(named(gate, [](const std::string& n) { return n.rfind("key_", 0) == 0; }), 9u);
  EXPECT_EQ(named(gate, [](const std::string& n) { return n == "popup_parent_gate"; }), 1u);
  EXPECT_EQ(named(gate, [](const std::string& n) { return n == "dimming"; }), 1u);

  Script close;
  close = tap(close, 2000, twice);
  // The close button's place comes from the previous run's dump, which holds because this run
  // opens the gate by the same tap at the same time. Closing once must remove the popup entirely.
  close = tap(close, 2800, at(gate, "close"));
  close.dump(3200, "closed.json").quit(3300);
  s.play(close.text, [](platform::Run& run) { openHost(run, "code_gate"); });
  EXPECT_FALSE(scenario::find(s.dump("closed.json"), "popup_parent_gate"));
}

TEST(ToolkitDemos, ALinkUnderTheFullScreenGateNeverOpens) {
  Scenario s;
  s.play(Script().dump(1800, "host.json").quit(1900).text, [](platform::Run& run) { openHost(run, "toolkit_promo"); });
  Json host = s.dump("host.json");
  auto link = at(host, "gallery_store_link"), gate = at(host, "gallery_full_gate");
  Script script;
  // The first tap proves that the link works when uncovered. The third hits the same point with
  // the gate open above it, so the count of openings must stay at one.
  script = tap(script, 2000, link);
  script = tap(script, 2400, gate);
  script = tap(script, 3000, link);
  script.shot(3100, "full_gate.png").quit(3300);
  s.play(script.text, [](platform::Run& run) { openHost(run, "toolkit_promo"); });
  auto said = notes(s, "toolkit_promo");
  EXPECT_EQ(std::count(said.begin(), said.end(), "store link opened"), 1) << said.size();
  EXPECT_TRUE(has(said, "gate open"));
}

TEST(ToolkitDemos, TheConsentPopupIgnoresTapsOutsideItsPanel) {
  Scenario s;
  s.play(Script().dump(1800, "consent.json").quit(1900).text, [](platform::Run& run) { openHost(run, "consent"); });
  Json consent = s.dump("consent.json");
  auto ok = at(consent, "consent_ok");
  auto ask = at(consent, "gallery_ask_consent");
  Script script;
  // Two taps near opposite sides of the screen, both outside the panel, come before the tap on the
  // covered button and the one on OK.
  script.tap(2000, 10, 300).tap(2200, 310, 560);
  script = tap(script, 2400, ask);  // beneath the blocking background
  script = tap(script, 2800, ok);
  script.quit(3200);
  s.play(script.text, [](platform::Run& run) { openHost(run, "consent"); });
  // The whole list is compared, so a line printed by one of the three earlier taps would fail the
  // test as surely as a missing "accepted".
  auto said = notes(s, "consent");
  EXPECT_EQ(said, (std::vector<std::string>{"accepted"}));
}

TEST(ToolkitDemos, ImageRewardsStartOneKindASecond) {
  Scenario s;
  s.play(Script().dump(1800, "host.json").quit(1900).text, [](platform::Run& run) { openHost(run, "reward_particles"); });
  auto pictures = at(s.dump("host.json"), "gallery_image_reward");
  Script script;
  script = tap(script, 2000, pictures);
  script.shot(3500, "rewards_1.png").shot(4500, "rewards_2.png").shot(5500, "rewards_3.png").quit(5600);
  auto kinds = std::make_shared<std::vector<size_t>>();
  s.play(script.text, [kinds](platform::Run& run) {
    openHost(run, "reward_particles");
    for (double t : {3500.0, 4500.0, 5500.0})
      later(run, t, [&run, kinds] {
        // A set of type names counts kinds, not particles: many live pieces of one picture still
        // count as one.
        std::set<std::string> seen;
        for (auto& p : run.runtime().service<platform::particles::ParticlesService>().system().liveParticles())
          seen.insert(std::string(p.typeName));
        kinds->push_back(seen.size());
      });
  });
  // The looks come 1.5, 2.5 and 3.5 seconds after the tap. The count grows by one each time, so
  // the earlier kinds must still have live particles when the next one joins.
  EXPECT_EQ(*kinds, (std::vector<size_t>{1, 2, 3}));
}

TEST(ToolkitDemos, TheMultiRowPageRestoresItsRowsAfterLeavingAndComingBack) {
  Scenario s;
  s.play(Script().dump(1800, "page.json").quit(1900).text, [](platform::Run& run) { openHost(run, "multi_scroll"); });
  auto dog = at(s.dump("page.json"), "dog");
  Script script;
  script.touch(2000, "began", dog.first, dog.second);
  // Eight moves, 20 ms apart and 12 units each, carry the finger 96 units to the left by 2160 ms.
  // The touch ends at that same point.
  for (int i = 1; i <= 8; ++i) script.touch(2000 + 20 * i, "moved", dog.first - 12 * i, dog.second);
  script.touch(2200, "ended", dog.first - 96, dog.second);
  // The dump waits a second after the finger lifts so that the row can come to rest. The host is
  // left at 3400, opened again at 3800 and dumped 800 ms later.
  script.dump(3200, "scrolled.json").key(3400, "back").dump(4600, "back.json").quit(4700);
  s.play(script.text, [](platform::Run& run) {
    openHost(run, "multi_scroll");
    openHost(run, "multi_scroll", 3800);
  });
  auto moved = at(s.dump("scrolled.json"), "dog");
  // More than half of the drag must show as movement; otherwise the comparison below would also
  // pass for a row that never scrolled.
  EXPECT_LT(moved.first, dog.first - 50);
  auto restored = at(s.dump("back.json"), "dog");
  EXPECT_NEAR(restored.first, moved.first, 0.5);
  EXPECT_NEAR(restored.second, moved.second, 0.5);
}

TEST(ToolkitDemos, SevenPacksLieInTwoRowsAndASmallSidewaysMoveScrollsWithoutChoosing) {
  Scenario s;
  s.play(Script().dump(1800, "picker.json").quit(1900).text, [](platform::Run& run) { openHost(run, "pack_picker"); });
  Json picker = s.dump("picker.json");
  std::vector<std::pair<float, int>> top, bottom;
  for (int id = 1; id <= 7; ++id) {
    auto c = at(picker, "pack_" + std::to_string(id));
    (c.second < 285 ? top : bottom).emplace_back(c.first, id);
  }
  // Pairs sort by x first, which puts the ids in order from left to right within a row.
  std::sort(top.begin(), top.end());
  std::sort(bottom.begin(), bottom.end());
  std::vector<int> topIds, bottomIds;
  for (auto& [x, id] : top) topIds.push_back(id);
  for (auto& [x, id] : bottom) bottomIds.push_back(id);
  // The packs fill column by column: 1 above 2, 3 above 4, 5 above 6, and 7 alone in the top row.
  EXPECT_EQ(topIds, (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(bottomIds, (std::vector<int>{2, 4, 6}));

  auto third = at(picker, "pack_3");
  Script script;
  // The finger goes down on a pack, moves 6 units and then 40 in all, and lifts there. Starting on
  // a pack is what makes a wrong choice possible.
  script.touch(2000, "began", third.first, third.second)
      .touch(2030, "moved", third.first - 6, third.second)
      .touch(2060, "moved", third.first - 40, third.second)
      .touch(2090, "ended", third.first - 40, third.second)
      .dump(3200, "moved.json")
      .quit(3300);
  s.play(script.text, [](platform::Run& run) { openHost(run, "pack_picker"); });
  // The pack must have moved along by more than 20 of the 40 units, which shows that the gesture
  // was taken as a scroll.
  EXPECT_LT(at(s.dump("moved.json"), "pack_3").first, third.first - 20);
  auto said = notes(s, "pack_picker");
  // Any status line beginning with "chose" would mean the pack took the gesture as a tap,
  // whichever pack it names.
  EXPECT_FALSE(std::any_of(said.begin(), said.end(), [](const std::string& n) { return n.rfind("chose", 0) == 0; }));
}
