#include "app/scenes.hpp"

#include "engines/engine_selector.hpp"
#include "scenes/more_games.hpp"
#include "scenes/splash.hpp"
#include "tamsel/ui/helper.hpp"

namespace app {

namespace {

template <class S>
void add(platform::Run& run, const char* name) {
  run.runtime().scenes().registerScene(name, [&run] { return std::make_unique<S>(run); });
}

}  // namespace

void registerScenes(platform::Run& run) {
  add<scenes::Splash>(run, "scenes.splash");
  scenes::registerMoreGamesScene(run);
  auto& modules = run.use<tamsel::ui::EngineModules>();
  modules.setRouter([&run](const std::string& type, const std::string& scene) {
    run.use<engines::EngineSelector>().select(type, scene);
  });
}

}  // namespace app
