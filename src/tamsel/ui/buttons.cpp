/*
 * Builds icon buttons and scene backgrounds, and finds the image paths they need in the icon
 * configuration. An icon button is a stack of shadow, plate and foreground, whose plate can be
 * swapped later without building the button anew. A scene background is a stack of white base,
 * optional image and half transparent colour. Images go through iconImage or the display directly,
 * and both can fail, so results are tested before use.
 */
#include <random>

#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::ui {

using platform::Json;

namespace {

// The drop-shadow plate lies this far below the plate, the star shadow this far below the star.
constexpr float kShadowOffset = 5;
constexpr float kStarShadowOffset = 2;

// The path is baseDir joined with the table's entry, and both must be strings. A missing name is
// logged and ends in assertionFailure, after which there is no value to return, so callers get a
// path or do not go on.
std::string iconPath(const Json& config, const char* table, const std::string& name, Logger& logger) {
  const Json* base = platform::member(config, "baseDir");
  const Json* t = platform::member(config, table);
  const Json* entry = t ? platform::member(*t, name) : nullptr;
  if (base && base->is_string() && entry && entry->is_string())
    return base->get<std::string>() + entry->get<std::string>();
  std::string message = "Image " + name + " not found. Bailing out.";
  logger.error(UI::kTag, message);
  assertionFailure(message);
}

// An unreadable colour gives white and a warning, so the rectangle is filled in either case.
void fillWith(platform::Rect& rect, const std::string& hex, Logger& logger) {
  auto c = platform::parseColor(hex);
  if (!c) logger.warning(UI::kTag, "not a colour: " + hex);
  rect.fill = platform::Paint::solid(c ? *c : platform::Color{1, 1, 1, 1});
}

}  // namespace

const std::vector<std::string>& UI::backgroundColors() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string> colors{"#00AEEF", "#FFECB3", "#EEEEEE", "#EDE7F6", "#E8EAF6", "#E3F2FD",
                                               "#E1F5FE", "#E8F5E9", "#F1F8E9", "#F9FBE7", "#FFFDE7", "#FFF8E1"};
  return colors;
}

std::string UI::getIconBg(const std::string& name) const {
  return iconPath(iconConfig_, "icon_bg", name, run_.use<Logger>());
}

std::string UI::getIconFg(const std::string& name) const {
  return iconPath(iconConfig_, "icon_fg", name, run_.use<Logger>());
}

// Answers null when the image cannot be loaded, so callers test the result before they touch it.
std::shared_ptr<platform::Image> UI::iconImage(platform::Group& parent, const std::string& path, float w, float h,
                                               float y) {
  auto image = run_.runtime().display().newImageRect(&parent, path, w, h);
  if (!image) {
    run_.use<Logger>().error(kTag, "cannot load the image " + path);
    return nullptr;
  }
  image->y = y;
  return image;
}

std::shared_ptr<IconButton> UI::createIconButton(const std::optional<std::string>& fgIcon,
                                                 const std::optional<std::string>& bgIcon, TouchCallback callback,
                                                 float iconWidth, float iconHeight, bool sfx, bool disableBgShadow,
                                                 bool keepTrackOfState) {
  auto button = std::make_shared<IconButton>();
  if (bgIcon) {
    // The shadow goes in before the plate to lie behind it; the sticker plate gets none.
    if (*bgIcon != "sticker" && !disableBgShadow)
      button->bgShadow = iconImage(*button, getIconBg("shadow"), iconWidth, iconHeight, kShadowOffset);
    button->bg = iconImage(*button, getIconBg(*bgIcon), iconWidth, iconHeight, 0);
  } else if (fgIcon && (*fgIcon == "yellow_star" || *fgIcon == "grey_star")) {
    // Stars get their own shadow only when they stand without a plate.
    iconImage(*button, getIconFg("star_shadow"), iconWidth, iconHeight, kStarShadowOffset);
  }
  if (fgIcon) {
    button->fg = iconImage(*button, getIconFg(*fgIcon), iconWidth, iconHeight, 0);
    if (button->fg) button->fg->toFront();
  }
  if (!callback) return button;
  button->callback = std::move(callback);
  std::weak_ptr<IconButton> weak = button;
  button->addEventListener(platform::EventType::Touch, [this, weak, sfx, keepTrackOfState](platform::Event& e) {
    auto self = weak.lock();
    if (!self) return false;
    // This lambda refers to locals of the listener, so handleTouchEvent has to run it before it
    // returns.
    return handleTouchEvent(e, [&](platform::Event& ended) {
      // With keepTrackOfState the first click blocks later ones until other code resets pressed.
      if (self->pressed) return;
      if (keepTrackOfState) self->pressed = true;
      if (!sfx) playSound("clicks", "click");
      if (self->callback) self->callback(ended);
    });
  });
  return button;
}

void UI::switchIconButtonBg(const std::shared_ptr<IconButton>& icon, const std::string& transactionTarget) {
  if (!icon || !icon->bg) return;
  // transactionTarget is the key of a field on the button, and the value of that field names the
  // new plate.
  const Json* name = platform::member(icon->fields, transactionTarget);
  std::string plateName = name && name->is_string() ? name->get<std::string>() : std::string();
  // The new plate is loaded before the old one goes, so a failed load leaves the button as it was.
  auto plate = iconImage(*icon, getIconBg(plateName), icon->bg->width(), icon->bg->height(), icon->bg->y);
  if (!plate) return;
  plate->x = icon->bg->x;
  plate->toBack();
  // This has to follow the plate's own move to the back, or the shadow would lie in front of the
  // plate.
  if (icon->bgShadow) icon->bgShadow->toBack();
  icon->bg->removeSelf();
  icon->bg = plate;
}

std::shared_ptr<SceneBackground> UI::createSceneBackground(const std::string& scene, platform::Group* group,
                                                           const std::optional<std::string>& solidColor,
                                                           bool skipDefault) {
  auto& g = run_.use<Globals>();
  auto& logger = run_.use<Logger>();
  auto background = std::make_shared<SceneBackground>();
  auto base = platform::newRect(background.get(), g.centerX, g.centerY, g.w, g.h);
  fillWith(*base, "#ffffff", logger);

  auto path = run_.use<imageresources::ImageResources>().getImage("background", scene, Json(skipDefault));
  if (path) {
    auto image = run_.runtime().display().newImage(background.get(), *path);
    if (image && image->width() > 0 && image->height() > 0) {
      // The larger of the two scales is taken so that the image covers the screen. For a screen of
      // 800 by 600 and an image of 400 by 400 the factor is 2, and 200 units of height run over
      // the edges.
      float factor = g.w / g.h > image->width() / image->height() ? g.w / image->width() : g.h / image->height();
      image->xScale = image->yScale = factor;
      image->x = g.centerX;
      image->y = g.centerY;
      background->image = image;
    } else {
      logger.error(kTag, "cannot load the background " + *path);
      // An image with no extent was already added to the group, so it is taken out again.
      if (image) image->removeSelf();
    }
  }

  // Without an image the caller's colour is ignored and a random one is used. With an image there
  // is a tint only if the caller gave one, which may be "random" too.
  std::optional<std::string> tint = background->image ? solidColor : std::optional<std::string>("random");
  if (tint) {
    std::string color = *tint;
    if (color == "random") {
      const auto& colors = backgroundColors();
      // Both ends of this distribution are included, hence the - 1.
      std::uniform_int_distribution<std::size_t> pick(0, colors.size() - 1);
      color = colors[pick(run_.runtime().random())];
      logger.debug(kTag, "RANDOM BG COLOR: " + color);
    }
    auto overlay = platform::newRect(background.get(), g.centerX, g.centerY, g.w, g.h);
    fillWith(*overlay, color, logger);
    overlay->alpha = 0.5f;
  }
  if (group) group->insert(background);
  return background;
}

}  // namespace tamsel::ui
