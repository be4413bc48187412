/*
 * Runs the memory game's scene: it draws the floor and pause button, has the shared Engine fill
 * the board group and puts popups over it. create ends by opening the start popup, whose buttons
 * act through the functions made in callbacks. A completed board comes back from the Engine
 * through onComplete and leads over two chained timers to the win popup. Once the scene is hidden,
 * cleanupTimers stops what is still due.
 */
#include "engines/memo/scenes/game.hpp"

#include <algorithm>

#include "engines/engine_selector.hpp"
#include "engines/memo/card.hpp"
#include "engines/memo/engine.hpp"
#include "engines/memo/layout.hpp"
#include "engines/memo/popups/start.hpp"
#include "engines/memo/popups/win.hpp"
#include "engines/memo/timer_manager.hpp"
#include "platform/display/display.hpp"
#include "tamsel/ads/AdsManager.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::memo::scenes {

using platform::Json;
using tamsel::configuration::State;

namespace {

constexpr float kPauseInset = 10;
constexpr float kPauseCorner = 4;
constexpr float kDarkAlpha = 0.2f;
constexpr const char* kStartedKey = "has_started_game";

}  // namespace

size_t Game::pendingCompletionTimers() const {
  auto& timers = run_.runtime().timers();
  // The list also keeps timers that have fired, so the pending ones are counted: between 400 and
  // 2000 ms after a completed board it holds two ids, of which one is pending.
  return static_cast<size_t>(std::count_if(completionTimers_.begin(), completionTimers_.end(),
                                           [&](std::uint64_t id) { return timers.pending(id); }));
}

void Game::create(platform::SceneEvent&) {
  createBackGround();
  createPauseButton();
  // The board's group enters the view before any popup, so boards rebuilt inside it stay below an
  // open popup.
  game_ = platform::newGroup(view.get());
  game_->name = "game";
  onStart();
}

void Game::createBackGround() {
  auto& g = run_.use<tamsel::Globals>();
  if (auto floor = run_.runtime().display().newImage(view.get(), kBackground)) {
    floor->name = "background";
    floor->x = g.centerX;
    floor->y = g.centerY;
    tamsel::ui::UI::resize(*floor, g.w, g.h, true);
  } else {
    run_.use<tamsel::Logger>().error(TAG, "cannot load the background", kBackground);
  }
  // Added after the floor to dim it; it is drawn even when the picture could not be loaded.
  auto dark = platform::newRect(view.get(), g.centerX, g.centerY, g.w, g.h);
  dark->setFillColor(0, 0, 0);
  dark->alpha = kDarkAlpha;
}

void Game::createPauseButton() {
  auto& g = run_.use<tamsel::Globals>();
  const float side = sizingSide(g.w, g.h) / 8;
  pause_ = platform::newGroup(view.get());
  pause_->name = "pause";
  platform::newRoundedRect(pause_.get(), 0, 0, side, side, kPauseCorner)->setFillColor(0, 0, 0);
  if (auto image = run_.runtime().display().newImage(pause_.get(), kPauseImage))
    tamsel::ui::UI::resize(*image, side, side);
  else
    run_.use<tamsel::Logger>().error(TAG, "cannot load the pause button", kPauseImage);
  // On a 480 x 320 screen the button is 40 wide with its centre at 30, so it ends at 50, inside
  // the 60 that boardBox leaves free on the left.
  pause_->x = pause_->y = kPauseInset + side / 2;
  run_.use<tamsel::ui::UI>().addTapEvent(pause_, [this](platform::Event&) { showPause(); });
}

void Game::onStart() {
  showAds();
  auto popup = run_.use<popups::StartPopup>().create(callbacks(PopupKind::Start));
  restart();
  openPopup(popup);
}

popups::PopupCallbacks Game::callbacks(PopupKind kind) {
  popups::PopupCallbacks c;
  // kind is captured by value since the popup calls this long after callbacks has returned. PLAY
  // closes each kind of popup, but only the start popup records that a game has begun and only the
  // win popup deals a new board.
  c.onResume = [this, kind](platform::Event&) {
    if (kind == PopupKind::Start) run_.use<State>().set(kStartedKey, true, false);
    // Undoes the hiding done in showCompleteScreen.
    pause_->alpha = 1;
    closePopup();
    if (kind == PopupKind::Win) restart();
  };
  c.onHome = [this](platform::Event&) { goBack(); };
  c.onToddlerModeChange = [this](bool isOn) { run_.use<Engine>().changeToddlerMode(isOn); };
  // The popup stays open while the board behind it is replaced by one of the new size.
  c.onSizeChange = [this] { restart(); };
  return c;
}

void Game::restart() {
  EngineCallbacks c;
  c.onComplete = [this] { showCompleteScreen(); };
  auto& engine = run_.use<Engine>();
  engine.create(game_, std::move(c));
  engine.start();
}

void Game::openPopup(const platform::GroupPtr& popup) {
  // The view keeps the popup alive; popup_ only watches it, so it becomes empty by itself if the
  // popup is removed elsewhere.
  view->insert(popup);
  popup_ = popup;
}

void Game::closePopup() {
  if (auto p = popup_.lock()) p->removeSelf();
  popup_.reset();
}

void Game::showPause() { openPopup(run_.use<Engine>().pause(callbacks(PopupKind::Pause))); }

void Game::showCompleteScreen() {
  closePopup();
  pause_->alpha = 0;
  auto& timers = run_.runtime().timers();
  // The second timer is created when the first fires, so the win popup comes 400 + 1600 = 2000 ms
  // after the last pair. Both ids are recorded so that leaving the scene in either wait cancels
  // the rest.
  completionTimers_.push_back(timers.performWithDelay(COMPLETE_DELAY, [this](platform::TimerEvent&) {
    run_.use<tamsel::sound::Sound>().loadAndPlaySound("memory", "complete");
    completionTimers_.push_back(run_.runtime().timers().performWithDelay(WIN_DELAY, [this](platform::TimerEvent&) {
      showAds();
      openPopup(run_.use<popups::WinPopup>().create(callbacks(PopupKind::Win)));
    }, 1, view));
  }, 1, view));
}

void Game::showAds() {
  // The key is set by PLAY on the start popup, so a player who has never pressed it sees no ad on
  // entry.
  if (run_.use<State>().get(kStartedKey) != Json(true)) return;
  run_.use<tamsel::Logger>().log(TAG, "show ads", "interstitial");
  // Without an ads manager the call ends after the log line.
  if (auto& ads = run_.use<tamsel::Globals>().adsManager) ads->showInterstitial();
}

void Game::goBack() {
  Json previous = run_.runtime().scenes().getVariable(EngineSelector::kPreviousScene);
  // The router always sets it before opening this scene; the menu is the safe way back.
  std::string target = previous.is_string() ? previous.get<std::string>() : run_.use<tamsel::Globals>().scenes + ".menu";
  run_.use<tamsel::Logger>().log(TAG, "GOING TO " + target);
  // Popup and timers are left alone here; hide does the cleanup when the change of scene reaches
  // it.
  run_.runtime().scenes().gotoScene(target);
}

void Game::show(platform::SceneEvent& e) {
  // Acts only in the Did phase, so the start and the removal of hidden scenes do not happen twice
  // for one change of scene.
  if (e.phase != platform::ScenePhase::Did) return;
  run_.use<Engine>().start();
  run_.runtime().scenes().removeHidden();
}

void Game::hide(platform::SceneEvent& e) {
  if (e.phase == platform::ScenePhase::Did) cleanupTimers();
}

void Game::cleanupTimers() {
  memoTweens(run_).cancel();
  // Cancelling comes before clearing, since the ids are the only handle on these timers; a win
  // popup could otherwise still open in the hidden scene.
  for (auto id : completionTimers_) run_.runtime().timers().cancel(id);
  completionTimers_.clear();
  // The flip-back of a pair that missed just before HOME must not outlive the scene.
  run_.use<TimerManager>().reset();
}

}  // namespace engines::memo::scenes
