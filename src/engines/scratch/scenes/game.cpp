/*
 * Runs the screen on which one picture is scratched and ties Manager's scratch surface to the
 * buttons around it. create builds the picture before the buttons, because the arrows are placed
 * by its shown width. A win comes in through particlesStartCallback in the globals: hideNavigation
 * fades the corner buttons and starts a timer, and showNavigation brings them back with the
 * arrows. Restart, cover change, arrows and application resume all end in bringButtonsToFront,
 * which restores the look from before a win. hide releases the listeners, timers, surface and
 * callback.
 */
#include "engines/scratch/scenes/game.hpp"

#include <algorithm>

#include "engines/scratch/engine.hpp"
#include "platform/display/shapes.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::scratch::scenes {

namespace {

constexpr const char* kTag = "SCRATCH GAME";
constexpr float kCornerRadius = 4;
constexpr float kCornerInset = Game::MARGIN + Game::BTN_WIDTH / 2;                     // 24
constexpr float kSecondRow = kCornerInset + Game::BTN_HEIGHT + Game::MARGIN;           // 68
constexpr float kArrowGap = Game::BTN_WIDTH / 2 + 2 * Game::MARGIN;                    // 28
// Taken off the screen width as a whole, 56 units for each side: a screen 480 wide leaves a play
// area of 368.
constexpr float kAreaInset = 2 * (4 * Game::MARGIN + Game::BTN_WIDTH);                 // 112
constexpr float kAreaHeight = 0.8f;

void fade(platform::Runtime& rt, const platform::GroupPtr& button, float alpha) {
  platform::TweenParams p;
  p.time = Game::kFadeMs;
  p.set(platform::Prop::Alpha, alpha);
  rt.tweens().to(button, p);
}

}  // namespace

int Game::levelCount() const { return static_cast<int>(run_.use<Engine>().getLevels().size()); }

// The list keeps the ids of timers that have already fired until cancelNavigationTimers clears it,
// so its size alone would count too many.
size_t Game::pendingNavigationTimers() const {
  auto& timers = run_.runtime().timers();
  return static_cast<size_t>(std::count_if(navigationTimers_.begin(), navigationTimers_.end(),
                                           [&](std::uint64_t id) { return timers.pending(id); }));
}

void Game::create(platform::SceneEvent&) {
  auto& g = run_.use<tamsel::Globals>();
  auto& rt = run_.runtime();
  // Creation order is drawing order: the picture lies over the background and the buttons over
  // both.
  background_ = platform::newGroup(view.get());
  game_ = platform::newGroup(view.get());
  ui_ = platform::newGroup(view.get());
  background_->name = "background";
  game_->name = "game";
  ui_->name = "ui";
  run_.use<tamsel::configuration::State>().set("has_started_game", true, false);

  if (auto floor = rt.display().newImage(background_.get(), kBackground)) {
    floor->x = g.centerX;
    floor->y = g.centerY;
    tamsel::ui::UI::resize(*floor, g.w, g.h, true);
  } else {
    run_.use<tamsel::Logger>().error(kTag, "cannot load the background", kBackground);
  }
  // The callback holds this scene and lives in the globals, so hide has to clear it before the
  // scene goes away.
  g.particlesStartCallback = [this] { hideNavigation(); };

  // Both sizes must be set before buildPicture, which passes them to Manager.
  areaWidth_ = g.w - kAreaInset;
  areaHeight_ = kAreaHeight * g.h;
  buildPicture();

  home_ = makeButton("assets/Buttons/home.png", kCornerInset, kCornerInset, 1);
  effect_ = makeButton("assets/Buttons/settings.png", g.w - kCornerInset, kSecondRow, 1);
  restart_ = makeButton("assets/Buttons/restart.png", g.w - kCornerInset, kCornerInset, 1);
  // The arrows start invisible. With the centre at 240 and a picture 300 wide, this one stands at
  // 240 - 150 - 28 = 62.
  previous_ = makeButton("assets/Buttons/arrow_left.png", g.centerX - shown_.width / 2 - kArrowGap, g.centerY, 0);
  next_ = makeButton("assets/Buttons/arrow_right.png", g.centerX + shown_.width / 2 + kArrowGap, g.centerY, 0);
  home_->name = "home";
  effect_->name = "effect";
  restart_->name = "restart";
  previous_->name = "previous";
  next_->name = "next";
  home_->addEventListener(platform::EventType::Touch, [this](platform::Event& e) { return guardCorner(e, &Game::goHome); });
  restart_->addEventListener(platform::EventType::Touch, [this](platform::Event& e) { return guardCorner(e, &Game::restartPicture); });
  effect_->addEventListener(platform::EventType::Touch, [this](platform::Event& e) { return guardCorner(e, &Game::nextEffect); });
  previous_->addEventListener(platform::EventType::Touch, [this](platform::Event& e) { return onArrow(e, -1); });
  next_->addEventListener(platform::EventType::Touch, [this](platform::Event& e) { return onArrow(e, +1); });

  keyListener_ = rt.listeners().add(platform::EventType::Key, [this](platform::Event& e) { return onKey(e); });
}

// Shows the picture at g.scratchId, so callers set that first. Without a usable record shown_
// becomes zero, and no size of an earlier picture remains for placing the arrows.
void Game::buildPicture() {
  auto& g = run_.use<tamsel::Globals>();
  auto& engine = run_.use<Engine>();
  auto pack = engine.level(g.scratchId);
  if (!pack) {
    run_.use<tamsel::Logger>().error(kTag, "no picture at position", g.scratchId);
    shown_ = {};
    return;
  }
  shown_ = run_.use<Manager>().initWithScratchPack(game_, *pack, areaWidth_, areaHeight_, engine.getLevelSoundsDir());
}

// Plate and image both sit at the group's origin, so x and y give the button's centre. If the
// image cannot be loaded, the black plate remains as a button that still takes touches.
platform::GroupPtr Game::makeButton(const char* image, float x, float y, float alpha) {
  auto button = platform::newGroup(ui_.get());
  auto plate = platform::newRoundedRect(button.get(), 0, 0, BTN_WIDTH, BTN_HEIGHT, kCornerRadius);
  plate->setFillColor(0, 0, 0);
  if (!run_.runtime().display().newImageRect(button.get(), image, BTN_WIDTH, BTN_HEIGHT))
    run_.use<tamsel::Logger>().error(kTag, "cannot load the button", image);
  button->x = x;
  button->y = y;
  button->alpha = alpha;
  return button;
}

void Game::show(platform::SceneEvent& e) {
  auto& rt = run_.runtime();
  if (e.phase == platform::ScenePhase::Will) {
    // A zero id means not registered; the test keeps a repeated Will phase from adding a second
    // listener.
    if (!systemListener_)
      systemListener_ = rt.listeners().add(platform::EventType::System, [this](platform::Event& ev) { return onSystem(ev); });
  } else if (e.phase == platform::ScenePhase::Did) {
    rt.scenes().removeHidden();
  }
}

void Game::hide(platform::SceneEvent& e) {
  if (e.phase != platform::ScenePhase::Will) return;
  auto& rt = run_.runtime();
  rt.listeners().remove(keyListener_);
  rt.listeners().remove(systemListener_);
  // Zero ids let show register the system listener again.
  keyListener_ = systemListener_ = 0;
  cancelNavigationTimers();
  run_.use<Manager>().destroy();
  auto& g = run_.use<tamsel::Globals>();
  g.particlesStartCallback = nullptr;
}

// Lets one touch at a time work the corner buttons. The first touch to begin holds them until it
// ends; if touch 1 is down on home and touch 2 begins on restart, touch 2 is consumed without an
// action. The holder's own action runs on Began, and its later phases are passed on by answering
// false.
bool Game::guardCorner(platform::Event& e, void (Game::*action)()) {
  // A touch that ended or was cancelled anywhere, on the picture too, no longer holds the buttons.
  if (cornerTouch_ && !run_.runtime().input().isTouchActive(*cornerTouch_)) cornerTouch_.reset();
  if (e.phase == platform::TouchPhase::Began && !cornerTouch_) cornerTouch_ = e.id;
  if ((e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) && cornerTouch_ == e.id) cornerTouch_.reset();
  if (cornerTouch_ && *cornerTouch_ != e.id) return true;
  if (e.phase != platform::TouchPhase::Began) return false;
  (this->*action)();
  return true;
}

// Acts on release, unlike the corner buttons. step is -1 or +1; a target outside 1 to levelCount()
// leaves the picture as it is and only resets the buttons.
bool Game::onArrow(platform::Event& e, int step) {
  if (e.phase != platform::TouchPhase::Ended) return false;
  auto& g = run_.use<tamsel::Globals>();
  playNavigation();
  previous_->alpha = next_->alpha = 0;
  int target = g.scratchId + step;
  if (target >= 1 && target <= levelCount()) {
    g.scratchId = target;
    // The old surface goes before buildPicture makes the next one in the same game layer.
    run_.use<Manager>().destroy();
    buildPicture();
  }
  bringButtonsToFront();
  return true;
}

void Game::goHome() {
  // Set before the scene change so that a navigation timer that fires meanwhile makes
  // showNavigation return at once.
  run_.use<Manager>().shouldBeDestroyed = true;
  playNavigation();
  run_.runtime().scenes().gotoScene(kLevelScene);
}

void Game::restartPicture() {
  playNavigation();
  // The returned size replaces shown_, since placeArrow computes from it after the next win.
  shown_ = run_.use<Manager>().restart(game_);
  bringButtonsToFront();
}

void Game::nextEffect() {
  playNavigation();
  run_.use<Manager>().difficulty(game_);
  bringButtonsToFront();
}

// Reorders the buttons and sets their alpha at once, without a fade: corner buttons visible,
// arrows hidden until the next win.
void Game::bringButtonsToFront() {
  for (auto& b : {home_, effect_, restart_, previous_, next_}) b->toFront();
  home_->alpha = restart_->alpha = effect_->alpha = 1;
  previous_->alpha = next_->alpha = 0;
}

void Game::hideNavigation() {
  auto& rt = run_.runtime();
  for (auto& b : {home_, restart_, effect_}) fade(rt, b, 0);
  // The delay runs from the start of the fade-out, so the corner buttons are gone after 250 ms,
  // start to return at 4000 ms and are fully back at 4250 ms.
  navigationTimers_.push_back(
      rt.timers().performWithDelay(kNavigationDelayMs, [this](platform::TimerEvent&) { showNavigation(); }, 1, view));
}

void Game::showNavigation() {
  if (run_.use<Manager>().shouldBeDestroyed) return;
  auto& g = run_.use<tamsel::Globals>();
  auto& rt = run_.runtime();
  // The first picture gets no previous arrow and the last no next arrow, so an arrow shown here
  // has a picture to lead to.
  if (g.scratchId > 1) placeArrow(previous_, -1);
  if (g.scratchId < levelCount()) placeArrow(next_, +1);
  for (auto& b : {home_, restart_, effect_}) fade(rt, b, 1);
}

// Sets x again because the arrows were placed in create for the first picture, and later ones may
// be shown at another width. side is -1 for left and +1 for right.
void Game::placeArrow(const platform::GroupPtr& arrow, int side) {
  auto& g = run_.use<tamsel::Globals>();
  arrow->x = g.centerX + side * (shown_.width / 2 + kArrowGap);
  fade(run_.runtime(), arrow, 1);
}

void Game::cancelNavigationTimers() {
  for (auto id : navigationTimers_) run_.runtime().timers().cancel(id);
  navigationTimers_.clear();
}

bool Game::onKey(const platform::Event& e) {
  if (e.keyPhase != platform::KeyPhase::Down) return false;
  // Answering true consumes the key, so Back does not leave a picture.
  if (e.keyName == "back") return true;
  if (e.keyName == "f" && run_.use<tamsel::Globals>().onSimulator) {
    run_.use<Manager>().win();
    return true;
  }
  return false;
}

bool Game::onSystem(const platform::Event& e) {
  if (e.type != platform::SystemEvent::ApplicationResume) return false;
  // A timer left from a win before the pause would otherwise bring up the arrows over the
  // restarted picture.
  cancelNavigationTimers();
  // A fade still running from the win or from the navigation would undo what follows.
  for (auto& b : {home_, effect_, restart_, previous_, next_}) run_.runtime().tweens().cancel(b.get());
  shown_ = run_.use<Manager>().restart(game_);
  bringButtonsToFront();
  return false;
}

void Game::playNavigation() { run_.use<tamsel::sound::Sound>().loadAndPlaySoundFile(kNavigationSound); }

}  // namespace engines::scratch::scenes
