/*
 * Shows the main menu and leads from it into a game, the settings or the rating. create() places
 * the top buttons and the promotion bar first, because the way into the game is fitted between
 * them. show() starts the animations and the music once the scene is on screen, and hide() takes
 * the groups away before it leaves. Popups all enter the view through one helper. A rating may
 * pass through the parental gate before it is recorded.
 */
#include "scenes/menu.hpp"

#include "engines/engine_selector.hpp"
#include "platform/display/image.hpp"
#include "tamsel/analytics/analytics.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/crosspromo/CrossPromoWidget.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/helper.hpp"
#include "tamsel/ui/ui.hpp"
#include "widgets/ParentLock.hpp"

namespace scenes {

using platform::Json;
using tamsel::configuration::State;

namespace {

constexpr const char* kSceneName = "scenes.menu";
constexpr const char* kGalleryScene = "scenes.gallery";  // the simulator's mode gallery
constexpr float kPopupBox = 0.9f;     // of w and h
constexpr float kEdge = 5;            // from the screen's edges to the top buttons
constexpr float kRowMargin = 20;      // above and below the game-mode row
constexpr float kPlayGroupSlide = 75;  // how far the play group slides down
constexpr int kRateEvery = 4;         // launches

}  // namespace

MenuModule::MenuModule(platform::Run& run) {
  // Called for its effect alone: the result is dropped, but the module is fetched from the run
  // before the menu uses it.
  run.use<widgets::ParentLock>();
  buttonSize = run.use<tamsel::Globals>().h / 7;
}

Menu::Menu(platform::Run& run) : run_(run) { run.use<MenuModule>(); }

// Shows the popup in a box of 90% of the screen, centred, and puts it into the scene's view. A
// null popup is ignored, so callers pass on what newPopup() returns without a test.
void Menu::insertPopup(const std::shared_ptr<tamsel::Popup>& popup) {
  if (!popup) return;
  auto& g = run_.use<tamsel::Globals>();
  view->insert(popup->show(g.w * kPopupBox, g.h * kPopupBox, g.centerX, g.centerY));
}

void Menu::create(platform::SceneEvent&) {
  auto& g = run_.use<tamsel::Globals>();
  auto& ui = run_.use<tamsel::ui::UI>();
  float size = run_.use<MenuModule>().buttonSize;
  showRatePrompt();

  background_ = platform::newGroup(view.get());
  background_->name = "background";
  // A background that fails to load is only logged; the rest of the menu is still built.
  if (auto floor = run_.runtime().display().newImage(background_.get(), kBackground)) {
    tamsel::ui::UI::resize(*floor, g.w, g.h, true);
    floor->x = g.centerX;
    floor->y = g.centerY;
  } else {
    run_.use<tamsel::Logger>().error(MenuModule::kTag, "cannot load the background", kBackground);
  }

  top_ = platform::newGroup();
  top_->name = "topButtons";
  // Starts invisible; show() fades it in.
  top_->alpha = 0;
  auto settings = ui.createIconButton("settings", "yellow", [this](platform::Event&) { onSettings(); }, size, size,
                                      true, false, false);
  // The button's centre stands half its width in from the margin: on a screen 320 wide, a button
  // of 68 goes to 320 - 5 - 34 = 281.
  settings->x = g.w - kEdge - settings->width() / 2;
  top_->insert(settings);
  auto rate = ui.createIconButton("star", "yellow", [this](platform::Event&) { onRateGame(true); }, size, size, true,
                                  false, false);
  rate->x = kEdge + rate->width() / 2;
  top_->insert(rate);
  settings->name = "settings";
  rate->name = "rate";

  top_->y = kEdge + size / 2;
  view->insert(top_);
  play_ = platform::newGroup(view.get());
  play_->name = "play";
  play_->y = g.centerY;

  bar_ = run_.use<tamsel::crosspromo::CrossPromoWidget>().newHorizontalBar();
  bar_->name = "promotionBar";
  view->insert(bar_);

  // Needs top_ and bar_ in their final places, as the selector's height is worked out from both.
  buildWayIntoGame();

  if (g.onSimulator) {
    // The listener captures this and is not tied to the view, so hide() and destroy() must remove
    // it by its id. Only the jump to the gallery reports the key as handled.
    keyListener_ = run_.runtime().listeners().add(platform::EventType::Key, [this](platform::Event& e) {
      if (e.keyName == "x" && e.keyPhase == platform::KeyPhase::Down && bar_) bar_->alpha = bar_->alpha > 0 ? 0 : 1;
      if (e.keyName == "g" && e.keyPhase == platform::KeyPhase::Down &&
          run_.runtime().scenes().isRegistered(kGalleryScene)) {
        run_.runtime().scenes().gotoScene(kGalleryScene);
        return true;
      }
      return false;
    });
  }
}

// Exactly one engine gives a play button of double size that starts it directly; any other count
// gives the selector row, which is sized to the free space.
void Menu::buildWayIntoGame() {
  auto& g = run_.use<tamsel::Globals>();
  auto& ui = run_.use<tamsel::ui::UI>();
  float size = run_.use<MenuModule>().buttonSize;
  std::vector<std::string> engines = run_.use<tamsel::configuration::App>().getEngines();
  if (engines.size() == 1) {
    // A copy, because the list of engines ends with this method while the button's handler keeps
    // the name.
    std::string type = engines.front();
    auto play = ui.createIconButton(
        "play", "blue",
        [this, type](platform::Event&) { run_.use<::engines::EngineSelector>().select(type, kSceneName); },
        2 * size, 2 * size);
    play->name = "playButton";
    play->x = g.centerX;
    play_->insert(play);
    return;
  }
  run_.use<tamsel::Logger>().log(MenuModule::kTag, "Multiple engines found");
  float topBottom = top_->y + top_->height() / 2;
  // With the top buttons ending at 73 and the bar starting at 400, 400 - 73 - 40 = 287 is free.
  // The row's centre is then 73 + 143.5 + 20 = 236.5, so it spans 93 to 380, with 20 left on
  // either side.
  float freeHeight = (bar_->y - bar_->height() / 2) - topBottom - 2 * kRowMargin;
  row_ = run_.use<tamsel::ui::Helper>().createEngineSelector(g.w, freeHeight);
  row_->name = "engineSelector";
  row_->x = g.centerX;
  row_->y = topBottom + freeHeight / 2 + kRowMargin;
  view->insert(row_);
}

void Menu::show(platform::SceneEvent& e) {
  // The event comes once before and once after the scene appears; acting on both would start the
  // slide twice and move the group too far.
  if (e.phase != platform::ScenePhase::Did) return;
  auto& rt = run_.runtime();
  platform::TweenParams slide;
  slide.time = 1500;
  slide.delay = 1000;
  slide.easing = "outQuad";
  // A slide down from the centre: slid to y = 75 the play button would cover the top buttons.
  slide.delta = true;
  // Added to the present y: from a centre of 240 the group ends at 315. It starts after one
  // second, when the top buttons have finished fading in at 750 ms.
  slide.set(platform::Prop::Y, kPlayGroupSlide);
  rt.tweens().to(play_, slide);
  platform::TweenParams appear;
  appear.time = 500;
  appear.delay = 250;
  appear.set(platform::Prop::Alpha, 1);
  rt.tweens().to(top_, appear);
  run_.use<tamsel::sound::Sound>().loadAndPlayMusic();
  rt.scenes().removeHidden();
}

void Menu::hide(platform::SceneEvent& e) {
  if (e.phase != platform::ScenePhase::Will) return;
  if (top_) top_->removeSelf();
  if (play_) play_->removeSelf();
  // Zeroing the id afterwards keeps destroy() from removing the same listener a second time;
  // destroy() still covers a scene that goes without being hidden.
  run_.runtime().listeners().remove(keyListener_);
  keyListener_ = 0;
}

void Menu::destroy(platform::SceneEvent&) {
  run_.runtime().listeners().remove(keyListener_);
  keyListener_ = 0;
}

// Asks for a rating on every fourth launch, unless the game is rated or the prompt was shown
// before. A launch count of 8 is due and 6 is not; a count that is missing or not an integer is
// never due.
void Menu::showRatePrompt() {
  auto& state = run_.use<State>();
  Json launches = state.get("numLaunch");
  bool due = launches.is_number_integer() && launches.get<long long>() % kRateEvery == 0;
  if (platform::truthy(state.get("hasRatedGame")) || !due || platform::truthy(state.get("hasShownRatePopup"))) return;
  tamsel::PopupCallbacks callbacks;
  // Reads ratePopup_ when tapped, not now, so it finds the popup that is assigned only after the
  // callbacks are handed over.
  callbacks.layers["RateButton"] = [this](platform::Event&) {
    onRateGame(true);
    if (ratePopup_) ratePopup_->hide();
  };
  ratePopup_ = run_.use<tamsel::PopupManager>().newPopup("RatePopup", "rate", callbacks);
  insertPopup(ratePopup_);
  state.set("hasShownRatePopup", true, false);
}

bool Menu::onRateGame(const Json& setHasRated) {
  run_.use<tamsel::Logger>().debug(MenuModule::kTag, "onRateGame");
  // Turned into a plain bool here because the gate's callback runs after this call has ended, when
  // the reference to setHasRated may no longer hold.
  bool record = platform::truthy(setHasRated);
  if (platform::truthy(run_.use<State>().get(State::Keys::PARENT_GATE))) {
    tamsel::PopupCallbacks callbacks;
    // With the gate on, nothing is recorded until it is completed; a gate left unfinished changes
    // nothing.
    callbacks.completed = [this, record] { rateCompleted(record); };
    insertPopup(run_.use<tamsel::PopupManager>().newPopup("ParentGatePopup", "parentGate", callbacks));
  } else {
    run_.use<tamsel::sound::Sound>().loadAndPlaySound("clicks", "click");
    rateCompleted(record);
  }
  return true;
}

void Menu::rateCompleted(bool setHasRated) {
  // On iOS the link step is passed over and the rating is recorded at once. Elsewhere a page that
  // does not open ends the method early, leaving both the flag and the analytics untouched.
  if (!run_.use<tamsel::Globals>().oniOS) {
    // Other platforms than the two stores, and a store without its web address in the settings,
    // have no link. The game counts as rated only when its store page really opened, so that
    // the prompt comes back.
    std::string link = run_.use<tamsel::configuration::App>().getLink().value_or("");
    if (!run_.runtime().native().openURL(link)) {
      run_.use<tamsel::Logger>().warning(MenuModule::kTag, "no store page opened for the rating", link);
      return;
    }
  }
  if (setHasRated) run_.use<State>().set("hasRatedGame", true);
  // Reported even when setHasRated is false: that argument governs only the stored flag.
  run_.use<tamsel::analytics::Analytics>().rating();
}

void Menu::onSettings() {
  run_.use<tamsel::Logger>().debug(MenuModule::kTag, "onSettings");
  insertPopup(run_.use<tamsel::PopupManager>().newPopup("AppSettingsPopup", "appSettings"));
}

}  // namespace scenes
