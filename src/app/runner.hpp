#pragma once
// The two ways the program runs: in the simulator window on real time, or headless on the
// virtual clock, driven by a script of timed input events.
#include <functional>
#include <string>
#include <vector>

#include "app/tree_dump.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace app {

// One line of a headless script. Times in ms from the start, coordinates in content units.
struct ScriptStep {
  double at = 0;
  platform::Json line;
};

// Parses JSON Lines; a line that is not a JSON object with a numeric "at", or whose values
// cannot be used (a shot or dump name that leaves the output folder, an id that is no whole
// number, a resize outside 1..16384 pixels), is an error naming its line number
// (std::runtime_error). Blank lines and lines starting with "//" are skipped.
std::vector<ScriptStep> parseScript(const std::string& text);

// Runs a script on the run's virtual clock: input events are posted at their time, shots and
// dumps are written to outDir, and the end of the script (or a "quit") ends the run after an
// "applicationExit". `boot` starts the game (or a test's own scene) before the first frame.
// SIGTERM and SIGINT end the run the same way, at the next frame. Answers the process exit
// code: 0, or 128 plus the signal that ended the run.
int runHeadless(platform::Run& run, const std::vector<ScriptStep>& script, const std::string& outDir,
                const std::function<void(platform::Run&)>& boot);

// Opens the simulator window for the run's device profile, scaled to fit the desktop, and runs
// until it is closed. The mouse is a finger (with Ctrl, a second finger mirrored through the
// centre), Escape and Backspace are the back key, F5 suspends and F6 resumes.
int runWindow(platform::Run& run, const std::function<void(platform::Run&)>& boot);

}  // namespace app
