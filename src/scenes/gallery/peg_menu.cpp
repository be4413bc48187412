// Gallery host "peg_menu": the peg mode's overlay menu over a peg puzzle. The host sets the
// global `levelManager` to the LevelManager module and opens the menu; a level chosen there opens
// its peg puzzle in the upper 75 % of the screen, and the "menu" button opens the menu again.
#include "engines/peg/PegPuzzleEngine.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/components/LevelManager.hpp"
#include "tamsel/components/menu_main_peg.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"

namespace scenes::gallery {

namespace {

class PegMenuHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    view_ = std::static_pointer_cast<platform::Group>(view.shared_from_this());
    float height = area.yMax - area.yMin;
    box_ = {area.xMin, area.yMin, area.xMax, area.yMin + 0.75f * height};
    auto button = platform::newGroup(&view);
    button->name = "peg_menu_open";
    button->x = (area.xMin + area.xMax) / 2;
    button->y = (box_.yMax + area.yMax) / 2;
    auto plate = platform::newRoundedRect(button.get(), 0, 0, 120, 40, 12);
    plate->fill = platform::paintFromHex("#4A7FC1");
    platform::newText(button.get(), "menu", 0, 0, run_.use<tamsel::fonts::Fonts>().defaultFont, 20);
    button->addEventListener(platform::EventType::Tap, [this](platform::Event&) {
      openMenu();
      return true;
    });
  }

  void start() override {
    run_.use<tamsel::Globals>().levelManager = &run_.use<tamsel::components::LevelManager>();
    if (!menu_) openMenu();
  }

  void cleanUp() override {
    if (menu_) menu_->destroy();
    menu_.reset();
    if (engine_) engine_->destroy();
    engine_.reset();
  }

 private:
  void openMenu() {
    auto group = view_.lock();
    if (!group) return;
    if (menu_) menu_->destroy();
    tamsel::components::PegMenuCallbacks cb;
    cb.onDestroy = [this] { note("menu closed"); };
    cb.onLevelSelected = [this](const platform::Json& level) { openPuzzle(level.value("name", "")); };
    // Above the puzzle: the menu's own group on top of the view, in place of the last one's.
    if (auto old = layer_.lock()) old->removeSelf();
    auto layer = platform::newGroup(group.get());
    layer_ = layer;
    menu_ = tamsel::components::PegMenu::create(run_, layer, std::move(cb));
    note("menu open");
  }

  void openPuzzle(const std::string& name) {
    if (engine_) engine_->destroy();
    auto group = view_.lock();
    if (!group || name.empty()) return;
    engines::peg::PegCallbacks callbacks;
    callbacks.onAllPiecesTouched = [this] { note("all pieces touched"); };
    callbacks.onPuzzleCompleted = [this] { note("puzzle completed"); };
    engine_ = engines::peg::PegPuzzleEngine::create(run_, name, std::move(callbacks), group);
    engine_->create(box_.xMax - box_.xMin, box_.yMax - box_.yMin, (box_.xMin + box_.xMax) / 2,
                    (box_.yMin + box_.yMax) / 2);
    engine_->start();
    note("level " + name);
  }

  std::weak_ptr<platform::Group> view_, layer_;
  platform::Bounds box_;
  std::shared_ptr<tamsel::components::PegMenu> menu_;
  std::shared_ptr<engines::peg::PegPuzzleEngine> engine_;
};

}  // namespace

GALLERY_DEFINE_HOST(peg_menu, PegMenuHost)

}  // namespace scenes::gallery
