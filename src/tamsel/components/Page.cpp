/*
 * Sets up a page's grid from the menu's box and moves the page group sideways with tweens. A
 * slide-in calls the subclass's show first, since that makes the group to be moved. Each slide
 * reports its id to the menu at its start and again at its end, and the same id lets a later
 * slide-out or destroy cancel it.
 */
#include "tamsel/components/Page.hpp"

#include <random>

#include "tamsel/globals.hpp"

namespace tamsel::components {

// `data` copies from pageSetup, not from the moved-from `setup`, which works because pageSetup is
// declared first. A null callbacks record becomes an empty one, so later code may dereference it.
Page::Page(platform::Run& run, PageSetup setup, int num, PageSettings settings, platform::GroupPtr menuGroup,
           MenuCallbacksPtr cbs, float shapeRatio, std::optional<float> cellWidth, std::optional<float> cellHeight)
    : callbacks(cbs ? std::move(cbs) : std::make_shared<MenuCallbacks>()),
      group(std::move(menuGroup)),
      pageSetup(std::move(setup)),
      data(pageSetup.objects),
      pageNum(num),
      pagesSettings(settings),
      run_(run),
      tweens_(run.runtime().tweens(), kTweenTag) {
  auto& g = run.use<Globals>();
  objectSettings.targetWidth = g.w;
  objectSettings.targetHeight = g.h;
  GridSettings grid;
  grid.columns = pageSetup.columns;
  grid.rows = pageSetup.rows;
  grid.width = settings.width;
  grid.height = settings.height;
  // navWidth covers both arrow columns, so each side takes half: 210 gives margins of 105.
  float side = settings.navWidth ? *settings.navWidth / 2 : 10;
  *grid.outerMargin = {10, 10, side, side};
  *grid.innerMargin = {10, 10};
  grid.widthToHeightRatio = shapeRatio;
  grid.cellSizeWidth = cellWidth;
  grid.cellSizeHeight = cellHeight;
  gridManager = std::make_unique<GridManager>(run, grid);
}

// A slide's completion and the taps on the page's objects refer to the page: none outlives it.
Page::~Page() { destroy(); }

std::pair<float, float> Page::getMaxCellSize() const { return {gridManager->maxCellWidth, gridManager->maxCellHeight}; }

void Page::setPosition() {
  if (!page) return;
  page->x = pagesSettings.centerX;
  page->y = pagesSettings.centerY;
}

void Page::slideLeft(bool out) { slide(out, -1); }
void Page::slideRight(bool out) { slide(out, 1); }

void Page::slide(bool out, float direction) {
  if (out) {
    // A slide cut short has its end reported here, so that its id does not stay in the menu's list
    // and block navigation.
    if (transitionId && run_.runtime().tweens().cancel(transitionId)) endTransition(transitionId);
    disableTouch = true;
    if (!page) return;
  } else {
    show();
    if (!page) return;
    // With centerX 400 and width 600, slideLeft brings a page in from 1000 to 400 and sends one
    // out from 400 to -200.
    page->x = pagesSettings.centerX - direction * pagesSettings.width;
  }
  platform::TweenParams p;
  p.time = animationTime;
  p.set(platform::Prop::X, out ? pagesSettings.centerX + direction * pagesSettings.width : pagesSettings.centerX);
  // The handler is built before the tween has an id, so both share this cell, filled once the
  // tween exists.
  auto id = std::make_shared<std::uint64_t>(0);
  p.onComplete = [this, id, out](platform::DisplayObject&) {
    endTransition(*id);
    if (!out) disableTouch = false;
  };
  *id = tweens_.to(page, std::move(p));
  transitionId = *id;
  startTransition(transitionId);
}

void Page::startTransition(std::optional<std::uint64_t> id) {
  if (callbacks->startTransition) callbacks->startTransition(id.value_or(transitionId));
}

void Page::endTransition(std::optional<std::uint64_t> id) {
  if (callbacks->endTransition) callbacks->endTransition(id.value_or(transitionId));
}

void Page::destroy() {
  // The slide's completion uses this page, so the slide is stopped first.
  if (transitionId) run_.runtime().tweens().cancel(transitionId);
  for (auto& o : layers) o->removeSelf();
  layers.clear();
  if (page) page->removeSelf();
}

platform::Color Page::randomColor() {
  std::uniform_int_distribution<int> channel(1, 255);
  auto& rng = run_.runtime().random();
  float r = channel(rng) / 255.0f, g = channel(rng) / 255.0f, b = channel(rng) / 255.0f;
  return {r, g, b, 1};
}

}  // namespace tamsel::components
