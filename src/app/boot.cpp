#include "app/boot.hpp"

#include "app/config.hpp"
#include "app/main.hpp"
#include "app/scenes.hpp"

namespace app {

void boot(platform::Run& run) {
  runConfig(run);
  registerScenes(run);
  run.use<Main>();
}

}  // namespace app
