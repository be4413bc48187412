/*
 * Reads a timed script and plays it against the runtime, or hands the game to the window host.
 * parseScript checks and sorts the steps before a run exists, which lets postStep read most values
 * without testing their types. runHeadless boots the game, then alternates between posting the
 * steps that are due and advancing one frame. Input steps are queued for the runtime, while shots
 * and dumps are taken at once from the current state.
 */
#include "app/runner.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/tree_dump.hpp"
#include "platform/display/image.hpp"
#include "platform/files.hpp"
#include "platform/pixels/image_header.hpp"
#include "platform/host/window_host.hpp"
#include "platform/render/renderer.hpp"
#include "platform/stop_signals.hpp"

namespace app {

using platform::Json;

namespace {

// Why a step's values cannot be used as they stand, or empty. Names of files must stay inside
// the output folder; numbers that become integers must fit.
std::string stepProblem(const Json& s) {
  // postStep reads these with get<std::string>(), which throws on another type. Checking here
  // refuses the whole script up front instead of failing midway through a run.
  for (const char* key : {"touch", "key", "phase", "system"})
    if (s.contains(key) && !s[key].is_string()) return std::string("\"") + key + "\" is not a text";
  for (const char* key : {"shot", "dump"}) {
    if (!s.contains(key)) continue;
    if (!s[key].is_string() || !platform::isSafeRelativePath(s[key].get<std::string>()) ||
        s[key].get<std::string>().back() == '/')
      return std::string("\"") + key + "\" must name a file inside the output folder";
  }
  if (s.contains("id") && !platform::wholeNumber<int>(s["id"])) return "\"id\" is not a whole number";
  for (const char* key : {"x", "y"})
    if (s.contains(key) && !s[key].is_number()) return std::string("\"") + key + "\" is not a number";
  if (s.contains("tap") &&
      !(s["tap"].is_array() && s["tap"].size() == 2 && s["tap"][0].is_number() && s["tap"][1].is_number()))
    return "\"tap\" is not a point [x, y]";
  if (s.contains("resize")) {
    const Json& r = s["resize"];
    // An array of the wrong length gives no value for either side, so it ends in the same message
    // as a fraction or a text. [800, 600] passes, [0, 600] and [800] do not.
    auto side = [&](std::size_t i) {
      return r.is_array() && r.size() == 2 ? platform::wholeNumber<int>(r[i]) : std::nullopt;
    };
    auto w = side(0), h = side(1);
    if (!w || !h || *w < 1 || *h < 1 || *w > platform::pixels::kMaxImageSide || *h > platform::pixels::kMaxImageSide)
      return "\"resize\" is not [width, height] in whole pixels from 1 to " +
             std::to_string(platform::pixels::kMaxImageSide);
  }
  return {};
}

}  // namespace

std::vector<ScriptStep> parseScript(const std::string& text) {
  std::vector<ScriptStep> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Skipped lines are counted too, so the number in an error matches the line in the script
    // file.
    ++n;
    // With \r in the set, an empty line of a file with Windows line ends still counts as blank.
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
    auto j = platform::parseJson(line);
    if (!j || !j->is_object() || !j->contains("at") || !(*j)["at"].is_number())
      throw std::runtime_error("script line " + std::to_string(n) + ": not a step with a numeric \"at\"");
    if (std::string why = stepProblem(*j); !why.empty())
      throw std::runtime_error("script line " + std::to_string(n) + ": " + why);
    out.push_back({(*j)["at"].get<double>(), *j});
  }
  // The sort must be stable: steps with the same time keep their order in the file, so a touch's
  // "began" stays ahead of its "ended" when both are at 100.
  std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.at < b.at; });
  return out;
}

namespace {

// A script value of an enum's text form, or no value (and a console line naming it).
template <class E>
std::optional<E> scriptValue(platform::Runtime& rt, const char* what, const std::string& text) {
  auto v = platform::fromString<E>(text);
  if (!v) rt.console("script: unknown " + std::string(what) + " '" + text + "'");
  return v;
}

// The first object shown with that name, depth-first from the top of the drawing order.
platform::DisplayObject* findShown(platform::DisplayObject& o, const std::string& name) {
  // A hidden group ends the search for its whole subtree, so a child that is itself visible is not
  // found inside it.
  if (!o.shown()) return nullptr;
  if (o.name == name) return &o;
  // Children are tried from last to first because later ones are drawn on top. A group that bears
  // the name itself wins over its children.
  if (auto* g = o.asGroup())
    for (auto it = g->children().rbegin(); it != g->children().rend(); ++it)
      if (auto* hit = findShown(**it, name)) return hit;
  return nullptr;
}

// Both phases are posted together, with no frame in between. The id 1000 differs from the default
// 1 of a "touch" step, so a tap does not mix with a finger held by such a step.
void postTap(platform::Runtime& rt, float x, float y) {
  platform::RawTouch e{platform::TouchPhase::Began, 1000, x, y};
  rt.post(e);
  e.phase = platform::TouchPhase::Ended;
  rt.post(e);
}

// A tap on the centre of the first of the named objects that is on screen.
void tapOn(platform::Runtime& rt, const Json& names) {
  std::vector<std::string> list;
  if (names.is_string()) list.push_back(names.get<std::string>());
  if (names.is_array())
    for (auto& n : names)
      if (n.is_string()) list.push_back(n.get<std::string>());
  // The order of the names decides, not the drawing order: a later name is tried only when the
  // earlier ones are not shown.
  for (auto& name : list) {
    if (auto* o = findShown(rt.display().stage(), name)) {
      platform::Bounds b = o->contentBounds();
      // Bounds from x 10 to 50 and y 20 to 40 give a tap at (30, 30).
      postTap(rt, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
      return;
    }
  }
  rt.console("tapOn: nothing on screen is named " + names.dump());
}

// One step does one thing: the first key matched in this chain wins, so a line with both "tap" and
// "shot" only taps. A line with none of the keys does nothing, yet its time still keeps the run
// going until then.
void postStep(platform::Runtime& rt, const Json& s, const std::string& outDir) {
  using platform::KeyPhase;
  using platform::TouchPhase;
  if (s.contains("touch")) {
    auto phase = scriptValue<TouchPhase>(rt, "touch phase", s["touch"].get<std::string>());
    if (phase) rt.post(platform::RawTouch{*phase, s.value("id", 1), s.value("x", 0.0f), s.value("y", 0.0f)});
  } else if (s.contains("tap")) {
    auto& p = s["tap"];
    postTap(rt, p.at(0).get<float>(), p.at(1).get<float>());
  } else if (s.contains("tapOn")) {
    tapOn(rt, s["tapOn"]);
  } else if (s.contains("key")) {
    std::string name = s["key"].get<std::string>();
    // Without a phase the key is pressed and released at once; with one, only that half is sent,
    // so a script can hold a key across frames.
    if (!s.contains("phase")) {
      rt.post(platform::RawKey{name, KeyPhase::Down});
      rt.post(platform::RawKey{name, KeyPhase::Up});
    } else if (auto phase = scriptValue<KeyPhase>(rt, "key phase", s["phase"].get<std::string>())) {
      rt.post(platform::RawKey{name, *phase});
    }
  } else if (s.contains("system")) {
    std::string t = s["system"].get<std::string>();
    static const std::map<std::string, std::string> names = {{"suspend", "applicationSuspend"},
                                                             {"resume", "applicationResume"},
                                                             {"exit", "applicationExit"},
                                                             {"start", "applicationStart"}};
    // A name outside the table is passed on unchanged, so "suspend" and "applicationSuspend" give
    // the same event.
    auto type = scriptValue<platform::SystemEvent>(rt, "system event", names.count(t) ? names.at(t) : t);
    if (type) rt.post(platform::RawSystem{*type});
  } else if (s.contains("shot")) {
    std::string path = outDir + "/" + s["shot"].get<std::string>();
    std::error_code ec;
    // The shot's name may contain subfolders, which must exist before saving. The error code keeps
    // a failure here from throwing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    rt.saveScreenshot(path);
  } else if (s.contains("dump")) {
    Json tree = dumpTree(rt.display().stage());
    platform::writeFileAtomic(outDir + "/" + s["dump"].get<std::string>(), tree.dump(1));
    rt.log().record("dump", {{"file", s["dump"]}});
  } else if (s.contains("resize")) {
    rt.post(platform::RawResize{s["resize"].at(0).get<int>(), s["resize"].at(1).get<int>()});
  }
}

}  // namespace

int runHeadless(platform::Run& run, const std::vector<ScriptStep>& script, const std::string& outDir,
                const std::function<void(platform::Run&)>& boot) {
  auto& rt = run.runtime();
  platform::StopSignals stop;
  std::filesystem::create_directories(outDir);
  rt.invokeVoid([&] { boot(run); });
  // The first frame is drawn as a window would draw it; later frames only for screenshots.
  rt.step();
  rt.renderer().renderFrame();
  size_t i = 0;
  bool quit = false;
  while (i < script.size() && !quit && !rt.quitting() && !stop.received()) {
    // Every step due by now is posted before the next frame. The small tolerance covers rounding
    // in the clock: a step at 100 still runs when the clock reads 99.9999999, not a frame later.
    while (i < script.size() && script[i].at <= rt.now() + 1e-6) {
      if (script[i].line.value("quit", false)) {
        // The index stays on the quit step, so nothing after it is posted, even at the same time.
        quit = true;
        break;
      }
      postStep(rt, script[i].line, outDir);
      ++i;
    }
    // Leaves before the frame below, since the step after the loop already delivers the last
    // events; otherwise a finished script would run one frame more.
    if (quit || i >= script.size()) break;
    rt.step();
  }
  // Deliver what the last steps posted, then end the run as the system would.
  if (!rt.quitting()) rt.step();
  rt.dispatchSystem(platform::SystemEvent::ApplicationExit);
  // As a shell reports a process that a signal ended.
  return stop.received() ? 128 + stop.received() : 0;
}

int runWindow(platform::Run& run, const std::function<void(platform::Run&)>& boot) {
  return platform::host::runWindow(run.runtime(), [&] { boot(run); });
}

}  // namespace app
