/*
 * Turns the argument list into a ProgramOptions and rejects bad combinations. The loop only
 * collects values, a repeated option overwriting the earlier one. The checks that involve several
 * options run after it, so the order on the command line does not matter. The settings file is
 * read last, once the other options have passed.
 */
#include "app/options.hpp"

#include <cstdlib>
#include <stdexcept>

#include "platform/files.hpp"

namespace app {

std::string usage() {
  return "usage: pellomar [--device NAME] [--env simulator|device] [--data DIR] [--settings FILE] [--seed N]\n"
         "                [--start-scene NAME]\n"
         "       pellomar --headless --script FILE --out DIR [same options]\n"
         "devices: phone (default), tablet, iphone-x, landscape, ipad, fire\n";
}

namespace {

// A variable that is set but empty counts as unset. With XDG_DATA_HOME empty and HOME=/home/user
// the answer is /home/user/.local/share/pellomar.
std::string defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/pellomar";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/pellomar";
  return "./pellomar-data";
}

}  // namespace

ProgramOptions parseOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  o.runtime.dataDir = defaultDataDir();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances the loop's own index, so the value is not read again as an option. The next
    // argument is taken as it stands, even when it starts with dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::runtime_error("option " + a + " needs a value");
      return args[++i];
    };
    if (a == "--headless") o.headless = true;
    else if (a == "--script") o.script = value();
    else if (a == "--out") o.runtime.outDir = value();
    else if (a == "--device") o.runtime.device = value();
    else if (a == "--env") o.runtime.environment = value();
    else if (a == "--data") o.runtime.dataDir = value();
    else if (a == "--settings") o.settingsFile = value();
    else if (a == "--start-scene") o.runtime.startScene = value();
    else if (a == "--seed") {
      std::string v = value();
      char* end = nullptr;
      unsigned long n = std::strtoul(v.c_str(), &end, 10);
      // strtoul leaves end at the first character it did not use: for "12x" that is the x, so the
      // value is refused.
      if (!end || *end) throw std::runtime_error("--seed needs a whole number");
      o.runtime.seed = static_cast<std::uint32_t>(n);
    } else if (a == "--help" || a == "-h") o.help = true;
    else throw std::runtime_error("unknown option " + a);
  }
  if (!platform::deviceProfile(o.runtime.device)) throw std::runtime_error("unknown device " + o.runtime.device);
  if (o.runtime.environment != "simulator" && o.runtime.environment != "device")
    throw std::runtime_error("--env must be simulator or device");
  if (!o.runtime.startScene.empty() && o.runtime.environment == "device")
    throw std::runtime_error("--start-scene works in the simulator only");
  if (o.headless) {
    if (o.script.empty() || o.runtime.outDir.empty()) throw std::runtime_error("--headless needs --script and --out");
    o.runtime.window = false;
  } else {
    // Window and audio are set together here; a headless run keeps the runtime's default for
    // silentAudio.
    o.runtime.window = true;
    o.runtime.silentAudio = false;
  }
  if (!o.settingsFile.empty()) {
    auto text = platform::readFileBytes(o.settingsFile);
    if (!text) throw std::runtime_error("cannot read the settings file " + o.settingsFile);
    auto j = platform::parseJson(*text);
    if (!j || !j->is_object()) throw std::runtime_error("the settings file is not a JSON object: " + o.settingsFile);
    o.runtime.settings = *j;
  }
  return o;
}

}  // namespace app
