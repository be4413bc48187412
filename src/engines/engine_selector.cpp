/*
 * Looks a mode up in two fixed tables: modes with a first scene, and modes that only have an error
 * message. A mode belongs in one table, as the scene table is searched first and ends the call on
 * a match.
 */
#include "engines/engine_selector.hpp"

#include <map>
#include <stdexcept>

namespace engines {

namespace {

const std::map<std::string, std::string>& firstScenes() {
  static const std::map<std::string, std::string> scenes{{"scratch", "engines.scratch.scenes.level"},
                                                         {"memo", "engines.memo.scenes.game"}};
  return scenes;
}

const std::map<std::string, std::string>& unbuilt() {
  static const std::map<std::string, std::string> messages{
      {"jigsaw", "Jigsaw engine scene not yet created"},
      {"coloring", "coloring engine scene not yet created"},
      {"piece_puzzle", "piece_puzzle engine scene not yet created"},
      {"peg_puzzle", "peg_puzzle engine scene not yet created"},
      {"flashcard", "flashcard engine scene not yet created"}};
  return messages;
}

}  // namespace

void EngineSelector::select(const std::string& engine, const std::string& previousScene) {
  auto& scenes = run_.runtime().scenes();
  // Stored before the scene change, so the new scene can already read where the player came from.
  scenes.setVariable(kPreviousScene, previousScene);
  if (auto it = firstScenes().find(engine); it != firstScenes().end()) {
    scenes.gotoScene(it->second);
    return;
  }
  if (auto it = unbuilt().find(engine); it != unbuilt().end()) throw std::runtime_error(it->second);
}

}  // namespace engines
