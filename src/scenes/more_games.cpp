/*
 * Builds a screen of app tiles from the ads manager's native-ad list and turns a tap on a tile
 * into a store visit. create() lays out the bar, the scroll view and one tile per record, placed
 * and sized by moreGamesGrid(), and adds the key listener last. The parts of a tile carry its
 * link, package and creative in their own fields, so appClickedCallback() needs no lookup in the
 * list. The key listener captures this scene, so hide() and the destructor both drop it through
 * removeKeyListener().
 */
#include "scenes/more_games.hpp"

#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "scenes/more_games_grid.hpp"
#include "tamsel/ads/AdsManager.hpp"
#include "tamsel/analytics/analytics.hpp"
#include "tamsel/crosspromo/promo_actions.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/translation/translation.hpp"
#include "tamsel/ui/ui.hpp"

namespace scenes {

using platform::Event;
using platform::Json;

namespace {

// The shadow spans 48 to 53, so its upper 2 units lie behind the bar, which ends at 50, and no gap
// shows between them.
constexpr float kBarHeight = 50, kShadowHeight = 5, kShadowY = 48, kTitleSize = 32, kButtonGap = 5;
constexpr const char* kBarColour = "#B71C1C";
constexpr const char* kButtonColour = "#64A239";

// The Google Play web address of the apps' pages ("<storeWebGoogle>store/apps/"), or no value
// without the setting.
std::optional<std::string> googleAppPages(platform::Run& run) {
  const Json* v = platform::member(run.runtime().settings(), "storeWebGoogle");
  // The test for an empty string also guards base.back() below, which needs at least one
  // character.
  if (!v || !v->is_string() || v->get<std::string>().empty()) return std::nullopt;
  std::string base = v->get<std::string>();
  if (base.back() != '/') base += '/';
  return base + "store/apps/";
}

// The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: it would match at each position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

MoreGames::~MoreGames() { removeKeyListener(); }

// An id of 0 means that no listener is held. Resetting it lets hide() and then the destructor call
// this while the removal happens once.
void MoreGames::removeKeyListener() {
  if (keyListener_) run_.runtime().listeners().remove(keyListener_);
  keyListener_ = 0;
}

void MoreGames::create(platform::SceneEvent& event) {
  auto& g = run_.use<tamsel::Globals>();
  auto& ui = run_.use<tamsel::ui::UI>();
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  platform::Group& group = *view;
  ui.immersiveMode();
  const Json* previous = platform::member(event.params, "previousScene");
  // A value that is not a string counts as missing.
  if (previous && previous->is_string()) {
    previousScene_ = previous->get<std::string>();
  } else {
    run_.use<tamsel::Logger>().warning(kTag, "no previousScene given; the back key goes to the menu");
    previousScene_ = tamsel::crosspromo::kMenuScene;
  }

  ui.createSceneBackground(kName, &group, std::nullopt, true);
  auto shadow = platform::newRect(&group, g.leftSide + g.w / 2, kShadowY + kShadowHeight / 2, g.w, kShadowHeight);
  // A soft shadow under the bar: black fading out downwards.
  shadow->fill = platform::Paint::linear({{0, 0, 0, 1}, {0, 0, 0, 0}, "down"});
  auto bar = platform::newRect(&group, g.leftSide + g.w / 2, kBarHeight / 2, g.w, kBarHeight);
  bar->fill = platform::paintFromHex(kBarColour);
  auto back = ui.createIconButton(std::string("arrow_left"), std::nullopt, [this](Event&) { onBackButton(); }, 50, 50);
  // The icon is 50 wide and placed by its centre: 25 is half its width and 10 the gap to the left
  // edge.
  back->x = g.leftSide + 10 + 25;
  back->y = g.topSide + 25;
  group.insert(back);
  std::string titleText = tamsel::translation::translate(run_, std::string("more_games"), "more_games").value_or("");
  auto title = platform::newText(&group, titleText, g.centerX, 25, fonts.defaultFont, kTitleSize);

  platform::widgets::ScrollViewOptions options;
  options.top = g.topSide + kBarHeight;
  options.left = g.leftSide + 10;
  options.width = g.w - 20;
  options.height = g.h - kBarHeight;
  options.horizontalScrollDisabled = true;
  options.bottomPadding = 15;
  scroll_ = platform::widgets::newScrollView(run_.runtime(), options, &group);
  // The scroll view joined the group last and would cover the bar. Raising the four in this order
  // puts the shadow lowest, then the bar, with the title and the back button above it.
  for (platform::DisplayObject* o : std::vector<platform::DisplayObject*>{shadow.get(), bar.get(), title.get(), back.get()})
    o->toFront();

  std::vector<tamsel::ads::NativeAdRecord> list;
  // Without an ads manager the list stays empty and the scroll view gets no tiles.
  if (auto& manager = g.adsManager) manager->getAllNativeAds(list);
  // The grid has one slot per record in list order, so one index serves both. It takes the scroll
  // view's width, not the screen's, because tiles are placed in the view's content.
  MoreGamesGrid grid = moreGamesGrid(options.width, list.size());
  for (std::size_t i = 0; i < list.size(); ++i) addAppToGrid(list[i], grid.slots[i].x, grid.slots[i].y, grid.iconSize);

  // Should create() run twice, the first listener's id would be overwritten and could no longer be
  // removed, so it goes first.
  removeKeyListener();
  keyListener_ = run_.runtime().listeners().add(platform::EventType::Key, [this](Event& e) { return onKeyEvent(e); });
}

void MoreGames::show(platform::SceneEvent& event) {
  if (event.phase == platform::ScenePhase::Did) run_.runtime().scenes().removeHidden();
}

void MoreGames::hide(platform::SceneEvent& event) {
  if (event.phase != platform::ScenePhase::Will) return;
  // Removed before the scene leaves, so that a key pressed during the change cannot start a second
  // one from here.
  removeKeyListener();
  if (scroll_) scroll_->removeSelf();
  scroll_.reset();
}

// Needs scroll_ to exist, so create() calls it after making the scroll view. The parts are placed
// in the tile's own units, with the icon's corner at (0, 0).
void MoreGames::addAppToGrid(const tamsel::ads::NativeAdRecord& record, float x, float y, float s) {
  auto& display = run_.runtime().display();
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  auto& ui = run_.use<tamsel::ui::UI>();
  MoreGamesTile sizes = moreGamesTile(s);
  platform::GroupPtr tile = platform::newGroup();
  tile->x = x;
  tile->y = y;
  Json carried = {{"link", record.link}, {"package", record.package}, {"creative", record.creative}};
  auto listen = [&](const platform::ObjectPtr& part) {
    // The data goes on the touched part and not on the tile group, because the click handler reads
    // the fields of the event's target.
    part->fields.update(carried);
    ui.addScrollViewTouch(part, scroll_, [this](Event& e) { appClickedCallback(e); });
  };

  if (auto image = display.newImageRect(tile.get(), record.image, s, s, record.baseDir)) {
    // The anchor moves to the top-left corner so that the icon fills 0 to s in both directions.
    image->anchorX = image->anchorY = 0;
    listen(image);
  } else {
    // The tile still gets its button, so an app without a picture can be opened.
    run_.use<tamsel::Logger>().warning(kTag, "app image not loaded", record.image);
  }

  platform::GroupPtr button = platform::newGroup(tile.get());
  button->x = s / 2;
  // The group sits at the button's centre. For s = 100 the button is 16.39 high, its centre lies
  // at 100 + 5 + 8.19 = 113.19 and its lower edge at 121.39, the tile height that the grid reckons
  // with.
  button->y = s + kButtonGap + sizes.buttonHeight / 2;
  auto plate = platform::newRoundedRect(button.get(), 0, 0, sizes.buttonWidth, sizes.buttonHeight, 2);
  plate->fill = platform::paintFromHex(kButtonColour);
  int size = fonts.getOptimalSize(fonts.defaultFont, "INSTALL", 0.9f * sizes.buttonWidth, 0.9f * sizes.buttonHeight);
  platform::newText(button.get(), "INSTALL", 0, 0, fonts.defaultFont, static_cast<float>(size));
  listen(button);
  scroll_->insert(tile);
}

void MoreGames::appClickedCallback(Event& event) {
  // The event holds its target weakly; when the part is already gone, the click is dropped.
  auto part = event.target.lock();
  if (!part) return;
  std::string link = part->fields.value("link", "");
  run_.use<tamsel::ui::UI>().playSound("clicks", "select");
  run_.use<tamsel::analytics::Analytics>().house_ad_click("more games", part->fields.value("package", ""),
                                                           part->fields.value("creative", ""));
  if (run_.use<tamsel::Globals>().platform == "google") {
    if (auto pages = googleAppPages(run_)) link = replaceAll(link, "market://", *pages);
    else run_.use<tamsel::Logger>().warning(kTag, "no storeWebGoogle setting: the store link stays as it is");
  }
  tamsel::crosspromo::openLink(run_, link);
}

void MoreGames::onBackButton() {
  run_.use<tamsel::ui::UI>().playSound("clicks", "back");
  run_.runtime().scenes().gotoScene(tamsel::crosspromo::kMenuScene);
}

// The scene changes on release only, while both phases of a back key are consumed. Other keys
// answer false and stay open to other listeners.
bool MoreGames::onKeyEvent(Event& event) {
  if (event.keyName != "back" && event.keyName != "deleteBack") return false;
  // The press is taken too: passed on, it would reach the system's rule that quits on back.
  if (event.keyPhase == platform::KeyPhase::Up) run_.runtime().scenes().gotoScene(previousScene_);
  return true;
}

void registerMoreGamesScene(platform::Run& run) {
  // The factory keeps this plain pointer, so the run must outlive the registration.
  platform::Run* r = &run;
  run.runtime().scenes().registerScene(MoreGames::kName, [r] { return std::make_unique<MoreGames>(*r); });
}

}  // namespace scenes
