/*
 * Carries a gallery host through its life on screen. Creation records what is on the stage, draws
 * the background, title bar and status line, and then hands the remaining area to the derived
 * class's build. Once the scene is shown, the back key is subscribed and start runs. Hiding undoes
 * this in order: back key, the derived clean-up, tweens, and last the stage objects that were not
 * there at creation.
 */
#include "scenes/gallery/host.hpp"

#include <algorithm>

#include "platform/display/shapes.hpp"
#include "platform/particles/particles_service.hpp"
#include "scenes/gallery/catalogue.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"

namespace scenes::gallery {

namespace {

constexpr float kTitleSize = 22, kNoteSize = 14, kButtonSize = 40;
constexpr const char* kBarColour = "#2E3B55";
constexpr const char* kBackgroundColour = "#F3EFE6";

}  // namespace

Host::~Host() { unsubscribe(); }

std::string Host::id() const {
  // The prefix includes the dot, so "scenes.gallery.memo" gives "memo"; a scene name without that
  // prefix is returned whole.
  std::string prefix = std::string(kGalleryScene) + ".";
  return sceneName.rfind(prefix, 0) == 0 ? sceneName.substr(prefix.size()) : sceneName;
}

void Host::create(platform::SceneEvent&) {
  auto& g = run_.use<tamsel::Globals>();
  auto& ui = run_.use<tamsel::ui::UI>();
  auto& fonts = run_.use<tamsel::fonts::Fonts>();
  // Made before build is called, because tweens() dereferences the optional without a check.
  if (!tweens_) tweens_.emplace(run_.runtime().tweens(), sceneName);
  // What already lies on the stage stays when the host goes; whatever is added from now on
  // belongs to the host's mode.
  stageBefore_.clear();
  for (auto& child : run_.runtime().display().stage().children()) stageBefore_.push_back(child);

  auto bg = platform::newRect(view.get(), g.centerX, g.centerY, g.w, g.h);
  bg->fill = platform::paintFromHex(kBackgroundColour);
  auto bar = platform::newRect(view.get(), g.centerX, g.topSide + kBarHeight / 2, g.w, kBarHeight);
  bar->fill = platform::paintFromHex(kBarColour);
  // The id serves as the title when no catalogue entry matches it.
  std::string label = id();
  for (auto& e : catalogue())
    if (e.id == label) label = e.label;
  auto title = platform::newText(view.get(), label, g.centerX, g.topSide + kBarHeight / 2, fonts.defaultFont, kTitleSize);
  auto back = ui.createIconButton(std::string("arrow_left"), std::string("blue"),
                                  [this](platform::Event&) { goBack(); }, kButtonSize, kButtonSize);
  back->name = "gallery_back";
  back->x = g.leftSide + 8 + kButtonSize / 2;
  back->y = g.topSide + kBarHeight / 2;
  view->insert(back);
  status_ = platform::newText(view.get(), "", g.centerX, g.bottomSide - 16, fonts.defaultFont, kNoteSize);
  status_->setFillColor(0.15f, 0.15f, 0.2f);
  status_->name = "gallery_note";
  // Cleared before build, so a line that build itself notes is kept.
  note_.clear();

  // The 32 units left out at the bottom hold the status line, which is centred 16 above the edge.
  platform::Bounds area{g.leftSide, g.topSide + kBarHeight, g.rightSide, g.bottomSide - 32};
  build(*view, area);
  // The bar, its title and its button stay above the demo.
  bar->toFront();
  title->toFront();
  back->toFront();
}

void Host::show(platform::SceneEvent& e) {
  if (e.phase != platform::ScenePhase::Did) return;
  // Drops an earlier subscription first, so showing the host again does not leave two callbacks
  // registered.
  unsubscribe();
  back_ = tamsel::ui::makeKeyCallback([this] {
    goBack();
    return true;
  });
  run_.use<tamsel::ui::UI>().subscribeBackButton(back_);
  start();
}

void Host::hide(platform::SceneEvent& e) {
  if (e.phase != platform::ScenePhase::Will) return;
  unsubscribe();
  // The derived clean-up comes first, while its tweens and stage objects still exist.
  run_.runtime().invokeVoid([this] { cleanUp(); });
  if (tweens_) tweens_->cancel();
  removeTopLevelObjects();
}

void Host::destroy(platform::SceneEvent&) {
  unsubscribe();
  status_.reset();
}

// Does nothing unless this host is the current scene, so a second press after the switch has no
// effect.
void Host::goBack() {
  auto& scenes = run_.runtime().scenes();
  if (scenes.currentName() == sceneName) scenes.gotoScene(kGalleryScene);
}

void Host::note(const std::string& line) {
  note_ = line;
  if (status_) status_->setText(line);
  run_.runtime().console("gallery " + id() + ": " + line);
}

// Can be called repeatedly: back_ is emptied after the first call, and hide, destroy and the
// destructor all rely on that.
void Host::unsubscribe() {
  if (!back_) return;
  if (auto* ui = run_.find<tamsel::ui::UI>()) ui->unsubscribeBackButton(back_);
  back_.reset();
}

void Host::removeTopLevelObjects() {
  auto& display = run_.runtime().display();
  const platform::DisplayObject* particles = nullptr;
  if (auto* service = run_.runtime().findService<platform::particles::ParticlesService>())
    particles = &service->layer();
  // Objects are collected first and removed afterwards, since removing one changes the list of
  // children being walked. The scene layer and the particle layer are shared, so they are left in
  // place.
  std::vector<platform::ObjectPtr> added;
  for (auto& child : display.stage().children()) {
    if (child == display.sceneLayerPtr() || child.get() == particles) continue;
    // An expired entry locks to null and so matches no child.
    bool before = std::any_of(stageBefore_.begin(), stageBefore_.end(),
                              [&](const std::weak_ptr<platform::DisplayObject>& w) { return w.lock() == child; });
    if (!before) added.push_back(child);
  }
  for (auto& o : added) o->removeSelf();
  stageBefore_.clear();
}

}  // namespace scenes::gallery
