#pragma once
#include "platform/run.hpp"

namespace app {

// Starts the game in a run: the configuration script, then the start-up script.
void boot(platform::Run& run);

}  // namespace app
