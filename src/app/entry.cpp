// The pellomar executable: the simulator window, or a headless run driven by a script.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/boot.hpp"
#include "app/options.hpp"
#include "app/runner.hpp"
#include "platform/files.hpp"
#include "platform/host/sdl_session.hpp"

// Exit codes: 2 for options that do not parse, 1 when SDL, the script or the run throws, otherwise
// what the runner answers; asking for help ends with 0 before SDL starts.
int main(int argc, char** argv) {
  app::ProgramOptions o;
  try {
    o = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pellomar: %s\n%s", e.what(), app::usage().c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  // Declared outside the try blocks so that the session outlives the run, which is destroyed at
  // the end of its own block.
  std::unique_ptr<platform::host::SdlSession> sdl;
  try {
    sdl = std::make_unique<platform::host::SdlSession>(!o.headless);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pellomar: %s\n", e.what());
    return 1;
  }
  std::filesystem::create_directories(o.runtime.dataDir);
  int rc = 0;
  try {
    // The script is read and parsed before the run exists, so a missing or malformed one fails
    // without booting the game.
    std::vector<app::ScriptStep> script;
    if (o.headless) {
      auto text = platform::readFileBytes(o.script);
      if (!text) throw std::runtime_error("cannot read the script " + o.script);
      script = app::parseScript(*text);
    }
    platform::Run run(o.runtime);
    // Both runners receive boot as a function and decide themselves when to call it.
    rc = o.headless ? app::runHeadless(run, script, o.runtime.outDir, app::boot) : app::runWindow(run, app::boot);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pellomar: %s\n", e.what());
    rc = 1;
  }
  return rc;
}
