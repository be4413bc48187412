/*
 * Splits records into grid pages and runs a menu that turns between them by swipe, arrow or direct
 * page number. build creates the swipe area, the pages and the navigation images, then opens the
 * remembered page. Swipes and arrows lead through nextPage or prevPage to gotoPage, which slides
 * the old page out and the new one in. The pages report those slides back through the shared
 * callbacks into `transitions`, and new gestures are held off while that list is filled. Page
 * numbers start at 1, while the vectors start at 0.
 */
#include "tamsel/components/Pages.hpp"

#include <algorithm>
#include <cmath>

#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"

namespace tamsel::components {

namespace {

constexpr const char* kTag = "Pages";
constexpr const char* kLeftArrow = "assets/ui/arrow_left_button.png";
constexpr const char* kRightArrow = "assets/ui/arrow_right_button.png";
constexpr const char* kDotActive = "assets/ui/circle_active.png";
constexpr const char* kDotInactive = "assets/ui/circle_inactive.png";

}  // namespace

// Appends to `pages`; anything but an array adds none. With 2 rows, 4 columns and 11 records a
// page holds 8, so the split is 8 and 3. The second page then gets (3 + 1) / 2 = 2 columns.
void createPages(std::vector<PageSetup>& pages, const platform::Json& objects, int desiredRows, int desiredColumns) {
  int rows = std::max(1, desiredRows), columns = std::max(1, desiredColumns), perPage = rows * columns;
  std::vector<platform::Json> split;
  if (objects.is_array())
    for (auto& record : objects) {
      // A new page is opened only when a record needs it, so an exact multiple leaves no empty
      // page at the end.
      if (split.empty() || static_cast<int>(split.back().size()) == perPage) split.push_back(platform::Json::array());
      split.back().push_back(record);
    }
  for (auto& records : split) {
    int n = static_cast<int>(records.size());
    // A short page of several rows keeps its rows and takes the columns its records fill.
    pages.push_back({records, rows, std::max(1, (n + rows - 1) / rows)});
  }
}

std::shared_ptr<Pages> Pages::create(platform::Run& run, std::vector<PageSetup> setups, PageClass pageClass,
                                     PagesSettings settings, platform::GroupPtr group, MenuCallbacksPtr callbacks) {
  auto menu = std::make_shared<Pages>(run, settings, std::move(group), std::move(callbacks));
  // build relies on weak_from_this, which is empty until a shared pointer owns the menu, so it
  // cannot run in the constructor.
  menu->build(std::move(setups), pageClass);
  return menu;
}

Pages::Pages(platform::Run& run, PagesSettings s, platform::GroupPtr g, MenuCallbacksPtr cb)
    : settings(s), callbacks(cb ? std::move(cb) : std::make_shared<MenuCallbacks>()), group(std::move(g)), run_(run) {}

Pages::~Pages() {
  // The pages' slides report to this menu through the shared callbacks.
  if (callbacks) {
    callbacks->startTransition = nullptr;
    callbacks->endTransition = nullptr;
  }
}

void Pages::defaultSettings() {
  if (!settings.loop) settings.loop = true;
}

void Pages::build(std::vector<PageSetup> setups, const PageClass& pageClass) {
  numPages = static_cast<int>(setups.size());
  defaultSettings();
  // The swipe area joins the group before any page does, so it lies beneath them.
  swipeLayer();
  auto& g = run_.use<Globals>();
  PageSettings pageSettings{settings.width, settings.height, settings.centerX, settings.centerY, std::nullopt};
  // This must match the arrow size and edge gap in showPageNavButtons. A screen height of 750
  // gives 2 * (100 + 5) = 210.
  if (settings.avoidNav) pageSettings.navWidth = 2 * (g.h / 7.5f + 5);
  float dotSize = g.h / 15;
  float dotY = settings.centerY + settings.height / 2 - 5 - dotSize / 2;
  std::weak_ptr<Pages> weak = weak_from_this();
  // The menu holds the callbacks record, so these handlers keep only a weak pointer back to it.
  callbacks->startTransition = [weak](std::uint64_t id) {
    if (auto self = weak.lock()) self->startTransition(id);
  };
  callbacks->endTransition = [weak](std::uint64_t id) {
    if (auto self = weak.lock()) self->endTransition(id);
  };
  for (int i = 0; i < numPages; ++i) {
    pages.push_back(pageClass(run_, std::move(setups[i]), i + 1, pageSettings, group, callbacks, cellSizeWidth,
                              cellSizeHeight));
    // The first page's largest cell is offered to the later pages, so a short last page need not
    // have bigger cells.
    if (i == 0) {
      auto [cw, ch] = pages[0]->getMaxCellSize();
      cellSizeWidth = cw;
      cellSizeHeight = ch;
    }
  }
  showPageNavButtons();
  // The dots must exist before gotoPage, which lights the one for the opened page.
  showPageNavCircles(dotSize, dotY);
  if (numPages == 0) {
    run_.use<Logger>().warning(kTag, "A paged menu without pages shows nothing");
    return;
  }
  // The remembered page is shared by every paged menu of the run: it may lie beyond this one's.
  platform::Json remembered = run_.use<configuration::State>().get(kPageKey);
  int start = remembered.is_number() ? static_cast<int>(remembered.get<double>()) : 1;
  // std::clamp needs an upper bound of at least 1, which the return for an empty menu ensures. A
  // remembered 5 in a menu of three pages opens page 3.
  gotoPage(std::clamp(start, 1, numPages));
}

void Pages::swipeLayer() {
  bg = platform::newRect(group.get(), settings.centerX, settings.centerY, settings.width, settings.height);
  bg->isVisible = false;
  // An invisible area would otherwise get no touches.
  bg->isHitTestable = true;
  bg->name = "pagesSwipeArea";
  std::weak_ptr<Pages> weak = weak_from_this();
  bg->addEventListener(platform::EventType::Touch, [weak](platform::Event& e) {
    auto self = weak.lock();
    return self ? self->onSwipe(e) : false;
  });
}

bool Pages::onSwipe(platform::Event& e) {
  auto& input = run_.runtime().input();
  if (e.phase == platform::TouchPhase::Began) {
    // A touch that begins during a slide is taken but starts no swipe.
    if (HasActiveTransitions()) return true;
    input.setFocus(bg, e.id);
    swipe_.focused = true;
    swipe_.startX = e.x;
    swipe_.lastX = e.x;
    swipe_.page = currentPage;
    return true;
  }
  // If the page has changed since the touch began, the swipe is dropped, so one gesture cannot
  // turn a page it did not start on.
  if (!swipe_.focused || swipe_.page != currentPage) {
    if (swipe_.focused) input.setFocus(nullptr, e.id);
    swipe_.focused = false;
    return false;
  }
  if (e.phase == platform::TouchPhase::Moved) {
    swipe_.lastX = e.x;
    // Far enough: the page turns now, as if the finger had lifted here.
    if (std::abs(e.x - swipe_.startX) > kSwipeDistance) {
      input.setFocus(nullptr, e.id);
      return endSwipe(e.x);
    }
    return true;
  }
  // Phases other than began and moved end the swipe here.
  input.setFocus(nullptr, e.id);
  return endSwipe(e.x);
}

bool Pages::endSwipe(float x) {
  // Clearing this first keeps further moves of the same finger from turning another page.
  swipe_.focused = false;
  float d = x - swipe_.startX;
  // A finger moving left gives a negative distance and brings the next page. Exactly
  // kSwipeDistance is not yet enough.
  if (d < -kSwipeDistance) {
    nextPage();
    return true;
  }
  if (d > kSwipeDistance) {
    prevPage();
    return true;
  }
  return false;
}

void Pages::nextPage() {
  if (numPages <= 1) return;
  run_.use<sound::Sound>().loadAndPlaySoundFile(kSound);
  // Right is the side the new page comes from. Wrapping from the last page to 1 passes it too, so
  // the motion stays the same.
  if (auto next = getNextPage()) gotoPage(*next, SlideDirection::Right);
  else if (loops()) gotoPage(1, SlideDirection::Right);
}

void Pages::prevPage() {
  if (numPages <= 1) return;
  run_.use<sound::Sound>().loadAndPlaySoundFile(kSound);
  if (auto prev = getPrevPage()) gotoPage(*prev, SlideDirection::Left);
  else if (loops()) gotoPage(numPages, SlideDirection::Left);
}

// Numbers out of range are ignored. The first call shows its page without a slide, and naming the
// current page only refreshes the dots and the stored number. Running slides are not checked here;
// the arrows and the swipe do that before they call.
void Pages::gotoPage(int numPage, std::optional<SlideDirection> slideDirection) {
  if (numPage < 1 || numPage > numPages) return;
  Page& next = *pages[numPage - 1];
  if (currentPage && *currentPage != numPage) {
    Page& current = *pages[*currentPage - 1];
    if (slideDirection == SlideDirection::Left) {
      current.slideRight(true);
      next.slideRight(false);
    } else {
      current.slideLeft(true);
      next.slideLeft(false);
    }
  } else if (!currentPage) {
    next.show();
  }
  currentPage = numPage;
  setActivePageNavCircle();
  run_.use<configuration::State>().set(kPageKey, numPage, false);
}

std::optional<int> Pages::getNextPage() const {
  // No current page counts as 0, so the next one is page 1.
  int cur = currentPage.value_or(0);
  return cur + 1 <= numPages ? std::optional<int>(cur + 1) : std::nullopt;
}

std::optional<int> Pages::getPrevPage() const {
  if (!currentPage) return std::nullopt;
  return *currentPage - 1 >= 1 ? std::optional<int>(*currentPage - 1) : std::nullopt;
}

bool Pages::hasNextPage() const { return currentPage ? getNextPage().has_value() : numPages > 0; }
bool Pages::hasPrevPage() const { return currentPage ? getPrevPage().has_value() : numPages > 0; }

void Pages::startTransition(std::uint64_t id) {
  // 0 is what a page holds before its first slide, so it is not a running transition.
  if (id) transitions.push_back(id);
}

void Pages::endTransition(std::uint64_t id) {
  transitions.erase(std::remove(transitions.begin(), transitions.end(), id), transitions.end());
}

void Pages::showPageNavButtons() {
  if (numPages < 2) return;
  auto& g = run_.use<Globals>();
  auto& display = run_.runtime().display();
  float size = g.h / 7.5f;
  std::weak_ptr<Pages> weak = weak_from_this();
  auto arrow = [&](const char* file, const char* name, float x, bool next) {
    // The arrows hang on the stage, not in the menu's group, so destroy has to remove them itself.
    auto image = display.newImageRect(&display.stage(), file, size, size);
    if (!image) {
      run_.use<Logger>().warning(kTag, std::string("Arrow image cannot be loaded: ") + file);
      return;
    }
    image->name = name;
    image->x = x;
    image->y = settings.centerY;
    image->addEventListener(platform::EventType::Tap, [weak, next](platform::Event&) {
      auto self = weak.lock();
      if (!self || self->HasActiveTransitions()) return true;
      next ? self->nextPage() : self->prevPage();
      return true;
    });
    layers[name] = image;
  };
  // During build no page is current, so both tests come down to numPages > 0 and both arrows are
  // requested. With centerX 400, width 600 and size 100 they sit at 155 and 645, each 5 inside the
  // box edge.
  if (hasPrevPage()) arrow(kLeftArrow, "leftNavButton", settings.centerX - settings.width / 2 + 5 + size / 2, false);
  if (hasNextPage()) arrow(kRightArrow, "rightNavButton", settings.centerX + settings.width / 2 - 5 - size / 2, true);
}

void Pages::showPageNavCircles(float size, float y) {
  if (numPages < 2) return;
  auto& display = run_.runtime().display();
  navCircles = platform::newGroup(&display.stage());
  navCircles->name = "pagesNavCircles";
  for (int i = 1; i <= numPages; ++i) {
    auto dot = platform::newGroup(navCircles.get());
    float x = size * (i - 1) + 5;
    for (const char* file : {kDotInactive, kDotActive}) {
      auto image = display.newImageRect(dot.get(), file, size, size);
      if (!image) continue;
      image->x = x;
      image->y = 0;
      image->name = file == kDotActive ? "active" : "inactive";
      // Both images share one place, and the active one stays transparent until its page is
      // current.
      if (file == kDotActive) image->alpha = 0;
    }
    // The group is kept even if its images failed to load, so the index still matches the page.
    navCircleLayers.push_back(dot);
  }
  // With centerX 400, size 40 and three dots the group lies at 400 + 20 - 60 = 360.
  navCircles->x = settings.centerX + size / 2 - numPages * size / 2;
  navCircles->y = y;
}

void Pages::setActivePageNavCircle() {
  if (numPages < 2) return;
  for (size_t i = 0; i < navCircleLayers.size(); ++i)
    for (auto& child : navCircleLayers[i]->children())
      if (child->name == "active") child->alpha = currentPage && static_cast<int>(i) + 1 == *currentPage ? 1 : 0;
}

void Pages::destroy() {
  if (navCircles) navCircles->removeSelf();
  navCircleLayers.clear();
  for (auto& [name, image] : layers) image->removeSelf();
  layers.clear();
  for (auto& page : pages) page->destroy();
  if (bg) bg->removeSelf();
  // Page::destroy cancels a slide without reporting its end, so the list is emptied after the
  // pages are gone.
  transitions.clear();
}

}  // namespace tamsel::components
