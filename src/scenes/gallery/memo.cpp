// Gallery host "memo": the memory game as the menu's row opens it, with its home action coming
// back to the gallery, and the board selection that the game itself never opens.
#include <functional>
#include <string>

#include "engines/engine_selector.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/ui/ui.hpp"

namespace scenes::gallery {

namespace {

class MemoHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    const float x = (area.xMin + area.xMax) / 2, y = (area.yMin + area.yMax) / 2;
    button(view, "memo_game", "Memory game", x, y - 40, [this] {
      run_.use<engines::EngineSelector>().select("memo", kGalleryScene);
    });
    button(view, "memo_boards", "Board selection", x, y + 40, [this] {
      // The game's home action returns to the scene kept here, as after the router.
      run_.runtime().scenes().setVariable(engines::EngineSelector::kPreviousScene, kGalleryScene);
      run_.runtime().scenes().gotoScene("engines.memo.scenes.level");
    });
  }

 private:
  void button(platform::Group& view, const std::string& name, const std::string& label, float x, float y,
              std::function<void()> action) {
    auto group = platform::newGroup(&view);
    group->name = name;
    auto plate = platform::newRoundedRect(group.get(), 0, 0, 220, 56, 10);
    plate->fill = platform::paintFromHex("#388E3C");
    platform::newText(group.get(), label, 0, 0, run_.use<tamsel::fonts::Fonts>().defaultFont, 20, 0, "center");
    group->x = x;
    group->y = y;
    run_.use<tamsel::ui::UI>().addTapEvent(group, [action](platform::Event&) { action(); });
  }
};

}  // namespace

GALLERY_DEFINE_HOST(memo, MemoHost)

}  // namespace scenes::gallery
