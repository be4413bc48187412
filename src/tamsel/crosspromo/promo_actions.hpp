#pragma once
// What the promotion widgets and the scene helpers share: the parental gate in front of an
// action, and the two actions themselves (open a house app's store page, go to the more-games
// scene).
#include <functional>
#include <string>

#include "platform/run.hpp"

namespace tamsel::crosspromo {

// The scene the more-games action goes to, and the scene it returns to.
inline constexpr const char* kMoreGamesScene = "scenes.more_games";
inline constexpr const char* kMenuScene = "scenes.menu";

// True while the persisted setting "useParentGate" holds a true value.
bool usesParentGate(platform::Run& run);
// Opens the parental gate ("ParentGatePopup", name "parentGate") over the visible screen
// (0.9 w by 0.9 h, centred); `completed` runs only after the right answer. The gate's group is
// inserted nowhere. Logged and nothing happens when the gate cannot be made.
void openParentGate(platform::Run& run, std::function<void()> completed);
// Hands a link to the system (which opens only the schemes it allows); false when it refused.
bool openLink(platform::Run& run, const std::string& link);
// Goes to the more-games scene with previousScene "scenes.menu".
void gotoMoreGames(platform::Run& run);

}  // namespace tamsel::crosspromo
