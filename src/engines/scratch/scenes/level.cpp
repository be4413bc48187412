/*
 * Shows the chooser of scratch pictures as a grid that scrolls sideways, with an optional house ad
 * tile, a back button and an exit hint. create builds it from the engine's list, with the cell
 * places taken from layoutChooserGrid, and then restores the scroll position kept in the globals.
 * select and goBack both save that position before they change the scene. select also stores the
 * picked number as scratchId, from which the game scene builds its picture. hide removes the key
 * listener and the hint.
 */
#include "engines/scratch/scenes/level.hpp"

#include "engines/engine_selector.hpp"
#include "engines/scratch/engine.hpp"
#include "engines/scratch/scenes/level_grid.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/PopupManager.hpp"
#include "tamsel/ads/AdsManager.hpp"
#include "tamsel/analytics/analytics.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::scratch::scenes {

using platform::Json;
using tamsel::configuration::State;

namespace {

constexpr float kThumbShare = 0.85f;  // of the cell
constexpr float kThumbGap = 15;       // between a thumbnail and the grid's middle line
constexpr float kEdge = 5;
constexpr float kHintWidth = 300, kHintHeight = 50, kHintDrop = 50, kHintFontSize = 20, kHintTextLift = 15;

float buttonSize(platform::Run& run) { return run.use<tamsel::Globals>().h / 7; }

}  // namespace

void Level::create(platform::SceneEvent&) {
  auto& g = run_.use<tamsel::Globals>();
  auto& rt = run_.runtime();
  auto& state = run_.use<State>();
  backPresses_ = 0;
  // select and the game scene set this flag, so a player who has not opened a picture yet sees no
  // interstitial here.
  if (platform::truthy(state.get("has_started_game"))) {
    run_.use<tamsel::Logger>().log(kTag, "show ads");
    if (g.adsManager) g.adsManager->showInterstitial();
  }

  auto background = platform::newGroup(view.get());
  background->name = "background";
  if (auto floor = rt.display().newImage(background.get(), kBackground)) {
    tamsel::ui::UI::resize(*floor, g.w, g.h, true);
    floor->x = g.centerX;
    floor->y = g.centerY;
  } else {
    run_.use<tamsel::Logger>().error(kTag, "cannot load the background", kBackground);
  }
  // Added after the floor picture, so it darkens it by a fifth; the grid comes later and keeps its
  // full brightness.
  auto shade = platform::newRect(background.get(), g.centerX, g.centerY, g.w, g.h);
  shade->setFillColor(0, 0, 0);
  shade->alpha = 0.2f;

  buildGrid();
  buildExitHint();

  float size = buttonSize(run_);
  auto back = run_.use<tamsel::ui::UI>().createIconButton("arrow_left", "grey", [this](platform::Event&) { goBack(); },
                                                          size, size);
  back->name = "back";
  back->x = kEdge + back->width() / 2;
  back->y = kEdge + back->height() / 2;
  view->insert(back);
  // The grid and the back button may overlap the hint's place, and the button was inserted after
  // it, so the hint is raised last.
  hint_->toFront();
  keyListener_ = rt.listeners().add(platform::EventType::Key, [this](platform::Event& e) { return onKey(e); });

  // Runs after buildGrid because the limits come from the finished content. Both values must have
  // been saved; one that is not a number counts as 0. The clamp for x serves y too, given the
  // heights.
  if (!g.scrollPositionX.is_null() && !g.scrollPositionY.is_null()) {
    // The list may have changed since the position was saved: keep it within the grid.
    float x = clampScrollX(g.scrollPositionX.is_number() ? g.scrollPositionX.get<double>() : 0, grid_->contentWidth(),
                           grid_->viewWidth());
    float y = clampScrollX(g.scrollPositionY.is_number() ? g.scrollPositionY.get<double>() : 0,
                           grid_->contentHeight(), grid_->viewHeight());
    grid_->scrollToPosition(x, y, kScrollRestoreMs);
  }
}

// Fills the scroll view with square cells half a screen high, which makes two rows. The ad is
// asked for first, because the layout needs to know whether to leave room for its tile.
void Level::buildGrid() {
  auto& g = run_.use<tamsel::Globals>();
  auto& rt = run_.runtime();
  auto& engine = run_.use<Engine>();
  auto& ui = run_.use<tamsel::ui::UI>();
  platform::widgets::ScrollViewOptions o;
  o.width = g.w;
  o.height = g.h;
  o.left = 0;
  o.top = 0;
  o.verticalScrollDisabled = true;
  grid_ = platform::widgets::newScrollView(rt, o, view.get());
  grid_->name = "grid";

  tamsel::ads::NativeAdRecord record;
  if (g.adsManager) g.adsManager->showNativeAd(record, "HOUSE");
  const Json& levels = engine.getLevels();
  const float box = g.h / 2;
  ChooserGrid layout = layoutChooserGrid(static_cast<int>(levels.size()), !record.empty(), box);
  // The layout answers a left edge only when the ad has a place, so the tile is built just in that
  // case.
  if (layout.houseAdLeft) buildHouseAdTile(record, *layout.houseAdLeft, box);

  std::weak_ptr<platform::DisplayObject> scroll = grid_;
  for (const GridPicture& cell : layout.pictures) {
    auto tile = platform::newGroup();
    tile->name = "picture_" + std::to_string(cell.number);
    // The cell gives the tile its size and takes no touches.
    auto square = platform::newRect(tile.get(), 0, 0, box, box);
    square->isVisible = false;
    // A record without a usable name leaves its tile without a picture, and the other cells keep
    // their places and numbers.
    auto pack = engine.level(cell.number);
    if (pack) {
      std::string path = engine.thumbnailPath(*pack);
      if (auto thumb = rt.display().newImage(tile.get(), path)) {
        // The width decides the scale and the height follows. With a cell of 160 and a file 272
        // wide, the scale is 0.85 x 160 / 272 = 0.5 and the thumbnail becomes 136 wide.
        float scale = kThumbShare * box / thumb->width();
        thumb->setWidth(thumb->width() * scale);
        thumb->setHeight(thumb->height() * scale);
        // Pulls both rows towards their outer side of the gap: in row 1 the lower edge stays 15
        // above the cell's bottom, in the other row the upper edge stays 15 below its top. For a
        // cell of 160 and a thumbnail 100 high, y is 15 or -15.
        thumb->y = cell.row == 1 ? box / 2 - kThumbGap - thumb->height() / 2 : -box / 2 + kThumbGap + thumb->height() / 2;
      } else {
        run_.use<tamsel::Logger>().error(kTag, "cannot load the thumbnail", path);
      }
    }
    tile->x = cell.left + box / 2;
    tile->y = cell.top + box / 2;
    // The handler runs long after the loop, so it captures a copy of the number and not the cell.
    int number = cell.number;
    ui.addScrollViewTouch(tile, grid_, [this, number](platform::Event&) { select(number); });
    grid_->insert(tile);
  }
}

// Builds the ad tile around its own centre, then moves it to its place in the grid. The images are
// loaded without a parent first, because the layout needs their sizes, and are inserted after the
// plate so that they lie above it. An image that is missing enters the layout with size 0.
void Level::buildHouseAdTile(const tamsel::ads::NativeAdRecord& record, float left, float box) {
  auto& g = run_.use<tamsel::Globals>();
  auto& display = run_.runtime().display();
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  houseAd_ = platform::newGroup();
  houseAd_->name = "houseAd";
  auto icon = display.newImage(nullptr, record.image, record.baseDir);
  auto badge = record.button.empty() ? nullptr : display.newImage(nullptr, record.button, record.baseDir);
  HouseAdTile t = layoutHouseAdTile(box, icon ? icon->width() : 0, icon ? icon->height() : 0,
                                    badge ? badge->width() : 0, badge ? badge->height() : 0);
  auto bg = platform::newRoundedRect(houseAd_.get(), 0, 0, t.width, t.height, t.cornerRadius);
  bg->setFillColor(0, 0, 0);
  bg->alpha = 0.4f;
  if (icon) {
    icon->setWidth(t.iconWidth);
    icon->setHeight(t.iconHeight);
    houseAd_->insert(icon);
  } else {
    run_.use<tamsel::Logger>().error(kTag, "cannot load the house ad's image", record.image);
  }
  if (badge) {
    badge->setWidth(badge->width() * t.badgeScale);
    badge->setHeight(badge->height() * t.badgeScale);
    badge->y = t.badgeY;
    houseAd_->insert(badge);
  }
  // The font size is chosen for this title, so that texts of different lengths suit the same title
  // box.
  int size = fonts.getOptimalSize(fonts.defaultFont, record.title, t.titleWidth, t.titleHeight);
  auto title = platform::newText(houseAd_.get(), record.title, 0, t.titleY, fonts.defaultFont,
                                 static_cast<float>(size), 0, "center");
  title->name = "houseAdTitle";
  houseAd_->x = left + t.width / 2;
  houseAd_->y = g.centerY;
  // The record passed in is a local of buildGrid and is gone when the tile is tapped, so the
  // handler owns a copy.
  tamsel::ads::NativeAdRecord copy = record;
  run_.use<tamsel::ui::UI>().addScrollViewTouch(houseAd_, grid_, [this, copy](platform::Event&) { openHouseAd(copy); });
  grid_->insert(houseAd_);
}

// Opens the ad's link and reports the click, at once or, with the parent gate switched on, from
// the popup's completed callback. The closure copies the record because the popup may finish after
// this call has returned.
void Level::openHouseAd(const tamsel::ads::NativeAdRecord& record) {
  auto open = [this, record] {
    run_.runtime().native().openURL(record.link);
    // Package "pkg" with experiment "B" is reported as "pkg_B", without an experiment as "pkg".
    std::string target = record.package + (record.experiment ? "_" + *record.experiment : "");
    run_.use<tamsel::analytics::Analytics>().house_ad_click("embedded", target, record.creative);
  };
  if (!platform::truthy(run_.use<State>().get(State::Keys::PARENT_GATE))) {
    open();
    return;
  }
  auto& g = run_.use<tamsel::Globals>();
  tamsel::PopupCallbacks callbacks;
  callbacks.completed = open;
  if (auto gate = run_.use<tamsel::PopupManager>().newPopup("ParentGatePopup", "parentGate", callbacks))
    view->insert(gate->show(g.w * 0.9f, g.h * 0.9f, g.centerX, g.centerY));
}

void Level::buildExitHint() {
  auto& g = run_.use<tamsel::Globals>();
  auto& d = run_.runtime().display();
  hint_ = platform::newGroup(view.get());
  hint_->name = "exitHint";
  float x = g.w / 2 - d.screenOriginX();
  // Puts the band's lower edge 3 units above the top of the screen, out of sight. With a screen
  // origin of 0 it spans -53 to -3, and a drop of 50 moves it to -3 to 47.
  float bottom = d.screenOriginY() - 3;
  auto band = platform::newRect(hint_.get(), x, bottom, kHintWidth, kHintHeight);
  band->anchorY = 1;
  band->setFillColor(0, 0, 0);
  auto text = platform::newText(hint_.get(), kExitHint, x, bottom - kHintTextLift, platform::systemFontPath(),
                                kHintFontSize, 0, "center");
  text->anchorY = 1;
}

// Slides the hint in for 500 ms and starts to slide it out 1000 ms after the call. Calls before
// hintBusyUntil_ are ignored, so a quick second press does not start competing tweens on the same
// y.
void Level::animateExitHint() {
  auto& rt = run_.runtime();
  if (rt.now() < hintBusyUntil_) return;
  hintBusyUntil_ = rt.now() + kHintMs;
  platform::TweenParams in;
  in.time = 500;
  in.set(platform::Prop::Y, kHintDrop);
  rt.tweens().to(hint_, in);
  platform::TweenParams out;
  out.time = 500;
  out.delay = 1000;
  out.set(platform::Prop::Y, 0);
  rt.tweens().to(hint_, out);
}

// The first Back press shows the hint and is consumed. A second one within kDoublePressSeconds is
// answered with false and passed on.
bool Level::onKey(const platform::Event& e) {
  if (e.keyName != "back" || e.keyPhase != platform::KeyPhase::Down) return false;
  double now = run_.runtime().now();
  if (++backPresses_ >= 2) {
    if (now - backPressedAt_ <= kDoublePressSeconds * 1000) {
      // The system's own back action follows: on Android the program closes.
      backPresses_ = 0;
      return false;
    }
    // The second press came too late, so it counts as the first of a new pair, with its own time
    // and hint.
    backPresses_ = 1;
  }
  backPressedAt_ = now;
  animateExitHint();
  return true;
}

void Level::saveScrollPosition() {
  auto& g = run_.use<tamsel::Globals>();
  platform::Point p = grid_->contentPosition();
  g.scrollPositionX = p.x;
  g.scrollPositionY = p.y;
}

void Level::select(int number) {
  auto& g = run_.use<tamsel::Globals>();
  g.scratchId = number;
  // Saved while the grid still exists; the next create reads it back.
  saveScrollPosition();
  run_.use<tamsel::sound::Sound>().loadAndPlaySoundFile(kSelectSound);
  run_.use<State>().set("has_started_game", true, false);
  run_.runtime().scenes().gotoScene(kGameScene);
}

void Level::goBack() {
  auto& rt = run_.runtime();
  // A variable that is not a string, as when it was never set, falls back to the menu scene.
  Json previous = rt.scenes().getVariable(EngineSelector::kPreviousScene);
  // The mode is always entered through the router, which sets it; the menu is the safe way back.
  std::string target = previous.is_string() ? previous.get<std::string>() : run_.use<tamsel::Globals>().scenes + ".menu";
  run_.use<tamsel::Logger>().log(kTag, "GOING TO " + target);
  run_.use<tamsel::sound::Sound>().loadAndPlaySoundFile(kSelectSound);
  saveScrollPosition();
  rt.scenes().gotoScene(target);
}

void Level::show(platform::SceneEvent& e) {
  if (e.phase == platform::ScenePhase::Did) run_.runtime().scenes().removeHidden();
}

void Level::hide(platform::SceneEvent& e) {
  if (e.phase != platform::ScenePhase::Will) return;
  auto& rt = run_.runtime();
  // The listener calls into this scene, so it must be gone before the scene is.
  rt.listeners().remove(keyListener_);
  keyListener_ = 0;
  if (hint_) {
    // Cancelled first, so that no tween keeps moving a hint that has been removed.
    rt.tweens().cancel(hint_.get());
    hint_->removeSelf();
  }
}

}  // namespace engines::scratch::scenes
