#include "app/boot.hpp"

namespace app {

void boot(platform::Run& run) {
  run.runtime().console("Pellomar: no start-up script is linked in yet");
}

}  // namespace app
