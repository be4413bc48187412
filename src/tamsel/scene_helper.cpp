/*
 * Builds loose scene parts and a promotion panel from the run's display, fonts and globals, and
 * handles the panel's taps. The panel stores its ad record in its own fields; a tap reads it back
 * from there, so the handler needs no other link to the ad. Both tap actions choose between the
 * parental gate and a click sound before they go on. Objects that cannot be built are logged and
 * answered as nullptr.
 */
#include "tamsel/scene_helper.hpp"

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/ads/AdsHouse.hpp"
#include "tamsel/ads/AdsManager.hpp"
#include "tamsel/analytics/analytics.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/crosspromo/CrossPromoWidget.hpp"
#include "tamsel/crosspromo/promo_actions.hpp"
#include "tamsel/crosspromo/promo_layout.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel {

using platform::Event;
using platform::Json;
using platform::ObjectPtr;

namespace {

constexpr const char* kTag = "SCENE HELPER";
constexpr float kPanelIcon = 90;

std::optional<platform::Color> colour(const std::string& hex) { return platform::parseColor(hex); }

}  // namespace

void SceneHelper::enterScene() { run_.use<ui::UI>().immersiveMode(); }

ObjectPtr SceneHelper::createPushButton(std::function<void()> callback, const PushButtonParams& params,
                                        platform::Folder folder) {
  ObjectPtr button;
  // An image name takes precedence over a shape: if that image fails to load, the circle is not
  // tried and the result is nullptr.
  if (params.image) {
    auto image = run_.runtime().display().newImage(nullptr, *params.image, folder);
    if (image) ui::UI::resize(*image, params.width, params.height);
    button = image;
  } else if (params.shape == std::string("circle")) {
    auto circle = platform::newCircle(nullptr, 0, 0, params.radius);
    // A colour text that does not parse leaves the circle's own default in place.
    if (auto c = colour(params.fillColor)) circle->fill = platform::Paint::solid(*c);
    if (auto c = colour(params.strokeColor)) circle->strokeColor = *c;
    circle->strokeWidth = params.strokeWidth;
    button = circle;
  }
  if (!button) {
    run_.use<Logger>().warning(kTag, "push button without a loadable image or a shape");
    return nullptr;
  }
  button->x = params.x;
  button->y = params.y;
  if (params.group) params.group->insert(button);
  // The listener captures the run and not this helper, so the button keeps working after the
  // helper is gone; the run must outlive the button.
  platform::Run* run = &run_;
  button->addEventListener(platform::EventType::Touch, [run, callback = std::move(callback)](Event& e) {
    auto target = e.target.lock();
    auto& input = run->runtime().input();
    if (!target) return true;
    if (e.phase == platform::TouchPhase::Began) {
      // Focus is kept per touch id, so two fingers can hold two buttons independently.
      input.setFocus(target, e.id);
    } else if ((e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) && input.focusOf(e.id) == target.get()) {
      // Moves are not looked at: a finger may leave the button and come back, and only where it
      // lifts counts. Focus is given up before the callback, which may remove the button.
      input.setFocus(nullptr, e.id);
      platform::Bounds b = target->contentBounds();
      // Here the edges count as inside, and the whole bounding box answers, even the corners
      // around a circle.
      bool inside = e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax;
      // Only a release acts: a touch the system cancelled runs nothing.
      if (e.phase == platform::TouchPhase::Ended && inside && callback) callback();
    }
    return true;
  });
  return button;
}

ObjectPtr SceneHelper::createSceneBackground(const std::string& name, std::optional<platform::Folder> folder) {
  auto& g = run_.use<Globals>();
  if (!folder) {
    auto rect = platform::newRect(nullptr, g.centerX, g.centerY, g.w, g.h);
    // The rectangle is returned even when the colour does not parse; it then keeps its default
    // fill.
    if (auto c = colour(name)) rect->fill = platform::Paint::solid(*c);
    else run_.use<Logger>().warning(kTag, "not a colour: " + name);
    return rect;
  }
  auto image = run_.runtime().display().newImage(nullptr, name, *folder);
  if (!image) {
    run_.use<Logger>().warning(kTag, "background not loaded", name);
    return nullptr;
  }
  ui::UI::resize(*image, g.w, g.h, true);
  image->x = g.centerX;
  image->y = g.centerY;
  return image;
}

bool SceneHelper::onFocusedAppClick(Event& event) {
  ObjectPtr target = event.target.lock();
  if (!target) return true;
  // A target without the "app" field gives a record made from an empty object.
  ads::NativeAdRecord record = ads::NativeAdRecord::fromJson(target->fields.value("app", Json::object()));
  platform::Run* run = &run_;
  // The record is captured by value, so the action does not depend on the event or its target
  // still existing if the gate runs it later.
  auto completion = [run, record] {
    crosspromo::openLink(*run, record.link);
    // The run-only value hides the saved one, so clearing it has to clear that value too.
    auto& state = run->use<configuration::State>();
    state.set(ads::AdsHouse::kShownThisSessionKey, Json(), false);
    state.set(ads::AdsHouse::kShownThisSessionKey, Json());
    run->use<analytics::Analytics>().house_ad_click("focused", record.package, record.creative);
  };
  if (crosspromo::usesParentGate(run_)) {
    // No click sound is played on this path; the action is left to the gate.
    crosspromo::openParentGate(run_, completion);
  } else {
    run_.use<ui::UI>().playSound("clicks", "click");
    completion();
  }
  return true;
}

bool SceneHelper::onMoreGames(Event&) {
  platform::Run* run = &run_;
  if (crosspromo::usesParentGate(run_)) {
    crosspromo::openParentGate(run_, [run] { crosspromo::gotoMoreGames(*run); });
  } else {
    run_.use<ui::UI>().playSound("clicks", "click");
    crosspromo::gotoMoreGames(run_);
  }
  return true;
}

platform::GroupPtr SceneHelper::createCrossPromoGroup() {
  auto& g = run_.use<Globals>();
  auto& display = run_.runtime().display();
  ads::NativeAdRecord record = run_.use<crosspromo::CrossPromoWidget>().getNativeAd();
  std::shared_ptr<platform::Image> icon;
  // An empty record and an image that fails to load end alike: no icon, so no panel.
  if (!record.empty()) icon = display.newImageRect(nullptr, record.image, kPanelIcon, kPanelIcon, record.baseDir);
  if (!icon) {
    run_.use<Logger>().debug(kTag, "Couldn't find an app to show");
    return nullptr;
  }
  bool focused = record.isFocused.value_or(false);
  ObjectPtr label;
  // Only a focused record may bring its own button picture. If it has none, or it fails to load or
  // has no width, the "More games" text below takes its place.
  if (focused && !record.button.empty()) {
    if (auto button = display.newImage(nullptr, record.button, record.baseDir); button && button->width() > 0) {
      float w = 0.9f * kPanelIcon;
      // Height is set first because the formula still needs the old width. A 180 x 60 picture
      // becomes 81 wide and 60 * 81 / 180 = 27 high.
      button->setHeight(button->height() * w / button->width());
      button->setWidth(w);
      label = button;
    }
  }
  if (!label) {
    auto& fonts = run_.use<fonts::Fonts>();
    // The text is sized to the icon's width, so the label stays about as wide as the icon.
    int size = fonts.getOptimalSize(fonts.defaultFont, "More games", kPanelIcon);
    label = platform::newText(nullptr, "More games", 0, 0, fonts.defaultFont, static_cast<float>(size));
  }
  auto layout = crosspromo::panelLayout(label->width(), label->height(), kPanelIcon, g.rightSide, g.bottomSide);
  platform::GroupPtr group = platform::newGroup();
  group->y = g.bottomSide - 5;
  auto bg = platform::newRoundedRect(group.get(), 0, 0, layout.bgWidth, layout.bgHeight, 5);
  bg->setFillColor(0, 0, 0, 0.7f);
  // With anchorY 1 the label's y is its bottom edge, and with anchorY 0 the icon's y is its top
  // edge, matching what the layout answers.
  label->anchorY = 1;
  label->y = layout.labelBottomY;
  icon->anchorY = 0;
  icon->y = layout.iconTopY;
  group->insert(label);
  group->insert(icon);
  // onFocusedAppClick reads this field from the tapped target, so the listener has to sit on this
  // same group.
  group->fields["app"] = record.toJson();
  bool opensApp = focused || platform::truthy(record.direct_link);
  // The choice is fixed when the panel is built: an unfocused record with a true direct_link still
  // opens its app. The lambda holds this, so unlike a push button the panel needs the helper to
  // outlive it.
  group->addEventListener(platform::EventType::Tap, [this, opensApp](Event& e) { return opensApp ? onFocusedAppClick(e) : onMoreGames(e); });
  return group;
}

}  // namespace tamsel
