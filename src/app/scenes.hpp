#pragma once
// The game's scenes, each registered by name with the scene manager, and the game modes the
// menu's row can offer, defined in the toolkit's table of engine modules.
#include "platform/run.hpp"

namespace app {

// Registers "scenes.splash", "scenes.more_games", "scenes.menu", the scratch scenes
// "engines.scratch.scenes.level" and "engines.scratch.scenes.game" and the memory scenes
// "engines.memo.scenes.game" and "engines.memo.scenes.level", defines the "scratch" and "memo"
// engine modules and routes the row's taps through engines.engine_selector. In the simulator it
// also registers "scenes.gallery" and its hosts. Safe to call more than once.
void registerScenes(platform::Run& run);

}  // namespace app
