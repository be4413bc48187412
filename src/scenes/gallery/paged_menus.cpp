// Gallery host "paged_menus": the peg categories on a paged menu of category cards; a tapped
// category opens its levels on a paged menu of level thumbnails (2 rows of 3), and a tapped level
// is named in the status line.
#include "scenes/gallery/host.hpp"
#include "tamsel/components/CategoriesPage.hpp"
#include "tamsel/components/LevelManager.hpp"
#include "tamsel/components/LevelsPage.hpp"
#include "tamsel/components/Pages.hpp"

namespace scenes::gallery {

namespace {

using namespace tamsel::components;

class PagedMenusHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    view_ = std::static_pointer_cast<platform::Group>(view.shared_from_this());
    area_ = area;
  }

  void start() override {
    if (!menu_) openCategories();
  }

  void cleanUp() override {
    if (menu_) menu_->destroy();
    menu_.reset();
  }

 private:
  PagesSettings box() const {
    PagesSettings s;
    s.width = area_.xMax - area_.xMin;
    s.height = area_.yMax - area_.yMin;
    s.centerX = (area_.xMin + area_.xMax) / 2;
    s.centerY = (area_.yMin + area_.yMax) / 2;
    s.avoidNav = true;
    return s;
  }

  void openCategories() {
    auto group = view_.lock();
    if (!group) return;
    std::vector<PageSetup> setups;
    createPages(setups, run_.use<LevelManager>().getCategories(), 1, 3);
    auto cb = std::make_shared<MenuCallbacks>();
    cb->openLevelsForCategory = [this](const platform::Json& category) {
      // The menu being left is the one whose card called: it goes at the next frame.
      auto old = menu_;
      run_.runtime().timers().performWithDelay(0, [old](platform::TimerEvent&) { old->destroy(); });
      openLevels(category.value("name", ""));
    };
    menu_ = Pages::create(run_, std::move(setups), pageClass<CategoriesPage>(), box(), group, cb);
    note("categories");
  }

  void openLevels(const std::string& category) {
    auto group = view_.lock();
    if (!group) return;
    std::vector<PageSetup> setups;
    createPages(setups, run_.use<LevelManager>().getLevelsForCategory(category), 2, 3);
    auto cb = std::make_shared<MenuCallbacks>();
    cb->onLevelSelected = [this](const platform::Json& level) { note("level " + level.value("name", "")); };
    menu_ = Pages::create(run_, std::move(setups), pageClass<LevelsPage>(), box(), group, cb);
    note("levels of " + category);
  }

  std::weak_ptr<platform::Group> view_;
  platform::Bounds area_;
  std::shared_ptr<Pages> menu_;
};

}  // namespace

GALLERY_DEFINE_HOST(paged_menus, PagedMenusHost)

}  // namespace scenes::gallery
