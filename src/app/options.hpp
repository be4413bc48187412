#pragma once
// Command-line options of the program.
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime.hpp"

namespace app {

struct ProgramOptions {
  platform::RuntimeOptions runtime;
  bool headless = false;
  std::string script;
  std::string settingsFile;
  bool help = false;
};

// Parses argv; a bad option or value throws std::runtime_error with a message for the user.
ProgramOptions parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
