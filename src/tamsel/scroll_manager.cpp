/*
 * Lays out a vertically scrolling page with a running cursor: cursorY walks down past titles and
 * rows, cursorX walks right along the row being filled. The first object added under a new name
 * makes that row, with an invisible overlay behind its objects, and later ones are placed beside
 * it. Objects and overlays share one touch routine, which keeps the touch for a tap or passes it
 * to the row or the page once the finger travels. Remembered scroll positions live in the manager,
 * so a page built later can take over what an earlier one stored.
 */
#include "tamsel/scroll_manager.hpp"

#include <cctype>
#include <cmath>

#include "platform/display/text.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel {

using platform::widgets::ScrollView;
using platform::widgets::ScrollViewOptions;

namespace {

constexpr float kMargin = 10;      // outer margin
constexpr float kGap = 15;         // between objects of a row
constexpr float kRowGap = 20;      // the cursor moves down the object's height plus this
constexpr float kHandOver = 10;    // finger travel before a row or the page takes the touch

std::string upper(std::string s) {
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char holds for bytes above 127 where it is signed. The conversion goes byte by byte, so it
  // cannot capitalise a multi-byte character.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Layout counts the size after scaling: an object 200 wide at xScale 0.5 takes up 100.
float shownWidth(const platform::DisplayObject& o) { return o.width() * o.xScale; }
float shownHeight(const platform::DisplayObject& o) { return o.height() * o.yScale; }

}  // namespace

ScrollManager::ScrollManager(platform::Run& run) : run_(run) {}

std::shared_ptr<MultiScrollView> ScrollManager::newMultiScrollView(platform::Group* parent) {
  return std::make_shared<MultiScrollView>(run_, *this, parent);
}

MultiScrollView::MultiScrollView(platform::Run& run, ScrollManager& manager, platform::Group* parent)
    : run_(run), manager_(manager) {
  auto& g = run.use<Globals>();
  ScrollViewOptions o;
  o.x = g.centerX;
  o.y = g.centerY;
  o.width = g.w;
  o.height = g.h;
  o.horizontalScrollDisabled = true;
  o.topPadding = 0;
  o.bottomPadding = 30;
  page = platform::widgets::newScrollView(run.runtime(), o, parent);
  page->name = "multiScrollPage";
  // Converts the safe edge from screen to page coordinates: with leftSide -20 and safeLeftSide 24
  // the first column lies at 24 + 20 + 10 = 54.
  startX_ = cursorX = g.safeLeftSide - g.leftSide + kMargin;
  cursorY = g.topSide + kMargin + g.h / 8 + kMargin;
}

void MultiScrollView::addTitle(const std::string& title, float fontSize) {
  auto text = platform::newText(nullptr, upper(title), 0, 0, run_.use<fonts::Fonts>().defaultFont, fontSize);
  text->color = *platform::parseColor("#424242");
  // With both anchors at 0, x and y name the text's top left corner, so adding its height to
  // cursorY lands exactly below it.
  text->anchorX = text->anchorY = 0;
  text->x = startX_;
  text->y = cursorY;
  text->name = "title_" + title;
  page->insert(text);
  cursorY += text->height();
}

MultiScrollView::Row& MultiScrollView::makeRow(const std::string& name, const platform::DisplayObject& first,
                                               const ObjectOptions& options) {
  auto& g = run_.use<Globals>();
  float objectH = shownHeight(first);
  ScrollViewOptions o;
  o.x = g.centerX - g.leftSide;
  // The view is placed by its centre. For an object 100 high at cursorY 200 the centre is 250 and
  // the default height 110, so the view spans 195 to 305; the cursor moves on to 320.
  o.y = cursorY + objectH / 2;
  o.width = g.w;
  o.height = options.height.value_or(objectH + 10);
  o.verticalScrollDisabled = true;
  o.leftPadding = o.rightPadding = 0;
  Row row;
  row.name = name;
  row.view = platform::widgets::newScrollView(run_.runtime(), o);
  row.view->name = "row_" + name;
  page->insert(row.view);
  // Every new row starts again at the left edge. Going back to an earlier row would continue from
  // the newest row's cursorX, hence the row-by-row order.
  cursorX = startX_;
  // Invisible but hit: it serves touches between and around the row's objects, lying behind them.
  row.overlay = platform::newRect(nullptr, startX_ + g.w / 2, row.view->viewHeight() / 2, g.w, objectH);
  row.overlay->isVisible = false;
  row.overlay->isHitTestable = true;
  row.overlay->fields["hScroll"] = name;
  row.overlay->name = "overlay_" + name;
  // The overlay ends up inside row.view, so its listener holds the views weakly and does not
  // itself keep them alive.
  std::weak_ptr<ScrollView> rowView = row.view, pageView = page;
  platform::Run* run = &run_;
  row.overlay->addEventListener(platform::EventType::Touch, [run, rowView, pageView](platform::Event& e) {
    return overlayListener(*run, e, rowView, pageView);
  });
  row.view->insert(row.overlay);
  cursorY += objectH + kRowGap;
  return rows.emplace(name, std::move(row)).first->second;
}

void MultiScrollView::addObjectFor(const std::string& name, const platform::ObjectPtr& obj, RowObjectCallback onEvent,
                                   const ObjectOptions& options) {
  if (!obj) return;
  auto it = rows.find(name);
  Row& row = it != rows.end() ? it->second : makeRow(name, *obj, options);
  obj->fields["hScroll"] = name;
  std::weak_ptr<ScrollView> rowView = row.view, pageView = page;
  platform::Run* run = &run_;
  obj->addEventListener(platform::EventType::Touch, [run, rowView, pageView, onEvent = std::move(onEvent)](platform::Event& e) {
    return onObjectTouch(*run, e, rowView, pageView, onEvent);
  });
  float width = shownWidth(*obj);
  // Puts the object's left edge at cursorX whatever its anchor: at cursorX 10, a width of 100 and
  // anchorX 0.5 give x 60, and the next object starts at 125.
  obj->x = cursorX + obj->anchorX * width;
  obj->y = row.view->viewHeight() / 2;
  row.view->insert(obj);
  // Read after the insert, so that the width includes the new object and the overlay grows along
  // with the row.
  float contentW = row.view->contentWidth();
  row.overlay->setWidth(contentW);
  row.overlay->x = run_.use<Globals>().leftSide + contentW / 2;
  cursorX += width + kGap;
}

bool MultiScrollView::touch(platform::Run& run, platform::Event& e, const std::weak_ptr<ScrollView>& row,
                            const std::weak_ptr<ScrollView>& page, const RowObjectCallback* onEvent) {
  auto self = e.target.lock();
  if (!self) return true;
  auto& logger = run.use<Logger>();
  auto& input = run.runtime().input();
  bool overlay = onEvent == nullptr;
  if (e.phase == platform::TouchPhase::Began) {
    logger.log(ScrollManager::kTag, overlay ? "touch overlay began" : "touch began");
    self->fields["isFocus"] = true;
    input.setFocus(self, e.id);
  } else if (e.phase == platform::TouchPhase::Moved) {
    auto rowView = row.lock();
    if (!rowView) return true;
    std::shared_ptr<ScrollView> to;
    // Sideways travel is tested first, so a move of 12 across and 30 down goes to the row. Exactly
    // 10 units is still within a tap.
    if (std::fabs(e.x - e.xStart) > kHandOver) to = rowView;
    else if (std::fabs(e.y - e.yStart) > kHandOver) to = page.lock();
    if (to) {
      logger.log(ScrollManager::kTag, "touch overlay moved to scrollview");
      // The old target gives up its focus on this touch before the scroll view is handed it.
      input.setFocus(nullptr, e.id);
      self->fields["isFocus"] = false;
      input.handOver(e, to);
    }
  } else if (e.phase == platform::TouchPhase::Ended) {
    logger.log(ScrollManager::kTag, overlay ? "touch overlay ended" : "touch ended");
    self->fields["isFocus"] = false;
    input.setFocus(nullptr, e.id);
    // Focus is already released when the callback runs, and `self` is a strong reference, so the
    // object outlives the call even if the callback takes it off the page.
    if (onEvent && *onEvent) (*onEvent)(self);
  }
  return true;
}

bool MultiScrollView::onObjectTouch(platform::Run& run, platform::Event& event, const std::weak_ptr<ScrollView>& row,
                                    const std::weak_ptr<ScrollView>& page, const RowObjectCallback& onEvent) {
  // touch() takes a null pointer to mean an overlay, so an object without a callback passes the
  // address of an empty one instead.
  static const RowObjectCallback none;
  return touch(run, event, row, page, onEvent ? &onEvent : &none);
}

bool MultiScrollView::overlayListener(platform::Run& run, platform::Event& event, const std::weak_ptr<ScrollView>& row,
                                      const std::weak_ptr<ScrollView>& page) {
  return touch(run, event, row, page, nullptr);
}

void MultiScrollView::storeScrollPosition() {
  manager_.pagePosition = page->contentPosition();
  for (auto& [name, row] : rows) manager_.rowPositions[name] = row.view->contentPosition();
}

void MultiScrollView::loadScrollPosition() {
  if (manager_.pagePosition) page->scrollToPosition(manager_.pagePosition->x, manager_.pagePosition->y, 0);
  // Remembered names that this page has no row for are passed over and stay in the map for other
  // pages.
  for (auto& [name, position] : manager_.rowPositions)
    if (auto it = rows.find(name); it != rows.end()) it->second.view->scrollToPosition(position.x, position.y, 0);
}

}  // namespace tamsel
