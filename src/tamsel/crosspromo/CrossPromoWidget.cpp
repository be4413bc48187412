/*
 * Builds display groups from house-ad records and routes their touches to one handler. Each object
 * that acts carries its record and an action name, so the handler can decide from the event's
 * target alone, without knowing which builder made it. The builders measure their captions first,
 * ask the layout functions for positions, and move the finished group into place last. Touch
 * listeners hold a pointer to the widget, so it must outlive the groups it returns.
 */
#include "tamsel/crosspromo/CrossPromoWidget.hpp"

#include <cctype>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "tamsel/ads/AdsManager.hpp"
#include "tamsel/crosspromo/promo_actions.hpp"
#include "tamsel/crosspromo/promo_layout.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/translation/translation.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::crosspromo {

using platform::Event;
using platform::GroupPtr;
using platform::Json;
using platform::ObjectPtr;

namespace {

constexpr const char* kBarColour = "#323232";
constexpr float kPanelIcon = 90, kPanelLabelShare = 0.9f;

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  // Conversion goes byte by byte, so in the default C locale the bytes of accented UTF-8 letters
  // stay as they are.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string moreGamesText(platform::Run& run) {
  return translation::translate(run, std::string("more_games"), "more_games").value_or("");
}

void carry(platform::DisplayObject& o, const ads::NativeAdRecord& record, const char* action) {
  // The record is stored as JSON on the object itself, since the builders' local records are gone
  // by the time a touch arrives.
  o.fields["app"] = record.toJson();
  o.fields["action"] = action;
}

}  // namespace

ads::NativeAdRecord CrossPromoWidget::getNativeAd() {
  ads::NativeAdRecord record;
  // The manager fills the record passed to it; without a manager the record stays empty.
  if (auto& manager = run_.use<Globals>().adsManager) manager->showNativeAd(record, std::string("HOUSE"));
  return record;
}

bool CrossPromoWidget::onFocusedAppClick(Event& event) {
  ObjectPtr target = event.target.lock();
  if (!target) return true;
  std::string link = ads::NativeAdRecord::fromJson(target->fields.value("app", Json::object())).link;
  platform::Run* run = &run_;
  if (usesParentGate(run_)) {
    // The gate answers later, so the link is captured by value and the run by pointer; the
    // callback does not depend on this widget or the event.
    openParentGate(run_, [run, link] { openLink(*run, link); });
  } else {
    run_.use<Logger>().warning(kTag, "target", link);
    openLink(run_, link);
  }
  return true;
}

bool CrossPromoWidget::onMoreGames(Event&) {
  platform::Run* run = &run_;
  if (usesParentGate(run_)) openParentGate(run_, [run] { gotoMoreGames(*run); });
  else gotoMoreGames(run_);
  return true;
}

bool CrossPromoWidget::crossPromoClicked(Event& event) {
  ObjectPtr target = event.target.lock();
  auto& input = run_.runtime().input();
  if (event.phase == platform::TouchPhase::Began) {
    if (target) input.setFocus(target, event.id);
    return true;
  }
  if (event.phase == platform::TouchPhase::Moved) return true;
  // Focus is given back before the action runs, since that may open a popup or change the scene.
  // The comparison leaves alone a focus that another object has taken in the meantime.
  if (input.focusOf(event.id) == target.get()) input.setFocus(nullptr, event.id);
  // Only a release acts: a touch the system took away (a call, an alert) opens nothing.
  if (event.phase != platform::TouchPhase::Ended || !target) return true;
  std::string action = target->fields.value("action", "");
  if (action == "openApp") return onFocusedAppClick(event);
  if (action == "moreGames") return onMoreGames(event);
  return true;
}

GroupPtr CrossPromoWidget::newHorizontalBar() {
  auto& g = run_.use<Globals>();
  auto& display = run_.runtime().display();
  auto& fonts = run_.use<fonts::Fonts>();
  GroupPtr group = platform::newGroup();
  group->y = g.h - 5;

  std::vector<ads::NativeAdRecord> list;
  if (g.adsManager) g.adsManager->getAllNativeAds(list);
  if (list.empty()) return group;

  BarLayout layout = barLayout(g.w, g.h, g.centerX, g.safeLeftSide, list.size());
  auto bar = platform::newRect(group.get(), 0, 0, layout.barWidth, layout.barHeight);
  bar->fill = platform::paintFromHex(kBarColour);

  std::string caption = upper(moreGamesText(run_));
  int size = fonts.getOptimalSize(fonts.defaultFont, caption, g.w / 10, g.h);
  GroupPtr tab = platform::newGroup(group.get());
  // Created without a parent so that it can be measured for the plate and inserted after it, which
  // draws it on top.
  auto text = platform::newText(nullptr, caption, 0, 0, fonts.defaultFont, static_cast<float>(size));
  // With a bar 60 high and text 20 high, y is -30 - 2 - 10 = -42, so the text ends 2 above the
  // bar. The plate below is then 30 high around -40 and reaches 5 into the bar, which has the same
  // colour.
  text->y = -layout.barHeight / 2 - 2 - text->height() / 2;
  auto plate = platform::newRoundedRect(tab.get(), 0, text->y + 2, text->width() + 20, text->height() + 10, 4);
  plate->fill = platform::paintFromHex(kBarColour);
  tab->insert(text);
  tab->x = tabCenterX(g.centerX, plate->width());

  platform::widgets::ScrollViewOptions options;
  options.width = g.w;
  options.height = layout.iconSize;
  options.scrollWidth = layout.rowWidth;
  options.rightPadding = layout.margin;
  options.verticalScrollDisabled = true;
  auto scroll = platform::widgets::newScrollView(run_.runtime(), options, group.get());
  GroupPtr row = platform::newGroup();
  auto& ui = run_.use<ui::UI>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto icon = display.newImageRect(row.get(), list[i].image, layout.iconSize, layout.iconSize, list[i].baseDir);
    if (!icon) {
      run_.use<Logger>().warning(kTag, "icon not loaded", list[i].image);
      // The position comes from the index in the list, so a skipped icon leaves a gap and the
      // others keep their places.
      continue;
    }
    icon->x = layout.iconX[i];
    carry(*icon, list[i], "openApp");
    ui.addScrollViewTouch(icon, scroll, [this](Event& e) { crossPromoClicked(e); });
  }
  scroll->insert(row);
  // Icons are centred on the row's y = 0; half an icon down puts their top edges at the scroll
  // view's y = 0.
  row->y = layout.iconSize / 2;

  group->x = layout.groupX;
  group->y = layout.groupY;
  return group;
}

GroupPtr CrossPromoWidget::newPanel() {
  auto& g = run_.use<Globals>();
  auto& display = run_.runtime().display();
  auto& logger = run_.use<Logger>();
  GroupPtr group = platform::newGroup();
  group->y = g.bottomSide - 5;

  ads::NativeAdRecord record = getNativeAd();
  std::shared_ptr<platform::Image> icon;
  // Made without a parent, so a failed load returns the group still empty.
  if (!record.empty()) icon = display.newImageRect(nullptr, record.image, kPanelIcon, kPanelIcon, record.baseDir);
  if (!icon) {
    logger.debug(kTag, "Couldn't find an app to show");
    return group;
  }

  bool focused = record.isFocused.value_or(false);
  ObjectPtr label;
  if (focused && !record.button.empty()) {
    // The width test also guards the division below.
    if (auto button = display.newImage(nullptr, record.button, record.baseDir); button && button->width() > 0) {
      float w = kPanelLabelShare * kPanelIcon;
      // The height must be set first because it needs the old width. A 180 by 60 graphic gets w =
      // 81 and a height of 60 * 81 / 180 = 27.
      button->setHeight(button->height() * w / button->width());
      button->setWidth(w);
      label = button;
    }
  }
  // Reached for an unfocused ad, and for a focused one whose graphic is unnamed or did not load.
  if (!label) {
    if (focused) logger.warning(kTag, "install graphic not loaded", record.button);
    auto& fonts = run_.use<fonts::Fonts>();
    std::string caption = moreGamesText(run_);
    int size = fonts.getOptimalSize(fonts.defaultFont, caption, kPanelIcon);
    label = platform::newText(nullptr, caption, 0, 0, fonts.defaultFont, static_cast<float>(size));
  }

  PanelLayout layout = panelLayout(label->width(), label->height(), kPanelIcon, g.rightSide, g.bottomSide);
  auto bg = platform::newRoundedRect(group.get(), 0, 0, layout.bgWidth, layout.bgHeight, 5);
  bg->setFillColor(0, 0, 0, 0.7f);
  // Anchoring the label at its bottom and the icon at its top lets the layout place edges
  // directly, without knowing either height here.
  label->anchorY = 1;
  label->y = layout.labelBottomY;
  icon->anchorY = 0;
  icon->y = layout.iconTopY;
  group->insert(label);
  group->insert(icon);

  // The action follows the focused flag alone, not which label was drawn.
  carry(*group, record, focused ? "openApp" : "moreGames");
  group->addEventListener(platform::EventType::Touch, [this](Event& e) { return crossPromoClicked(e); });
  // The layout worked out the group's position with this same scale, so the two must be applied
  // together.
  group->xScale = group->yScale = layout.scale;
  group->x = layout.groupX;
  group->y = layout.groupY;
  return group;
}

}  // namespace tamsel::crosspromo
