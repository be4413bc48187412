/*
 * Builds the menu's dimmed background and button column, switches between its two pages and
 * animates it in and out. create runs build, which draws everything and starts the slide-in. A
 * page button goes through switchPage, which destroys the page on show before the new one is made;
 * activePage records which is open, so a tap on that page's own button is refused. Resume and a
 * chosen level both lead to destroy, which closes the page at once but leaves the menu's objects
 * up until slideOut ends.
 */
#include "tamsel/components/menu_main_peg.hpp"

#include "platform/display/shapes.hpp"
#include "tamsel/components/LevelManager.hpp"
#include "tamsel/components/LevelsPage.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::components {

namespace {

constexpr const char* kTag = "PegMenu";

// Takes every tap and touch, so nothing beneath sees them.
void swallow(platform::DisplayObject& o) {
  o.addEventListener(platform::EventType::Tap, [](platform::Event&) { return true; });
  o.addEventListener(platform::EventType::Touch, [](platform::Event&) { return true; });
}

}  // namespace

// Building is kept out of the constructor because the button listeners take weak_from_this, which
// is empty until the shared_ptr exists.
std::shared_ptr<PegMenu> PegMenu::create(platform::Run& run, platform::GroupPtr group, PegMenuCallbacks callbacks) {
  auto menu = std::make_shared<PegMenu>(run, std::move(group), std::move(callbacks));
  menu->build();
  return menu;
}

PegMenu::PegMenu(platform::Run& run, platform::GroupPtr g, PegMenuCallbacks cb)
    : group(std::move(g)), callbacks(std::move(cb)), run_(run), tweens_(run.runtime().tweens(), kTweenTag) {
  auto& globals = run.use<Globals>();
  // The sizes follow the screen height: at h = 960 the buttons are 120 square, the margin is 40
  // and columnWidth() gives 130.
  buttonWidth = globals.h / 8;
  buttonHeight = globals.h / 8;
  margin = buttonHeight / 3;
}

void PegMenu::build() {
  showBackground();
  createLeftArea();
  slideIn();
}

void PegMenu::showBackground() {
  auto& g = run_.use<Globals>();
  auto bg = platform::newRect(group.get(), g.centerX, g.centerY, g.w, g.h);
  bg->setFillColor(0, 0, 0);
  bg->alpha = 0.9f;
  bg->name = "pegMenuBackground";
  swallow(*bg);
  images["background"] = bg;
}

void PegMenu::createLeftArea() {
  auto& g = run_.use<Globals>();
  auto& stage = run_.runtime().display().stage();
  // The column hangs from the stage, not from the caller's group, so destroy has to remove it
  // separately.
  leftMenu = platform::newGroup(&stage);
  leftMenu->name = "pegMenuColumn";
  auto leftBg = platform::newRect(leftMenu.get(), columnWidth() / 2, g.centerY, columnWidth(), g.h);
  leftBg->setFillColor(0, 0, 0);
  leftBg->name = "leftbg";
  swallow(*leftBg);
  images["leftBg"] = leftBg;
  createResumeButton(*leftMenu);

  auto allButtons = platform::newGroup();
  buttons["allButtons"] = allButtons;
  createSettingsButton(*allButtons);
  createLevelsButton(*allButtons);
  allButtons->x = leftBg->x;
  // Worked out only after both buttons are in, as the group's height comes from them.
  allButtons->y = g.centerY - allButtons->height() / 2 - margin / 2;
  leftMenu->insert(allButtons);
}

platform::GroupPtr PegMenu::menuButton(const char* icon, std::function<bool()> onTap) {
  auto& display = run_.runtime().display();
  auto button = platform::newGroup();
  display.newImageRect(button.get(), "assets/ui/blue.png", buttonWidth, buttonHeight);
  display.newImageRect(button.get(), icon, buttonWidth, buttonHeight);
  button->addEventListener(platform::EventType::Tap, [onTap = std::move(onTap)](platform::Event&) { return onTap(); });
  return button;
}

void PegMenu::createResumeButton(platform::Group& buttonsGroup) {
  auto& g = run_.use<Globals>();
  float size = g.h / 7;
  auto resume = platform::newGroup(&buttonsGroup);
  resume->name = "pegMenuResume";
  run_.runtime().display().newImageRect(resume.get(), "assets/ui/arrow_left_button.png", size, size);
  resume->x = columnWidth() - 5 - size / 2;
  resume->y = 5 + size / 2;
  // Weak, because the menu holds this button in `buttons`; a strong handle in its listener would
  // form a cycle.
  std::weak_ptr<PegMenu> weak = weak_from_this();
  resume->addEventListener(platform::EventType::Tap, [weak](platform::Event&) {
    if (auto self = weak.lock()) {
      self->destroy();
      if (self->callbacks.onDestroy) self->callbacks.onDestroy();
    }
    return true;
  });
  buttons["resume"] = resume;
}

void PegMenu::createSettingsButton(platform::Group& buttonsGroup) {
  std::weak_ptr<PegMenu> weak = weak_from_this();
  auto button = menuButton("assets/ui/settings.png", [weak] {
    auto self = weak.lock();
    // Refusing the tap keeps an open settings page from being destroyed and rebuilt.
    if (!self || self->activePage == "settings") return false;
    self->switchPage([self] { self->openSettingsPage(); });
    return true;
  });
  button->name = "pegMenuSettings";
  button->x = buttonsGroup.x;
  // Placed by what the group already holds, so the order of creation is the order from top to
  // bottom. With buttonHeight 120 and margin 40, a group height of 0 gives 100 and a height of 120
  // gives 220.
  button->y = buttonsGroup.y + buttonsGroup.height() + buttonHeight / 2 + margin;
  buttonsGroup.insert(button);
}

void PegMenu::createLevelsButton(platform::Group& buttonsGroup) {
  std::weak_ptr<PegMenu> weak = weak_from_this();
  auto button = menuButton("assets/ui/level.png", [weak] {
    auto self = weak.lock();
    if (!self || self->activePage == "level") return false;
    self->switchPage([self] { self->openLevelsMenu(); });
    return true;
  });
  button->name = "pegMenuLevels";
  button->x = buttonsGroup.x;
  button->y = buttonsGroup.y + buttonsGroup.height() + buttonHeight / 2 + margin;
  buttonsGroup.insert(button);
}

void PegMenu::slideIn() {
  float width = leftMenu->width();
  leftMenu->x = -width;
  platform::TweenParams in;
  in.time = transitionTime;
  in.set(platform::Prop::X, 0);
  tweens_.to(leftMenu, std::move(in));
  auto& bg = images["background"];
  // Overrides the 0.9 set in showBackground so that the fade starts from clear; the tween's target
  // repeats that value.
  bg->alpha = 0;
  platform::TweenParams fade;
  fade.time = transitionTime;
  fade.set(platform::Prop::Alpha, 0.9f);
  tweens_.to(bg, std::move(fade));
}

void PegMenu::slideOut(std::function<void()> onComplete) {
  platform::TweenParams fade;
  // Ends 10 ms before the column's slide, 140 against 150 by default, so the fade is over when the
  // slide's completion removes the background.
  fade.time = transitionTime - 10;
  fade.set(platform::Prop::Alpha, 0);
  tweens_.to(images["background"], std::move(fade));
  platform::TweenParams out;
  out.time = transitionTime;
  out.set(platform::Prop::X, -leftMenu->width());
  out.onComplete = [onComplete = std::move(onComplete)](platform::DisplayObject&) {
    if (onComplete) onComplete();
  };
  tweens_.to(leftMenu, std::move(out));
}

void PegMenu::switchPage(const std::function<void()>& createPage) {
  if (levelPages) levelPages->destroy();
  levelPages.reset();
  // The settings page closes its parental gate with it.
  if (auto page = settingsPage) {
    // The member is emptied first, while the local handle keeps the page alive through destroy.
    // That page's callback clears activePage, so createPage must run afterwards or the name it
    // sets would be lost.
    settingsPage.reset();
    page->destroy();
  }
  if (createPage) createPage();
}

void PegMenu::openSettingsPage() {
  auto& g = run_.use<Globals>();
  std::weak_ptr<PegMenu> weak = weak_from_this();
  PageCallbacks cb;
  cb.destroy = [weak] {
    if (auto self = weak.lock()) self->activePage.reset();
  };
  UIManager::Options options;
  options.descriptionName = settings::Settings::kLayout;
  options.imageSheetName = settings::Settings::kImage;
  // Fills the area right of the column: with w = 1280, centerX = 640 and a column of 130, the page
  // is 1150 wide, centred on 705, and spans 130 to 1280.
  options.targetWidth = g.w - columnWidth();
  options.targetHeight = g.h;
  options.centerPosX = g.centerX + columnWidth() / 2;
  options.centerPosY = g.centerY;
  settingsPage = settings::Settings::create(run_, "app_settings_popup", std::move(cb), std::move(options));
  activePage = "settings";
}

void PegMenu::openLevelsMenu() {
  auto& g = run_.use<Globals>();
  // Stays an empty array without a level manager; createPages then appends no setups.
  platform::Json levels = platform::Json::array();
  if (g.levelManager) levels = g.levelManager->getLevelsForCategory(kCategory);
  else run_.use<Logger>().error(kTag, "No level manager: the levels page stays empty");
  // Five levels give one row, so a page of three and a page of two; six fill a single page of 2 x
  // 3; seven add a second page with one column.
  int rows = levels.size() < 6 ? 1 : 2;
  std::vector<PageSetup> setups;
  createPages(setups, levels, rows, 3);
  PagesSettings settings;
  settings.width = g.w - columnWidth();
  settings.height = g.h;
  settings.centerX = g.centerX + columnWidth() / 2;
  settings.centerY = g.centerY;
  settings.avoidNav = true;
  auto cb = std::make_shared<MenuCallbacks>();
  std::weak_ptr<PegMenu> weak = weak_from_this();
  // The menu owns levelPages, which holds this record, so a strong handle here would close a
  // cycle.
  cb->onLevelSelected = [weak](const platform::Json& level) {
    if (auto self = weak.lock()) self->onLevelSelected(level);
  };
  levelPages = Pages::create(run_, std::move(setups), pageClass<LevelsPage>(), settings, group, cb);
  activePage = "level";
}

// destroy only starts the slide-out, so the owner hears of the level while the column is still
// moving.
void PegMenu::onLevelSelected(const platform::Json& level) {
  destroy();
  if (callbacks.onLevelSelected) callbacks.onLevelSelected(level);
}

void PegMenu::destroy() {
  if (closing_) return;
  closing_ = true;
  // An empty function closes the open page without opening another.
  switchPage({});
  activePage.reset();
  std::weak_ptr<PegMenu> weak = weak_from_this();
  // The objects stay on the screen until the column has left it.
  std::vector<platform::ObjectPtr> objects;
  for (auto& [name, o] : buttons) objects.push_back(o);
  for (auto& [name, o] : images) objects.push_back(o);
  objects.push_back(leftMenu);
  // The handles are copied into the callback, so the removal itself does not reach back into the
  // menu. The settings and levels buttons are not listed, as they leave with the allButtons group.
  slideOut([objects] {
    for (auto& o : objects) o->removeSelf();
  });
}

}  // namespace tamsel::components
