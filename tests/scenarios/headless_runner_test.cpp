/*
 * Checks scripted runs without a window at two levels. Some tests parse a script and play it in
 * this process against a fixture's runtime; others start the built program, by fork and exec or
 * through the shell, and see only its exit status and the files it leaves. In process, a setup
 * callback prepares the run, and the results are then read from the scene, the runtime and a
 * temporary output folder. Tests that read events.jsonl in process must open the log themselves
 * before the run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/runner.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "support/test_run.hpp"

using namespace platform;
using testing_support::RunFixture;
using testing_support::TempDir;

namespace {

// Lines that do not parse are dropped, and a file that cannot be opened gives an empty list, so
// callers notice a missing log only through their own expectations.
std::vector<Json> readLines(const std::string& path) {
  std::vector<Json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (auto j = parseJson(line)) out.push_back(*j);
  return out;
}

// A scene of the test's own: a button that counts touches, a label, a key listener that
// handles "back", and a system listener that logs suspend and resume.
struct CounterScene : Scene {
  // Not owned. The factory must set it before the scene is created, since create() registers its
  // listeners through it.
  Runtime* rt = nullptr;
  int touches = 0;
  void create(SceneEvent&) override {
    // The order of creation is the order of the children in the dump: background 0, button 1,
    // label 2. The test below finds the button and the label by these indexes.
    auto bg = newRect(view.get(), 160, 285, 320, 570);
    bg->fill = Paint::solid({0.2f, 0.6f, 0.9f, 1});
    bg->name = "background";
    auto button = newRoundedRect(view.get(), 160, 240, 120, 60, 12);
    button->name = "button";
    button->fill = Paint::solid({1, 0.8f, 0.1f, 1});
    auto label = newText(view.get(), "0", 160, 240, "", 24);
    label->name = "label";
    // Counts lifts only, so a press, move and lift together add one. The label drawn over the
    // button has no listener of its own.
    button->addEventListener(platform::EventType::Touch, [this, label](Event& e) {
      if (e.phase == platform::TouchPhase::Ended) label->setText(std::to_string(++touches));
      return true;
    });
    // Returning true marks "back" as handled, which keeps the run going although backQuits is set.
    rt->listeners().add(platform::EventType::Key, [this](Event& e) {
      rt->console("key " + e.keyName + " " + std::string(platform::toString(e.keyPhase)));
      return e.keyName == "back";
    });
    rt->listeners().add(platform::EventType::System, [this](Event& e) {
      rt->console("system " + std::string(platform::toString(e.type)));
      return false;
    });
  }
};

}  // namespace

TEST(HeadlessRunner, ScriptDrivesTouchesKeysSystemEventsShotsAndDumps) {
  RunFixture f;
  TempDir out;
  f.rt().log().open(out.path() + "/events.jsonl");
  f.rt().backQuits = true;  // an unhandled back would quit: the scene handles it
  // The first gesture moves to (170, 242), still inside the button, and counts 1; the tap at 100
  // counts 2. The shot and the dump come at 400, after both, so they show "2". The blank first
  // line and the comment line must be skipped by the parser.
  auto script = app::parseScript(R"(
{"at": 0,    "touch": "began", "id": 1, "x": 160, "y": 240}
{"at": 16,   "touch": "moved", "id": 1, "x": 170, "y": 242}
{"at": 32,   "touch": "ended", "id": 1, "x": 170, "y": 242}
// a comment line
{"at": 100,  "tap": [160, 240]}
{"at": 200,  "key": "back", "phase": "down"}
{"at": 300,  "system": "suspend"}
{"at": 350,  "system": "resume"}
{"at": 400,  "shot": "scene.png"}
{"at": 400,  "dump": "scene.json"}
{"at": 9000, "quit": true}
)");
  // A borrowed pointer, filled when the factory runs. The scene belongs to the runtime, and the
  // checks after the run rely on it still being the current scene.
  CounterScene* scene = nullptr;
  int rc = app::runHeadless(f.run(), script, out.path(), [&](platform::Run& run) {
    f.rt().display().configure(320, 570);
    run.runtime().scenes().registerScene("test", [&] {
      auto s = std::make_unique<CounterScene>();
      s->rt = &run.runtime();
      scene = s.get();
      return s;
    });
    run.runtime().scenes().gotoScene("test");
  });
  EXPECT_EQ(rc, 0);
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->touches, 2);
  // The script's own quit line ends the run without setting the quitting flag; an unhandled back
  // would have set it.
  EXPECT_FALSE(f.rt().quitting());

  auto tree = parseJson(*readFileBytes(out.path() + "/scene.json"));
  ASSERT_TRUE(tree);
  auto& sceneView = (*tree)["children"][0]["children"][0];
  EXPECT_EQ(sceneView["name"], "test");
  EXPECT_EQ(sceneView["children"][2]["text"], "2");
  // Left, top, right, bottom: the button is centred on (160, 240) and measures 120 by 60, so it
  // spans 160 ± 60 and 240 ± 30.
  EXPECT_EQ(sceneView["children"][1]["bounds"], Json({100, 210, 220, 270}));

  auto shot = loadTextureFile(out.path() + "/scene.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 750);
  // This point lies 10 inside the button's left edge and 15 below its top, away from the label and
  // the rounded corners. The yellow fill gives red 255 and blue about 26; the background's red of
  // 51 and blue of about 230 would fail both checks.
  auto at = f.rt().display().toPixels(110, 225);
  auto* yellow = shot->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_GT(yellow[0], 240);
  EXPECT_LT(yellow[2], 60);

  std::vector<std::string> lines;
  for (auto& e : readLines(out.path() + "/events.jsonl"))
    if (e["kind"] == "console") lines.push_back(e["line"]);
  // The exit event has no line in the script: the runner sends it when the run ends.
  EXPECT_EQ(lines, (std::vector<std::string>{"key back down", "system applicationSuspend", "system applicationResume",
                                             "system applicationExit"}));
  auto scenes = f.rt().log().of("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "test");
}

TEST(HeadlessRunner, AnUnhandledBackQuitsWhereTheSystemWould) {
  RunFixture f;
  TempDir out;
  f.rt().backQuits = true;
  // The quit at 5000 is only a fallback. A clock still under 200 shows that the back key ended the
  // run.
  auto script = app::parseScript("{\"at\": 50, \"key\": \"back\", \"phase\": \"down\"}\n{\"at\": 5000, \"quit\": true}\n");
  app::runHeadless(f.run(), script, out.path(), [](platform::Run&) {});
  EXPECT_TRUE(f.rt().quitting());
  EXPECT_LT(f.rt().now(), 200);
}

TEST(HeadlessRunner, BadScriptsNameTheirLine) {
  // Covers a missing time, output paths that are absolute or climb out of the folder, values of
  // the wrong type or count, ids that are fractional or too large, and sizes that are zero or
  // beyond a 32-bit int.
  const char* bad[] = {
      R"({"touch": "began"})",
      R"({"at": 5, "shot": "../outside.png"})",
      R"({"at": 5, "shot": "/tmp/outside.png"})",
      R"({"at": 5, "dump": "shots/../../outside.json"})",
      R"({"at": 5, "dump": 7})",
      R"({"at": 5, "touch": "began", "id": 1e300})",
      R"({"at": 5, "touch": "began", "id": 2.5})",
      R"({"at": 5, "touch": 1})",
      R"({"at": 5, "tap": [1]})",
      R"({"at": 5, "resize": [3e9, 480]})",
      R"({"at": 5, "resize": [320, 0]})",
      R"({"at": 5, "resize": [320]})",
  };
  for (const char* line : bad) {
    try {
      // A valid first line puts the bad one second, so the message must carry a counted line
      // number and not just a fixed 1.
      app::parseScript(std::string("{\"at\": 0}\n") + line + "\n");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
  }
  // The counterpart to the refusals: a subfolder within the output folder is allowed, and 3.0
  // passes as a whole number.
  EXPECT_EQ(app::parseScript(R"({"at": 5, "shot": "shots/menu.png", "id": 3.0})").size(), 1u);
}

TEST(HeadlessRunner, UnknownWordsInAScriptAreNamedAndReachNoListener) {
  RunFixture f;
  TempDir out;
  f.rt().log().open(out.path() + "/events.jsonl");
  int heard = 0;
  for (auto type : {EventType::Touch, EventType::Key, EventType::System})
    f.rt().listeners().add(type, [&](Event&) { ++heard; return false; });
  // Unknown words pass the parser, unlike the malformed lines above, and are reported on the
  // console when their step is played.
  auto script = app::parseScript(R"(
{"at": 0,  "touch": "begun", "x": 10, "y": 10}
{"at": 16, "key": "a", "phase": "pressed"}
{"at": 32, "system": "hibernate"}
{"at": 100, "quit": true}
)");
  app::runHeadless(f.run(), script, out.path(), [](platform::Run&) {});
  std::vector<std::string> lines;
  for (auto& e : readLines(out.path() + "/events.jsonl"))
    if (e["kind"] == "console") lines.push_back(e["line"]);
  EXPECT_EQ(lines, (std::vector<std::string>{"script: unknown touch phase 'begun'", "script: unknown key phase 'pressed'",
                                             "script: unknown system event 'hibernate'"}));
  EXPECT_EQ(heard, 1) << "only the run's own applicationExit";
}

TEST(HeadlessRunner, TheProgramStopsCleanlyWhenItIsAskedToEnd) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    std::string script = dir.path() + "/s.jsonl";
    // The quit time is far out of reach, so only the signal can end the run. The temporary stream
    // closes at the end of the statement, so the script is complete before the program starts.
    std::ofstream(script) << "{\"at\": 100, \"shot\": \"a.png\"}\n{\"at\": 1e12, \"quit\": true}\n";
    std::string out = dir.path() + "/out", data = dir.path() + "/data";
    pid_t pid = ::fork();
    // The child silences its output and becomes the program. If exec fails, _exit(127) leaves
    // without running the test process's exit handlers.
    if (pid == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execl(PELLOMAR_BINARY, PELLOMAR_BINARY, "--headless", "--script", script.c_str(), "--out", out.c_str(),
              "--data", data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Once the first shot is written the run is well under way.
    auto until = [](const std::function<bool()>& done, double seconds) {
      auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
      while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return false;
    };
    // A failure here is kept and asserted only after the child has been reaped, because an ASSERT
    // returns at once and would leave the process running.
    bool started = until([&] { return std::filesystem::exists(out + "/a.png"); }, 60);
    ::kill(pid, signal);
    int status = 0;
    // With WNOHANG, waitpid answers 0 while the child still runs and its pid once it has ended,
    // which also fills in the status.
    bool ended = until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30);
    if (!ended) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(started);
    ASSERT_TRUE(ended) << "the run went on after the signal";
    // True only for a normal exit; a process killed by the signal's default action would fail
    // here. The code is then 143 for SIGTERM (15) and 130 for SIGINT (2).
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    bool exited = false;
    for (auto& e : readLines(out + "/events.jsonl")) exited = exited || e["type"] == "applicationExit";
    EXPECT_TRUE(exited);
    EXPECT_TRUE(std::filesystem::exists(data + "/ApplicationSupport/state.json")) << "the exit saved the state";
  }
}

TEST(HeadlessRunner, TheProgramRunsAScriptAndWritesItsEvents) {
  TempDir dir;
  std::string script = dir.path() + "/s.jsonl";
  std::ofstream(script) << "{\"at\": 100, \"shot\": \"a.png\"}\n{\"at\": 200, \"quit\": true}\n";
  // The test creates neither /out nor /data, so the program has to make both folders itself.
  std::string cmd = std::string(PELLOMAR_BINARY) + " --headless --script " + script + " --out " + dir.path() +
                    "/out --data " + dir.path() + "/data > " + dir.path() + "/log.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto events = readLines(dir.path() + "/out/events.jsonl");
  ASSERT_FALSE(events.empty());
  // The exit event must be the very last entry, so nothing may be logged after it.
  EXPECT_EQ(events.back()["kind"], "system");
  EXPECT_EQ(events.back()["type"], "applicationExit");
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/out/a.png"));
  std::string bad = std::string(PELLOMAR_BINARY) + " --no-such-option > /dev/null 2>&1";
  EXPECT_NE(std::system(bad.c_str()), 0);
}
