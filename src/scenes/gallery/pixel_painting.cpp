// Gallery host "pixel_painting": pixel painting as a game would host it: the categories of the
// "pixel" entry, a category's levels with their thumbnails, then a level's grid with its
// colour bar and a button to the next level of the category.
#include <functional>
#include <memory>
#include <string>

#include "engines/pixel_paint/PixelManager.hpp"
#include "engines/pixel_paint/levels.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/ui/ui.hpp"

namespace scenes::gallery {

namespace {

using engines::pixel_paint::Levels;
using engines::pixel_paint::PixelManager;
using platform::Json;

// Moves between three screens, categories, levels and grid, that share one group, page_. Each
// screen empties that group and fills it again, so page_ itself lasts from build() to cleanUp().
// Taps carry the user forward, and the "levels" button leads back from a grid. The chosen level
// and category are kept in the shared Levels object, where the "next" button looks them up, while
// the grid belongs to the shared PixelManager and is destroyed whenever a list is shown.
constexpr float kThumbBox = 80, kThumbStep = 100;
constexpr int kThumbsPerRow = 3;

// Gives an empty string for a key that is absent or whose value isn't a string, so a badly formed
// record yields a blank label instead of an exception from the conversion.
std::string textOf(const Json& record, const char* key) {
  const Json* v = platform::member(record, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

class PixelPaintingHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    area_ = area;
    page_ = platform::newGroup(&view);
    showCategories();
  }

  void cleanUp() override {
    // PixelManager is shared through run_ and not owned by this host, so dropping page_ alone
    // would not end its grid.
    run_.use<PixelManager>().destroy();
    page_.reset();
  }

 private:
  // A plain labelled button on the page that runs `action` when tapped.
  platform::GroupPtr button(const std::string& name, const std::string& label, float x, float y, float width,
                            std::function<void()> action) {
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    auto b = platform::newGroup(page_.get());
    b->name = name;
    b->x = x;
    b->y = y;
    auto plate = platform::newRoundedRect(b.get(), 0, 0, width, 40, 10);
    plate->fill = platform::paintFromHex("#5B7DB1");
    platform::newText(b.get(), label, 0, 0, fonts.defaultFont, 18);
    // The listener owns the action, which is moved into it, so the action lasts as long as the
    // listener does.
    b->addEventListener(platform::EventType::Tap, [action = std::move(action)](platform::Event&) {
      action();
      return true;
    });
    return b;
  }

  // Removes the first child until none is left, since the rest move down after each removal. The
  // loop ends only because removeSelf() takes the child out of the group.
  void clearPage() {
    while (page_->numChildren() > 0) page_->childAt(0)->removeSelf();
  }

  void showCategories() {
    clearPage();
    run_.use<PixelManager>().destroy();
    auto categories = run_.use<Levels>().getCategories();
    // Two cases end here: no category list at all, and a list with nothing in it.
    if (!categories || categories->empty()) {
      note("no pixel-painting categories in the configuration");
      return;
    }
    float cx = (area_.xMin + area_.xMax) / 2, y = area_.yMin + 50;
    for (auto& name : *categories) {
      // Buttons are 40 high and 56 apart, which leaves a gap of 16 between them. The name is
      // copied into the action because the list is local to this method.
      button("pixel_category_" + name, name, cx, y, 200, [this, name] { showLevels(name); });
      y += 56;
    }
    note("choose a category");
  }

  void showLevels(const std::string& category) {
    clearPage();
    run_.use<PixelManager>().destroy();
    auto& levels = run_.use<Levels>();
    auto list = levels.getLevels(category);
    if (!list || !list->is_array()) {
      note("no levels in " + category);
      return;
    }
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    float cx = (area_.xMin + area_.xMax) / 2;
    // Centres the columns on cx. With three per row and a step of 100, a cx of 160 gives columns
    // at 60, 160 and 260. The first row's centre is half a thumbnail plus 20 below the top of the
    // area.
    float x0 = cx - kThumbStep * (kThumbsPerRow - 1) / 2.0f, y0 = area_.yMin + 20 + kThumbBox / 2;
    int i = 0;
    for (auto& level : *list) {
      auto tile = platform::newGroup(page_.get());
      tile->name = "pixel_level_" + textOf(level, "name");
      // The remainder picks the column and the whole quotient the row. Rows are 124 apart, the
      // extra 24 making room for the label. Index 4 falls in column 1 of row 1, at x0 + 100 and y0
      // + 124.
      tile->x = x0 + static_cast<float>(i % kThumbsPerRow) * kThumbStep;
      tile->y = y0 + static_cast<float>(i / kThumbsPerRow) * (kThumbStep + 24);
      auto plate = platform::newRoundedRect(tile.get(), 0, 0, kThumbBox + 8, kThumbBox + 8, 8);
      plate->fill = platform::paintFromHex("#FFFFFF");
      // A level without a thumbnail still gets its white plate, label and listener, so it can be
      // chosen.
      if (auto thumb = levels.getThumbForLevel(level)) {
        tamsel::ui::UI::resize(*thumb, kThumbBox, kThumbBox);
        tile->insert(thumb);
      }
      auto label = platform::newText(tile.get(), textOf(level, "name"), 0, kThumbBox / 2 + 16, fonts.defaultFont, 14);
      label->setFillColor(0.15f, 0.15f, 0.2f);
      tile->addEventListener(platform::EventType::Tap, [this, level, category](platform::Event&) {
        play(level, category);
        return true;
      });
      ++i;
    }
    note("choose a level of " + category);
  }

  void play(const Json& level, const std::string& category) {
    clearPage();
    auto& levels = run_.use<Levels>();
    // Must come before the "next" button can be used, as its action asks Levels for the current
    // category and the level that follows.
    levels.setCurrent(level, category);
    std::string name = textOf(level, "name");
    auto data = levels.getDataForLevel(level);
    auto& grid = run_.use<PixelManager>();
    // create() is tried only when the level has data; either failure ends in the same status
    // message.
    if (!data || !grid.create(*data, level)) {
      note("level " + name + " could not be read");
      return;
    }
    // The grid goes in before the two buttons, so they are drawn above it.
    page_->insert(grid.getGroup());
    button("pixel_next", "next", area_.xMax - 50, area_.yMin + 28, 80, [this] {
      auto& levels = run_.use<Levels>();
      auto [current, category] = levels.getCurrent();
      // Looked up at the tap, not when the button is made. With no next level or no current
      // category the tap does nothing.
      if (auto next = levels.nextLevel(); next && category) play(*next, *category);
    });
    button("pixel_levels", "levels", area_.xMin + 50, area_.yMin + 28, 80, [this, category] { showLevels(category); });
    note("level " + name + ": " + std::to_string(grid.colors().size()) + " colours");
  }

  platform::Bounds area_;
  platform::GroupPtr page_;
};

}  // namespace

GALLERY_DEFINE_HOST(pixel_painting, PixelPaintingHost)

}  // namespace scenes::gallery
