/*
 * Builds a menu screen from gallery::catalogue() and registers the scenes its buttons lead to.
 * create lays out a scrolled column of headings and buttons, then the title bar. A tap ends in
 * open, which turns the entry's id into a scene name with hostSceneName; registerGalleryScenes
 * names the factories with the same function, so the two agree. The back key is held from the end
 * of show to the start of hide, and back_ is set just while that subscription stands.
 */
#include "scenes/gallery.hpp"

#include <algorithm>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/catalogue.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"

namespace scenes {

namespace {

constexpr float kBarHeight = gallery::Host::kBarHeight, kRowHeight = 48, kRowGap = 8, kHeadingHeight = 34;
constexpr float kMaxRowWidth = 440, kSide = 16, kTitleSize = 24, kLabelSize = 18, kHeadingSize = 16, kBackSize = 40;
constexpr const char* kBarColour = "#2E3B55";
constexpr const char* kBackgroundColour = "#F3EFE6";
constexpr const char* kButtonColour = "#4A7FC1";

}  // namespace

Gallery::~Gallery() { unsubscribe(); }

void Gallery::create(platform::SceneEvent&) {
  auto& g = run_.use<tamsel::Globals>();
  auto& ui = run_.use<tamsel::ui::UI>();
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  auto bg = platform::newRect(view.get(), g.centerX, g.centerY, g.w, g.h);
  bg->fill = platform::paintFromHex(kBackgroundColour);

  platform::widgets::ScrollViewOptions options;
  options.left = g.leftSide;
  options.top = g.topSide + kBarHeight;
  options.width = g.w;
  options.height = g.h - kBarHeight;
  options.horizontalScrollDisabled = true;
  options.topPadding = kRowGap;
  options.bottomPadding = 2 * kRowGap;
  scroll_ = platform::widgets::newScrollView(run_.runtime(), options, view.get());

  // Buttons keep a readable width on wide screens, centred in the list.
  float y = 0, width = std::min(g.w - 2 * kSide, kMaxRowWidth), left = (g.w - width) / 2;
  std::string section;
  for (const auto& entry : gallery::catalogue()) {
    // Compares only with the entry before, so the entries of one section must stand together in
    // the catalogue; a section that came back later would get a second heading.
    if (entry.section != section) {
      section = entry.section;
      auto heading = platform::newText(nullptr, section, left, y + kHeadingHeight / 2, fonts.defaultFont, kHeadingSize);
      heading->anchorX = 0;
      heading->setFillColor(0.3f, 0.3f, 0.35f);
      scroll_->insert(heading);
      y += kHeadingHeight;
    }
    auto button = platform::newGroup();
    button->name = gallery::buttonName(entry.id);
    button->x = left + width / 2;
    // y is the top of the next free strip, while a group is placed by its centre. The first
    // heading takes 0 to 34, so the first button is centred at 34 + 24 = 58 and the next in its
    // section at 34 + 56 + 24 = 114.
    button->y = y + kRowHeight / 2;
    auto plate = platform::newRoundedRect(button.get(), 0, 0, width, kRowHeight, 10);
    plate->fill = platform::paintFromHex(kButtonColour);
    platform::newText(button.get(), entry.label, 0, 0, fonts.defaultFont, kLabelSize);
    // The tap runs long after this loop has ended, so its callback carries its own copy of the id.
    std::string id = entry.id;
    ui.addScrollViewTouch(button, scroll_, [this, id](platform::Event&) { open(id); });
    scroll_->insert(button);
    y += kRowHeight + kRowGap;
  }

  auto bar = platform::newRect(view.get(), g.centerX, g.topSide + kBarHeight / 2, g.w, kBarHeight);
  bar->fill = platform::paintFromHex(kBarColour);
  platform::newText(view.get(), "Gallery", g.centerX, g.topSide + kBarHeight / 2, fonts.defaultFont, kTitleSize);
  auto back = ui.createIconButton(std::string("arrow_left"), std::string("blue"),
                                  [this](platform::Event&) { run_.runtime().scenes().gotoScene(kMenu); }, kBackSize,
                                  kBackSize);
  back->name = "back";
  back->x = g.leftSide + 8 + kBackSize / 2;
  back->y = g.topSide + kBarHeight / 2;
  view->insert(back);
}

void Gallery::show(platform::SceneEvent& e) {
  if (e.phase != platform::ScenePhase::Did) return;
  // Drops an earlier subscription first, so that a repeated show cannot leave two callbacks
  // behind.
  unsubscribe();
  back_ = tamsel::ui::makeKeyCallback([this] {
    run_.runtime().scenes().gotoScene(kMenu);
    return true;
  });
  run_.use<tamsel::ui::UI>().subscribeBackButton(back_);
}

void Gallery::hide(platform::SceneEvent& e) {
  // Lets go of the key before the scene leaves, so a press during the change cannot call gotoScene
  // from here again.
  if (e.phase == platform::ScenePhase::Will) unsubscribe();
}

void Gallery::destroy(platform::SceneEvent&) {
  unsubscribe();
  scroll_.reset();
}

void Gallery::open(const std::string& id) {
  run_.use<tamsel::ui::UI>().playSound("clicks", "select");
  run_.runtime().scenes().gotoScene(gallery::hostSceneName(id));
}

void Gallery::unsubscribe() {
  if (!back_) return;
  // The callback captures this, so every way out of the scene comes through here, the destructor
  // included. The UI may be absent by then; back_ is cleared either way and further calls return
  // at once.
  if (auto* ui = run_.find<tamsel::ui::UI>()) ui->unsubscribeBackButton(back_);
  back_.reset();
}

void registerGalleryScenes(platform::Run& run) {
  auto& rt = run.runtime();
  if (rt.system().profile().environment != "simulator") return;
  // The factories keep this pointer and run when a scene is made, so run must outlive their
  // registration.
  platform::Run* r = &run;
  rt.scenes().registerScene(Gallery::kName, [r] { return std::make_unique<Gallery>(*r); });
  for (const auto& entry : gallery::catalogue()) {
    auto make = entry.make;
    rt.scenes().registerScene(gallery::hostSceneName(entry.id), [r, make] { return make(*r); });
  }
}

}  // namespace scenes
