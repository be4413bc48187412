/*
 * Builds the toolkit's buttons out of images, drawn shapes and text, and connects them to the
 * caller's callback. Children are added from back to front, so the order of the calls decides what
 * covers what. There are two ways to react: simple groups take a tap or touch listener that holds
 * the callback itself, while the ClickButton kinds store callback and pressed state on the button
 * and share installClick. The complex button goes further and takes the touch focus, so that it
 * can follow a finger that slides off it. An image that fails to load is logged, and the button is
 * still returned without it.
 */
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/builder_support.hpp"
#include "tamsel/ui/ui.hpp"

namespace tamsel::ui {

using platform::Event;
using platform::Json;

namespace {

constexpr const char* kDiffButtonFolder = "tamsel/ui/assets/";

// A JSON string is taken as it is, so that a label shows it without quotes; other values are left
// to the platform's conversion.
std::string textOf(const Json& v) { return v.is_string() ? v.get<std::string>() : platform::textOf(v); }

// Fires on a release over the button while it is not pressed; every phase is consumed and the
// button takes no focus, so a touch that began elsewhere fires it too.
void installClick(UI& ui, const std::shared_ptr<ClickButton>& button, TouchCallback callback, bool sfx,
                  bool keepTrackOfState) {
  // Without a callback no listener is added, so the button consumes no touches.
  if (!callback) return;
  button->callback = std::move(callback);
  // The button owns its listener, so a shared pointer in the lambda would make a cycle and the
  // button would never be freed. The UI is held by reference and has to outlive the button.
  std::weak_ptr<ClickButton> weak = button;
  button->addEventListener(platform::EventType::Touch, [&ui, weak, sfx, keepTrackOfState](Event& e) {
    auto self = weak.lock();
    if (!self) return false;
    if (e.phase == platform::TouchPhase::Ended && !self->pressed) {
      // Set before the callback runs. Nothing in this listener clears it, so with keepTrackOfState
      // the button fires once and then stays silent until other code resets pressed.
      if (keepTrackOfState) self->pressed = true;
      // A true sfx leaves the click sound out.
      if (!sfx) ui.playSound("clicks", "click");
      // The copy keeps the running function alive even if the callback replaces or clears the one
      // stored on the button.
      auto callback = self->callback;
      if (callback) callback(e);
    }
    return true;
  });
}

// Scales both axes alike, so the proportions stay: an object 200 wide asked for 100 gets the scale
// 0.5. A width of 0 leaves the scale untouched, which avoids a division by zero.
void scaleToWidth(platform::DisplayObject& o, float width) {
  if (o.width() > 0) o.xScale = o.yScale = width / o.width();
}

}  // namespace

// The group stays at its own origin while the label is placed at the middle of the content width,
// so moving the group shifts the label from that middle. The font size is the one found for the
// text within maxWidth and maxHeight.
platform::GroupPtr UI::createLabelButton(const std::string& text, float maxWidth, float maxHeight,
                                         TouchCallback callback) {
  auto& fonts = run_.use<fonts::Fonts>();
  auto group = platform::newGroup();
  float size = static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, text, maxWidth, maxHeight));
  auto label = platform::newText(group.get(), text, run_.runtime().display().contentWidth() / 2, 10,
                                 fonts.defaultFont, size);
  label->anchorY = 0;
  support::onTap(group, std::move(callback));
  return group;
}

// The plate goes in before the icon, so the icon lies on top. The colour and alpha apply to the
// plate alone and have no effect when bg is false.
platform::GroupPtr UI::createRoundSquareIconButton(const std::string& icon, TouchCallback callback,
                                                   const std::string& color, float alpha, float size, bool bg) {
  auto group = platform::newGroup();
  if (bg) {
    auto square = platform::newRoundedRect(group.get(), 0, 0, size, size, 4);
    square->fill = platform::Paint::solid(support::colour(run_, color));
    square->alpha = alpha;
  }
  iconImage(*group, getIconFg(icon), size, size, 0);
  addTapEvent(group, std::move(callback), false);
  return group;
}

platform::GroupPtr UI::createIconAndLabelButton(const IconSpec& icn, std::optional<float> fntSize,
                                                TouchCallback callback) {
  auto& fonts = run_.use<fonts::Fonts>();
  auto group = platform::newGroup();
  auto icon = iconImage(*group, run_.use<imageresources::ImageResources>().getIcon(icn.name), icn.width, icn.height, 0);
  // The top anchor makes the icon hang down from y 0, which is what the position of the label
  // below counts on.
  if (icon) icon->anchorY = 0;
  std::string font = support::fontFile(run_, icn.font);
  // A given size wins; otherwise the size is fitted to the label's limits in the spec, using the
  // same font file the label is drawn with.
  float size = fntSize ? *fntSize
                       : static_cast<float>(fonts.getOptimalSize(font, icn.label, icn.fontMaxWidth, icn.fontMaxHeight));
  // The label starts 5 units below the icon: for a height of 40 its top is at 45. It uses the
  // height in the spec, so it keeps its place when the icon did not load.
  auto label = platform::newText(group.get(), icn.label, 0, icn.height + 5, font, size);
  label->anchorY = 0;
  if (icn.color) {
    platform::Color c = support::colour(run_, *icn.color);
    if (icon) icon->tint = c;
    label->color = c;
  }
  // The variables become fields of the group, where later code can read them; one with the name of
  // an existing field replaces it.
  if (icn.variables.is_object())
    for (auto& [key, value] : icn.variables.items()) group->fields[key] = value;
  support::onTap(group, std::move(callback));
  return group;
}

platform::GroupPtr UI::createCircularButtonWithIcon(float radius, const std::string& bgColor, const IconSpec& icn,
                                                    TouchCallback callback, std::optional<Border> border) {
  auto group = platform::newGroup();
  auto circle = platform::newCircle(group.get(), 0, 0, radius);
  circle->fill = platform::Paint::solid(support::colour(run_, bgColor));
  // Without a border the circle's stroke settings are not touched.
  if (border) {
    circle->strokeColor = support::colour(run_, border->color);
    circle->strokeWidth = border->width;
  }
  auto icon = iconImage(*group, run_.use<imageresources::ImageResources>().getIcon(icn.name), icn.width, icn.height, 0);
  // The icon keeps its own colours unless the spec names one.
  if (icon && icn.color) icon->tint = support::colour(run_, *icn.color);
  support::onTap(group, std::move(callback));
  return group;
}

std::shared_ptr<TextButton> UI::createTextButton(const std::string& text, float fontSize, const std::string& fontColor,
                                                 const std::optional<std::string>& bgButton, TouchCallback callback,
                                                 float buttonWidth, float buttonHeight) {
  auto button = std::make_shared<TextButton>();
  // Without a background name bg is not set, so code that uses it has to test it first. The image
  // goes in before the label to lie behind it.
  if (bgButton)
    button->bg = iconImage(*button, run_.use<imageresources::ImageResources>().getButtonBg(*bgButton), buttonWidth,
                           buttonHeight, 0);
  button->label = platform::newText(button.get(), text, 0, 0, run_.use<fonts::Fonts>().defaultFont, fontSize);
  button->label->color = support::colour(run_, fontColor);
  if (callback) {
    // Answers false: the objects below see the same touch.
    button->addEventListener(platform::EventType::Touch, [callback = std::move(callback)](Event& e) {
      // No focus is taken, so a release over the button fires even if the touch began elsewhere.
      if (e.phase == platform::TouchPhase::Ended) callback(e);
      return false;
    });
  }
  return button;
}

std::shared_ptr<ClickButton> UI::createRectangularButtonWithText(
    const std::optional<std::string>& buttonImage, const std::string& text, const std::string& textColor,
    float fontSize, bool useShadow, const std::string& bgColor, float cornerSize, TouchCallback callback,
    float desiredButtonWidth, float desiredButtonHeight, bool sfx, bool keepTrackOfState) {
  auto button = std::make_shared<ClickButton>();
  if (buttonImage) {
    // The image is scaled by its width alone and keeps its proportions; desiredButtonHeight,
    // bgColor and cornerSize count only for the drawn body in the other branch.
    std::string path = run_.use<imageresources::ImageResources>().getObject(*buttonImage);
    button->image = run_.runtime().display().newImage(button.get(), path);
    if (button->image) scaleToWidth(*button->image, desiredButtonWidth);
    else run_.use<Logger>().error(kTag, "cannot load the image " + path);
  } else {
    auto body = platform::newRoundedRect(button.get(), 0, 0, desiredButtonWidth, desiredButtonHeight, cornerSize);
    body->fill = platform::Paint::solid(support::colour(run_, bgColor));
  }
  const std::string& font = run_.use<fonts::Fonts>().defaultFont;
  // The shadow is a black copy 2 units right and down, added first so that the real text covers
  // it.
  if (useShadow) platform::newText(button.get(), text, 2, 2, font, fontSize)->color = {0, 0, 0, 1};
  platform::newText(button.get(), text, 0, 0, font, fontSize)->color = support::colour(run_, textColor);
  installClick(*this, button, std::move(callback), sfx, keepTrackOfState);
  return button;
}

std::shared_ptr<ClickButton> UI::createRectangularImageButton(const std::optional<std::string>& buttonImage,
                                                              TouchCallback callback, float desiredButtonWidth,
                                                              bool sfx, bool keepTrackOfState) {
  auto button = std::make_shared<ClickButton>();
  if (buttonImage) {
    std::string path = run_.use<imageresources::ImageResources>().getObject(*buttonImage);
    button->image = run_.runtime().display().newImage(button.get(), path);
    if (button->image) scaleToWidth(*button->image, desiredButtonWidth);
    else run_.use<Logger>().error(kTag, "cannot load the image " + path);
  }
  // The listener is added even when there is no image.
  installClick(*this, button, std::move(callback), sfx, keepTrackOfState);
  return button;
}

std::shared_ptr<ClickButton> UI::createRectangleDiffButton(const Json& diffId, const Json& diff,
                                                           TouchCallback callback, float size,
                                                           const std::string& color, const std::string& starColor) {
  auto button = std::make_shared<ClickButton>();
  std::string path = std::string(kDiffButtonFolder) + "rectangle_button_" + color + ".png";
  button->image = run_.runtime().display().newImage(button.get(), path);
  float shownW = size, shownH = 0;
  if (button->image) {
    scaleToWidth(*button->image, size);
    // height() does not include the scale, so the shown height is worked out: an image of 200 by
    // 120 shown 100 wide has the scale 0.5 and the height 60.
    shownH = button->image->height() * button->image->yScale;
  } else {
    run_.use<Logger>().error(kTag, "cannot load the image " + path);
  }
  if (starColor == "yellow_star") {
    // For a shown size of 100 by 60 the badge is 25 wide and its middle lies at 50 - 12.5 - 3 =
    // 34.5, which leaves 3 units to the right edge.
    float side = shownH / 2.4f;
    auto badge = createIconButton("tick", "circle_small", nullptr, side, side);
    badge->x = shownW / 2 - side / 2 - 3;
    badge->y = 0;
    button->insert(badge);
  }
  const Json* pieces = platform::member(diff, "pieces");
  // A difficulty without pieces gets an empty label, not an error.
  auto label = platform::newText(button.get(), pieces ? textOf(*pieces) : std::string(), 0, 0,
                                 run_.use<fonts::Fonts>().defaultFont, 20);
  // The label is black on the grey plate and white on the others.
  label->color = color == "grey" ? platform::Color{0, 0, 0, 1} : platform::Color{1, 1, 1, 1};
  // The id travels on the button, so code that holds the button can tell which difficulty it
  // stands for.
  button->fields["diffId"] = diffId;
  installClick(*this, button, std::move(callback), false, false);
  return button;
}

platform::GroupPtr UI::createPuzzleDifficultyButton(const Json& diffId, const Json& diff, TouchCallback callback,
                                                    std::optional<float> size, const std::string& color,
                                                    const std::string& starColor) {
  auto& fonts = run_.use<fonts::Fonts>();
  // Without a size the plate takes a sixth of the height in Globals: 600 gives 100.
  float side = size.value_or(run_.use<Globals>().h / 6);
  auto group = platform::newGroup();
  // Plate and star get no callback of their own, because the listener on the group below serves
  // them all.
  auto plate = createIconButton("puzzle", color, nullptr, side, side, false, true);
  group->insert(plate);
  const Json* name = platform::member(diff, "name");
  std::string text = name ? textOf(*name) : std::string();
  float labelSize = static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, text, side, side));
  // The plate is centred on 0, so side / 2 is its lower edge, and the label hangs from there.
  auto label = platform::newText(group.get(), text, 0, side / 2, fonts.defaultFont, labelSize);
  label->anchorY = 0;
  float starSide = 0.6f * side;
  auto star = createIconButton(starColor, std::nullopt, nullptr, starSide, starSide);
  // Half the star is added because it is placed by its middle. For a side of 100 and a label 20
  // high the star is 60 wide and lies at 50 + 20 + 30 = 100, so its top meets the label's foot at
  // 70.
  star->y = label->y + label->height() + starSide / 2;
  group->insert(star);
  group->fields["diffId"] = diffId;
  if (callback) {
    group->addEventListener(platform::EventType::Touch, [callback = std::move(callback)](Event& e) {
      // Phases other than the release are not consumed and go on to other listeners.
      if (e.phase != platform::TouchPhase::Ended) return false;
      callback(e);
      return true;
    });
  }
  return group;
}

std::shared_ptr<ComplexButton> UI::newComplexButton(platform::Group& group, const std::string& img1, float width1,
                                                    float height1, const std::string& img2, float width2,
                                                    float height2, float offsetX, float offsetY,
                                                    const std::string& soundCategory, const std::string& soundId) {
  auto button = std::make_shared<ComplexButton>();
  group.insert(button);
  iconImage(*button, img1, width1, height1, 0);
  if (auto second = iconImage(*button, img2, width2, height2, offsetY)) {
    second->x = offsetX;
    // The second image starts hidden, and the listener below does not show it; that is left to
    // other code.
    second->isVisible = false;
  }
  std::weak_ptr<ComplexButton> weak = button;
  button->addEventListener(platform::EventType::Touch, [this, weak, soundCategory, soundId](Event& e) {
    auto self = weak.lock();
    if (!self) return false;
    auto& input = run_.runtime().input();
    bool focused = platform::truthy(platform::member(self->fields, "isFocus"));
    // Both ways out, sliding off and lifting, go through this. Focus and flag are cleared before
    // touchEnded runs, so the hook finds the button already free.
    auto release = [&] {
      input.setFocus(nullptr);
      self->fields["isFocus"] = false;
      if (self->touchEnded) self->touchEnded();
    };
    if (e.phase == platform::TouchPhase::Began) {
      playSound(soundCategory, soundId);
      input.setFocus(self);
      self->fields["isFocus"] = true;
      if (self->touchBegan) self->touchBegan();
      return true;
    }
    if (e.phase == platform::TouchPhase::Moved && focused) {
      platform::Bounds b = self->contentBounds();
      // Leaving the bounds ends the touch at once: with xMax 100 a move to 101 releases, one to
      // 100 does not. The flag is then false, so the later lift does not call touchEnded again.
      if (e.x < b.xMin || e.x > b.xMax || e.y < b.yMin || e.y > b.yMax) release();
      return true;
    }
    if (e.phase == platform::TouchPhase::Ended && focused) {
      release();
      return true;
    }
    return false;
  });
  return button;
}

}  // namespace tamsel::ui
