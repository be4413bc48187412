/*
 * Fills the scene manager and the table of engine modules with factories, so scenes and icons are
 * built when asked for, not here. A tap on a mode goes through the router to EngineSelector, which
 * opens that mode's first scene by one of the names registered here.
 */
#include "app/scenes.hpp"

#include "engines/engine_selector.hpp"
#include "engines/memo/engine.hpp"
#include "engines/memo/scenes/game.hpp"
#include "engines/memo/scenes/level.hpp"
#include "engines/scratch/engine.hpp"
#include "engines/scratch/scenes/game.hpp"
#include "engines/scratch/scenes/level.hpp"
#include "scenes/gallery.hpp"
#include "scenes/menu.hpp"
#include "scenes/more_games.hpp"
#include "scenes/splash.hpp"
#include "tamsel/ui/helper.hpp"

namespace app {

namespace {

// The factory keeps a reference to run, so run must outlive the scene manager's use of it. Each
// call builds a new S.
template <class S>
void add(platform::Run& run, const char* name) {
  run.runtime().scenes().registerScene(name, [&run] { return std::make_unique<S>(run); });
}

}  // namespace

void registerScenes(platform::Run& run) {
  add<scenes::Splash>(run, "scenes.splash");
  add<scenes::Menu>(run, "scenes.menu");
  scenes::registerMoreGamesScene(run);
  scenes::registerGalleryScenes(run);
  add<engines::scratch::scenes::Level>(run, "engines.scratch.scenes.level");
  add<engines::scratch::scenes::Game>(run, "engines.scratch.scenes.game");
  add<engines::memo::scenes::Game>(run, "engines.memo.scenes.game");
  add<engines::memo::scenes::Level>(run, "engines.memo.scenes.level");
  auto& modules = run.use<tamsel::ui::EngineModules>();
  modules.define("scratch", [&run] { return run.use<engines::scratch::Engine>().createEngineIcon(); });
  modules.define("memo", [&run] { return run.use<engines::memo::Engine>().createEngineIcon(); });
  // The scene passed in becomes the selector's previousScene, the one a mode can return to.
  modules.setRouter([&run](const std::string& type, const std::string& scene) {
    run.use<engines::EngineSelector>().select(type, scene);
  });
}

}  // namespace app
