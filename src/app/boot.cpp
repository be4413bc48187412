/*
 * Applies the configuration first, because constructing Main already enters or schedules the first
 * scene.
 */
#include "app/boot.hpp"

#include "app/config.hpp"
#include "app/main.hpp"

namespace app {

void boot(platform::Run& run) {
  runConfig(run);
  run.use<Main>();
}

}  // namespace app
