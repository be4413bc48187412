/*
 * Writes the path globals before requesting SystemInfo, so a first load of that module finds them
 * in place.
 */
#include "tamsel/init.hpp"

#include "tamsel/globals.hpp"
#include "tamsel/system_info.hpp"

namespace tamsel {

Init::Init(platform::Run& run) {
  auto& g = run.use<Globals>();
  g.lib = "tamsel";
  g.configurationLib = "tamsel.configuration";
  g.utilities = "tamsel.utilities";
  g.configurationDir = "configuration";
  g.scenes = "scenes";
  run.use<SystemInfo>();
}

}  // namespace tamsel
