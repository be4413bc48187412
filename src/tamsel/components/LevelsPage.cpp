/*
 * Builds a group per level record on the first show, holding the thumbnail and its backing, and
 * adds it to the page if the grid accepts it. The record travels in the group's fields, where the
 * tap handler picks it up for the callbacks. Accepted groups go into `layers`, which Page::destroy
 * removes. Later shows reuse the page group and only attach and place it again.
 */
#include "tamsel/components/LevelsPage.hpp"

#include "platform/display/shapes.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::components {

LevelsPage::LevelsPage(platform::Run& run, PageSetup setup, int num, PageSettings settings, platform::GroupPtr group,
                       MenuCallbacksPtr callbacks, std::optional<float> cellWidth, std::optional<float> cellHeight)
    : Page(run, std::move(setup), num, settings, std::move(group), std::move(callbacks), 1, cellWidth, cellHeight) {}

void LevelsPage::show() {
  if (!page) {
    page = platform::newGroup();
    auto& display = run_.runtime().display();
    for (auto& record : data) {
      auto level = platform::newGroup();
      level->fields["object"] = record;
      level->name = "level_" + record.value("name", "");
      auto thumb = display.newImage(level.get(), record.value("thumb", ""));
      if (thumb) {
        thumb->x = 0;
        thumb->y = 0;
        // Only a literal false leaves the backing out; a missing key or another value still gets
        // one.
        if (!(record.contains("background") && record["background"] == false)) {
          auto back = std::make_shared<platform::Rect>(thumb->width(), thumb->height());
          platform::Color c = randomColor();
          back->setFillColor(c.r, c.g, c.b);
          // Index 0 puts the backing behind the thumbnail, which is already in the group.
          level->insertAt(0, back);
        }
      } else {
        run_.use<Logger>().warning("LevelsPage", "Level thumbnail cannot be loaded: " + record.value("thumb", ""));
      }
      // The level holds this listener, so capturing it strongly would be a cycle.
      std::weak_ptr<platform::Group> weakLevel = level;
      level->addEventListener(platform::EventType::Tap, [this, weakLevel](platform::Event&) {
        auto lv = weakLevel.lock();
        // disableTouch is absent on a page shown without a slide, and absent counts as enabled.
        if (!lv || disableTouch.value_or(false)) return true;
        platform::Json picked = lv->fields["object"];
        if (callbacks->onLevelSelected) callbacks->onLevelSelected(picked);
        return true;
      });
      if (gridManager->add(level)) {
        page->insert(level);
        layers.push_back(level);
      } else {
        level->removeSelf();
      }
    }
  }
  if (page->parent() != group.get()) group->insert(page);
  setPosition();
}

}  // namespace tamsel::components
