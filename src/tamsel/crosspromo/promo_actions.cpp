/*
 * Stateless helpers that fetch the services they need from the run on each call, so a delayed
 * callback has to keep only the run and its own arguments.
 */
#include "tamsel/crosspromo/promo_actions.hpp"

#include "tamsel/PopupManager.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::crosspromo {

bool usesParentGate(platform::Run& run) {
  // Read at each call, so a changed setting applies from the next tap.
  return run.use<configuration::State>().isUsingParentGate();
}

void openParentGate(platform::Run& run, std::function<void()> completed) {
  PopupCallbacks callbacks;
  callbacks.completed = std::move(completed);
  auto gate = run.use<PopupManager>().newPopup("ParentGatePopup", "parentGate", std::move(callbacks));
  // Without a gate the action is dropped, not run ungated.
  if (!gate) return;
  auto& g = run.use<Globals>();
  gate->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY);
}

bool openLink(platform::Run& run, const std::string& link) {
  bool opened = run.runtime().native().openURL(link);
  if (!opened) run.use<Logger>().warning("CROSS PROMO WIDGET", "link not opened", link);
  return opened;
}

void gotoMoreGames(platform::Run& run) {
  // Checked before navigating, so a missing scene leaves the current one showing.
  if (!run.runtime().scenes().isRegistered(kMoreGamesScene)) {
    run.use<Logger>().error("CROSS PROMO WIDGET", "the more-games scene is not registered");
    return;
  }
  run.runtime().scenes().gotoScene(kMoreGamesScene, platform::Json{{"previousScene", kMenuScene}});
}

}  // namespace tamsel::crosspromo
