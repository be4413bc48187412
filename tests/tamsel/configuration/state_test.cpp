/*
 * Checks the saved state over several runs: defaults, launch count, expiries, run-only values,
 * migration of older settings, and damaged or unwritable files. State loads when a run first uses
 * it, works in memory and reaches the disk only through save(). Most tests therefore set values,
 * save, restart the fixture and ask the new run's State. The clock's starting second is an option
 * of the fixture, which lets a restart land exactly before, on or after an expiry.
 */
#include "tamsel/configuration/state.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

using platform::Folder;
using platform::Json;
using tamsel::configuration::State;
using testing_support::printed;
using testing_support::readText;
using testing_support::RunFixture;
using testing_support::writeText;

namespace {

// Start of the first run in epoch seconds. Being fixed, it makes stored expiries and the logged
// times predictable.
constexpr double kT0 = 1700000000;

class StateTest : public ::testing::Test {
 protected:
  StateTest() : fx(options()) {}
  // Static because the constructor calls it to build fx, before that member exists.
  static testing_support::RunOptions options() {
    testing_support::RunOptions o;
    o.epochStart = kT0;
    return o;
  }
  // Looked up on every call, since a restart begins another run. A reference taken earlier must
  // not be used after it.
  State& state() { return fx.run().use<State>(); }
  std::string path(Folder f = Folder::ApplicationSupport) { return fx.rt().files().folderPath(f) + "/state.json"; }
  Json onDisk() { return Json::parse(readText(path())); }
  // Saves (as main does on exit) and starts the next run `later` seconds after this one began.
  void saveAndRestart(double later) {
    EXPECT_TRUE(state().save());
    // Counted from the start of the ended run, not from its end: time spent with advance() does
    // not add to it.
    fx.options().epochStart += later;
    fx.restart();
  }
  RunFixture fx;
};

}  // namespace

TEST_F(StateTest, FirstLaunchTakesTheDefaultsAndCountsEveryStart) {
  auto& s = state();
  EXPECT_EQ(s.get("sound"), true);
  EXPECT_EQ(s.get("music"), true);
  EXPECT_EQ(s.get("numLaunch"), 1);
  EXPECT_EQ(s.get("expiries"), Json::object());
  std::string uuid = s.get("uuid").get<std::string>();
  EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << uuid;
  EXPECT_TRUE(printed(fx.rt(), "Couldn't find saved state. Using default"));
  EXPECT_FALSE(std::filesystem::exists(path())) << "nothing is written while loading";

  saveAndRestart(10);
  EXPECT_EQ(state().get("numLaunch"), 2);
  EXPECT_EQ(state().get("uuid"), uuid);
  saveAndRestart(10);
  EXPECT_EQ(state().get("numLaunch"), 3);
  // Loading read 2 from the file and raised it to 3 in memory only, so the file stays one behind
  // until the run saves.
  EXPECT_EQ(onDisk()["numLaunch"], 2) << "the raised count reaches the file at the next save";

  // The file still says 2, so this start arrives at 3 again.
  fx.restart();  // ended without a save: this run's count is lost
  EXPECT_EQ(state().get("numLaunch"), 3);
  EXPECT_EQ(state().get("uuid"), uuid);
}

TEST_F(StateTest, ExpiriesAreEnforcedOnlyAtALaterStart) {
  state().set("offer", "half price", 60);
  state().set("plain", 1);
  state().set("relaxed", "x", 60);
  state().set("relaxed", "y");  // keeps the expiry of the first set
  EXPECT_EQ(state().get("expiries")["offer"], kT0 + 60);
  EXPECT_TRUE(printed(fx.rt(), "[offer]  expiries in  60  seconds. Current time is  1700000000 which gives  1700000060 "));
  // 61 seconds pass, one more than the offer's lifetime.
  fx.rt().advance(61000);
  EXPECT_EQ(state().get("offer"), "half price") << "reads during the run ignore the expiry";

  // Starts at kT0 + 30. The two restarts below land on kT0 + 60 and kT0 + 61, and only the last is
  // past the expiry.
  saveAndRestart(30);
  EXPECT_EQ(state().get("offer"), "half price");
  EXPECT_EQ(state().get("relaxed"), "y");
  saveAndRestart(30);  // now == expiry: still kept
  EXPECT_EQ(state().get("offer"), "half price");
  saveAndRestart(1);
  EXPECT_TRUE(state().get("offer").is_null());
  EXPECT_TRUE(state().get("relaxed").is_null());
  EXPECT_EQ(state().get("plain"), 1);
  // Dropping an expired value also drops its entry here; otherwise a later value under the same
  // key would inherit an old expiry.
  EXPECT_EQ(state().get("expiries"), Json::object());
  EXPECT_TRUE(printed(fx.rt(), "[Check if] offer  expiries at 1700000060 current time is 1700000061 "));
}

TEST_F(StateTest, RunOnlyValuesShadowPersistedOnesAndAreNeverWritten) {
  auto& s = state();
  s.set("music", true);
  // The third argument false keeps a value for this run only. get() looks at such values before
  // the persisted ones.
  s.set("music", false, false);
  s.set("has_started_game", true, false);
  EXPECT_EQ(s.get("music"), false);
  EXPECT_TRUE(s.has("has_started_game"));
  s.set("music", true);  // a persisted set leaves the run-only value in place
  EXPECT_EQ(s.get("music"), false);
  // Setting null removes a value. Removing the run-only one uncovers the persisted true beneath
  // it.
  s.set("music", Json(), false);
  EXPECT_EQ(s.get("music"), true);
  s.set("gone", 5);
  s.set("gone", Json());
  EXPECT_FALSE(s.has("gone"));

  s.set("music", false, false);
  saveAndRestart(1);
  EXPECT_FALSE(onDisk().contains("has_started_game"));
  EXPECT_EQ(onDisk()["music"], true);
  EXPECT_EQ(state().get("music"), true);
  EXPECT_FALSE(state().has("has_started_game"));
}

TEST_F(StateTest, AccessorsAndKeys) {
  auto& s = state();
  EXPECT_FALSE(s.has(State::keys.PARENT_GATE));
  EXPECT_FALSE(s.isUsingParentGate());
  s.useParentGate(true);
  s.enableSound(false);
  s.enableMusic(false);
  EXPECT_EQ(s.get(State::keys.PARENT_GATE), true);
  EXPECT_EQ(s.isSoundEnabled(), false);
  EXPECT_EQ(s.isMusicEnabled(), false);
  // Values are stored under these texts, so changing one would cut players off from what they
  // saved before.
  EXPECT_STREQ(State::keys.TODDLER_MODE, "toddlerMode");
  EXPECT_STREQ(State::keys.TARGET_HELP, "puzzleTargetHelp");
}

TEST_F(StateTest, OlderVersionsSettingsAreTakenOver) {
  // Old and new names disagree on purpose: the old music_active and sound_enabled must win over
  // music and sound, and then disappear.
  writeText(path(), R"({"music_active": false, "music": true, "sound_enabled": true, "sound": false,
                        "hasRatedGame": false, "numLaunch": 4})");
  writeText(fx.rt().files().folderPath(Folder::Documents) + "/data.json", R"({"rateApp": 1})");
  fx.restart(false);
  auto& s = state();
  EXPECT_EQ(s.get("music"), false);
  EXPECT_EQ(s.get("sound"), true);
  EXPECT_FALSE(s.has("music_active"));
  EXPECT_FALSE(s.has("sound_enabled"));
  EXPECT_EQ(s.get("hasRatedGame"), true);
  EXPECT_EQ(s.get("numLaunch"), 5);
  EXPECT_TRUE(printed(fx.rt(), "[state] Legacy rateapp"));

  // The saved false does not last, because the old rating file is consulted again at the next
  // start.
  s.set("hasRatedGame", false);
  saveAndRestart(1);
  EXPECT_EQ(state().get("hasRatedGame"), true) << "at every start while data.json exists";
}

TEST_F(StateTest, AnInterruptedSaveLeavesThePreviousFile) {
  state().set("level", 3);
  ASSERT_TRUE(state().save());
  std::string before = readText(path());
  state().set("level", 4);
  platform::setInterruptWritesBeforeRename(true);
  bool saved = state().save();
  // Switched off before anything is checked, so that the other writes in this program are not
  // interrupted too.
  platform::setInterruptWritesBeforeRename(false);
  EXPECT_FALSE(saved);
  EXPECT_EQ(readText(path()), before);
  fx.restart(false);
  EXPECT_EQ(state().get("level"), 3);
  // The file kept from the first save holds a count of 1, which this start raises to 2.
  EXPECT_EQ(state().get("numLaunch"), 2);
}

TEST_F(StateTest, ASaveThatCannotWriteAnswersFalseAndATryLaterSucceeds) {
  std::filesystem::create_directories(path());  // a folder where the file should be
  state().set("level", 7);
  EXPECT_FALSE(state().save());
  EXPECT_TRUE(printed(fx.rt(), "Could not write state.json"));
  // remove() deletes a folder only if it is empty, so this also needs the failed save to have left
  // nothing inside.
  std::filesystem::remove(path());
  EXPECT_TRUE(state().save());
  EXPECT_EQ(onDisk()["level"], 7);
}

TEST_F(StateTest, BrokenStateFilesGiveTheNextSourceNeverACrash) {
  // Builds a number wrapped in arrays: nested(2) is [[1]].
  auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
  struct Case {
    std::string support, documents;
    // True when no file is usable and the defaults must step in; false when the copy in Documents
    // takes over, whose count of 8 becomes 9.
    bool defaults;
  } cases[] = {
      {"{ \"numLaunch\": 3, ", "", true},
      {"", "", true},
      {"[1, 2]", "", true},
      {"{}", "", true},
      {"\"text\"", "", true},
      {"{ broken", R"({"numLaunch": 8, "uuid": "old"})", false},
      // Nested deeper than any saved state is: broken, not read.
      {R"({"numLaunch": 3, "deep": )" + nested(100000) + "}", "", true},
      {R"({"expiries": {"k": )" + nested(5000) + R"(}, "k": 1})", "", true},
  };
  for (auto& c : cases) {
    // Shortened for the failure messages, as the deepest case is over 200,000 characters long.
    const std::string shown = c.support.substr(0, 80);
    RunFixture run;
    auto& files = run.rt().files();
    writeText(files.folderPath(Folder::ApplicationSupport) + "/state.json", c.support);
    if (!c.documents.empty()) writeText(files.folderPath(Folder::Documents) + "/state.json", c.documents);
    // The files must be in place before this line, because the first use of State loads them.
    auto& s = run.run().use<State>();
    EXPECT_EQ(printed(run.rt(), "Couldn't find saved state. Using default"), c.defaults) << shown;
    if (c.defaults) {
      EXPECT_EQ(s.get("numLaunch"), 1) << shown;
      EXPECT_EQ(s.get("sound"), true) << shown;
      EXPECT_TRUE(s.get("uuid").is_string()) << shown;
    } else {
      EXPECT_EQ(s.get("numLaunch"), 9);
      EXPECT_EQ(s.get("uuid"), "old");
    }
    // An empty file and an empty object also lead to the defaults, but no log line is demanded for
    // them.
    if (c.support != "{}" && !c.support.empty()) {
      EXPECT_TRUE(printed(run.rt(), "Ignoring " + files.folderPath(Folder::ApplicationSupport) + "/state.json"))
          << shown;
    }
    // A damaged file must not block later saves.
    EXPECT_TRUE(s.save());
  }
}

// The resource folder is empty, so sound has no default. What remains is what State creates by
// itself.
TEST(StateDefaults, AMissingDefaultsFileGivesAnEmptyState) {
  testing_support::TempDir resources;
  testing_support::RunOptions o;
  o.resourceDir = resources.path();
  RunFixture fx(o);
  auto& s = fx.run().use<State>();
  auto keys = s.persisted();
  EXPECT_EQ(keys.size(), 3u);  // uuid, expiries, numLaunch
  EXPECT_TRUE(s.get("sound").is_null());
  EXPECT_EQ(s.get("numLaunch"), 1);
}
