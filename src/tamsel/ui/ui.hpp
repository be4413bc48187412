#pragma once
// tamsel.ui.ui: the interface toolkit through which scenes, popups and game modes lay themselves
// out and take input: the screen-coordinate globals, image fitting, touch and tap helpers,
// blocking layers, key subscriptions, icon buttons and scene backgrounds. Logs under "ui".
//
// Its first load reads tamsel/ui/uiConfig.json (missing or unreadable: an error log and
// AssertionError("UI ASSET CONFIG CANT BE FOUND")) and adds the toolkit's one key listener.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/snapshot.hpp"
#include "platform/display/text.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::ui {

using TouchCallback = std::function<void(platform::Event&)>;
// A key callback: answers true when it handled the key. Its identity is the pointer, so the
// same handle subscribed twice under one key is held once.
using KeyCallback = std::shared_ptr<const std::function<bool()>>;
KeyCallback makeKeyCallback(std::function<bool()> fn);
// Plays a sound effect by category and name (the sound module's loadAndPlaySound).
using SoundPlayer = std::function<void(const std::string& category, const std::string& name)>;

// The standard button: shadow plate, coloured plate and symbol, each sized to the button.
// `isFocus` lives in fields["isFocus"] as for every object the toolkit gives focus.
class IconButton : public platform::Group {
 public:
  std::shared_ptr<platform::Image> bgShadow, bg, fg;  // nullptr where the layer was left out
  TouchCallback callback;
  bool pressed = false;  // true once a once-only button has fired
};

// A scene background: white base, optional pattern `image`, optional tint above it.
class SceneBackground : public platform::Group {
 public:
  std::shared_ptr<platform::Image> image;  // nullptr when the scene has no background image
};

// The further builders' groups (builders.cpp, button_builders.cpp).
class TextButton : public platform::Group {
 public:
  std::shared_ptr<platform::Image> bg;    // nullptr without a background
  std::shared_ptr<platform::Text> label;
};

// A button with the click behaviour: fires on a release over it while not `pressed`.
class ClickButton : public platform::Group {
 public:
  std::shared_ptr<platform::Image> image;  // the body picture, when there is one
  TouchCallback callback;
  bool pressed = false;
};

// Two pictures, the second hidden; the caller's touchBegan / touchEnded show and hide it.
class ComplexButton : public platform::Group {
 public:
  std::function<void()> touchBegan, touchEnded;
};

// An icon of the image module's `icons` table with its label (createIconAndLabelButton) or on a
// circle (createCircularButtonWithIcon).
struct IconSpec {
  std::string name;
  float width = 0, height = 0;
  std::string label, font;                  // font: a font name of the font module or a path
  float fontMaxWidth = 0, fontMaxHeight = 0;
  std::optional<std::string> color;         // "#RRGGBB" tint
  platform::Json variables = platform::Json::object();  // copied onto the group's fields
};

struct Border {
  float width = 0;
  std::string color;  // "#RRGGBB"
};

// An app of the promotion banner and card: its icon file and folder, its names and link.
struct PromoEntry {
  std::string imagePath;
  platform::Folder baseDir = platform::Folder::Resource;
  std::string name, packageName, url;
};

// The full-screen parental gate of createParentGate.
class FullParentGate : public platform::Group {
 public:
  bool active = true;  // until the first answer
};

// Overrides for createBlockingBackground; unset values keep the defaults read at the call.
struct BlockingOptions {
  std::optional<float> x, y, width, height, alpha;
  std::optional<std::string> color;  // "#RRGGBB"
};

class UI {
 public:
  explicit UI(platform::Run& run);
  ~UI();
  UI(const UI&) = delete;
  UI& operator=(const UI&) = delete;

  static constexpr const char* kTag = "ui";

  // Screen metrics (screen.cpp).
  // Sets the sixteen screen globals of Globals from the display at the moment of the call.
  void refreshGlobalScreenCoordinates();
  // On Android: sticky immersive system UI, then a refresh. Elsewhere nothing at all.
  void immersiveMode();
  // The uniform factor bringing the object's width x height to the box: the smallest that
  // covers it (cover) or the largest that fits inside (contain). A zero-sized object answers 1.
  static float getScale(const platform::DisplayObject& image, float desiredWidth, float desiredHeight,
                        bool useMinimumValues = false);
  // Multiplies the object's width and height by getScale and answers the factor.
  static float resize(platform::DisplayObject& image, float desiredWidth, float desiredHeight,
                      bool useMinimumValues = false);
  // Brings a dragged object whose centre lies off the visible screen back: a centre right of
  // rightSide goes to rightSide minus half the object's displayed width (width x xScale), one
  // left of leftSide to leftSide plus half; likewise with topSide and bottomSide. A centre on the
  // screen stays, even when the object reaches past the edge. Works in the parent's coordinates
  // whatever the parent's position and scale. Answers whether the object moved.
  bool keepCentreVisible(platform::DisplayObject& object) const;

  // Touch helpers (touch.cpp).
  // Button behaviour for a touch listener: focus on "began", dropped when the finger leaves,
  // callback on "ended" while focused. Answers whether the event was handled.
  bool handleTouchEvent(platform::Event& event, const TouchCallback& callback);
  // Whether (x, y) lies strictly inside the box of width x height centred on the object's origin.
  static bool onTarget(float x, float y, const platform::DisplayObject& obj);
  // Whether a point lies within the object's content bounds, edges included. A missing
  // argument logs "Invalid parameters set to isTouchOnTarget" and answers true.
  bool isTouchOnTarget(const platform::DisplayObject* target, std::optional<float> x, std::optional<float> y);
  // A touch listener calling callback on every "ended" over the object, replacing one put
  // there before; it consumes the touch unless passOnEvent.
  void addTapEvent(const platform::ObjectPtr& object, TouchCallback callback, bool passOnEvent = false);
  // A tile in a scroll view: a move of more than 10 units on either axis hands the touch to
  // scrollView (as a new "began", with focus); a touch not handed over calls callback on "ended".
  void addScrollViewTouch(const platform::ObjectPtr& obj, const platform::ObjectPtr& scrollView,
                          TouchCallback callback);
  // A hit-testable rectangle (default: the visible screen, black, alpha 0.9) that swallows every
  // touch and tap. Not inserted anywhere; an unreadable colour logs a warning and stays black.
  std::shared_ptr<platform::Rect> createBlockingBackground(const BlockingOptions& options = {});
  // A w x h rectangle over the screen at an opacity, not inserted anywhere; with blockTouches it
  // swallows touches and taps. It becomes the current overlay.
  std::shared_ptr<platform::Rect> showFullScreenOverlay(const std::string& color, float opacity, bool blockTouches);
  // Removes the current overlay; nothing when there is none.
  void hideFullScreenOverlay();

  // Key subscriptions (ui.cpp). Callbacks of a key's "down" all run; the key counts as handled
  // when any answered true.
  void subscribeKey(const std::string& key, const KeyCallback& callback);
  void unsubscribeKey(const std::string& key, const KeyCallback& callback);
  // The same for "back" and "q".
  void subscribeBackButton(const KeyCallback& callback);
  void unsubscribeBackButton(const KeyCallback& callback);

  // Icon configuration and buttons (buttons.cpp).
  // baseDir + icon_bg[name] / icon_fg[name]; a missing entry or baseDir throws
  // AssertionError("Image <name> not found. Bailing out.").
  std::string getIconBg(const std::string& name) const;
  std::string getIconFg(const std::string& name) const;
  // An icon button at the origin, every image stretched to iconWidth x iconHeight. Without a
  // callback it takes no touches. sfx silences its click; keepTrackOfState false makes it fire
  // on every press. An image file that cannot be loaded is logged and its layer left out.
  std::shared_ptr<IconButton> createIconButton(const std::optional<std::string>& fgIcon,
                                               const std::optional<std::string>& bgIcon, TouchCallback callback,
                                               float iconWidth, float iconHeight, bool sfx = false,
                                               bool disableBgShadow = false, bool keepTrackOfState = true);
  // Replaces the plate with the one named by the button's field `transactionTarget`; nothing
  // when the button or its plate is missing.
  void switchIconButtonBg(const std::shared_ptr<IconButton>& icon, const std::string& transactionTarget);
  // White base, the scene's "background" image covering the screen, and a half-strength tint
  // (solidColor "#RRGGBB", or "random"; random when there is no image). Inserted into group
  // when given.
  std::shared_ptr<SceneBackground> createSceneBackground(const std::string& scene, platform::Group* group = nullptr,
                                           const std::optional<std::string>& solidColor = std::nullopt,
                                           bool skipDefault = false);
  // The tint colours of scene backgrounds, in order.
  static const std::vector<std::string>& backgroundColors();

  // Further text builders (builders.cpp). Nothing is inserted anywhere; colours are "#RRGGBB".
  // The text in the default font with its top-left corner at (posX, posY).
  std::shared_ptr<platform::Text> createText(float posX, float posY, const std::string& titleText, float fontSize,
                                             bool useUpper = false, const std::string& color = "#424242");
  // Eight copies of the text centred at (x +- b, y +- b) and the axes between, for an outline.
  platform::GroupPtr createTextBorder(const std::string& textString, float x, float y, const std::string& font,
                                      float fontSize, float borderWidth, platform::Color borderColor);
  // A 2 blurSize square canvas at (x, y) holding the text in black, Gaussian-blurred.
  std::shared_ptr<platform::Snapshot> createBlurredTextShadow(const std::string& text, float x, float y,
                                                              const std::string& font, float fontSize,
                                                              float blurSize);

  // Further buttons (button_builders.cpp). Taps call back with the tap event.
  platform::GroupPtr createLabelButton(const std::string& text, float maxWidth, float maxHeight,
                                       TouchCallback callback);
  platform::GroupPtr createRoundSquareIconButton(const std::string& icon, TouchCallback callback,
                                                 const std::string& color, float alpha, float size, bool bg = true);
  platform::GroupPtr createIconAndLabelButton(const IconSpec& icn, std::optional<float> fntSize,
                                              TouchCallback callback);
  platform::GroupPtr createCircularButtonWithIcon(float radius, const std::string& bgColor, const IconSpec& icn,
                                                  TouchCallback callback, std::optional<Border> border = std::nullopt);
  // Calls back when a touch ends on it and lets the touch on to the objects below.
  std::shared_ptr<TextButton> createTextButton(const std::string& text, float fontSize, const std::string& fontColor,
                                               const std::optional<std::string>& bgButton, TouchCallback callback,
                                               float buttonWidth, float buttonHeight);
  // The click buttons: without keepTrackOfState false they fire once; sfx silences the click.
  std::shared_ptr<ClickButton> createRectangularButtonWithText(
      const std::optional<std::string>& buttonImage, const std::string& text, const std::string& textColor,
      float fontSize, bool useShadow, const std::string& bgColor, float cornerSize, TouchCallback callback,
      float desiredButtonWidth, float desiredButtonHeight, bool sfx = false, bool keepTrackOfState = true);
  std::shared_ptr<ClickButton> createRectangularImageButton(const std::optional<std::string>& buttonImage,
                                                            TouchCallback callback, float desiredButtonWidth,
                                                            bool sfx = false, bool keepTrackOfState = true);
  // diff: {"pieces": ...}; fires on every release, with the click. color: "green", "blue", "grey".
  std::shared_ptr<ClickButton> createRectangleDiffButton(const platform::Json& diffId, const platform::Json& diff,
                                                         TouchCallback callback, float size, const std::string& color,
                                                         const std::string& starColor);
  // diff: {"name": ...}; size defaults to h / 6.
  platform::GroupPtr createPuzzleDifficultyButton(const platform::Json& diffId, const platform::Json& diff,
                                                  TouchCallback callback, std::optional<float> size,
                                                  const std::string& color, const std::string& starColor);
  // Inserted into group; the second picture starts hidden.
  std::shared_ptr<ComplexButton> newComplexButton(platform::Group& group, const std::string& img1, float width1,
                                                  float height1, const std::string& img2, float width2,
                                                  float height2, float offsetX, float offsetY,
                                                  const std::string& soundCategory, const std::string& soundId);

  // Promotion and gate builders (promo_builders.cpp).
  // A band of the maker's apps; each banner keeps its own scroll view.
  platform::GroupPtr crossPromoBanner(const std::vector<PromoEntry>& icons, TouchCallback callback);
  platform::GroupPtr crossPromoBait(const PromoEntry& icon, TouchCallback callback);
  // Throws the image module's AssertionError when either icon is not configured.
  platform::GroupPtr rateGame(TouchCallback callback);
  platform::GroupPtr parentGate(float pgWidth, float pgHeight);
  // A full-screen gate on the stage; callback runs after the right key (one answer per gate).
  // Its dimming swallows touches and taps alike.
  std::shared_ptr<FullParentGate> createParentGate(std::function<void()> callback);

  // How clicks are played. The run's start-up wires the sound module here; unset, a button
  // that would click logs it at debug level and stays silent.
  void setSoundPlayer(SoundPlayer player) { sound_ = std::move(player); }
  void playSound(const std::string& category, const std::string& name);

  const platform::Json& iconConfig() const { return iconConfig_; }

 private:
  bool dispatchKey(platform::Event& e);
  std::shared_ptr<platform::Image> iconImage(platform::Group& parent, const std::string& path, float w, float h,
                                             float y);

  platform::Run& run_;
  platform::Json iconConfig_;
  platform::ListenerId keyListener_ = 0;
  std::vector<std::pair<std::string, std::vector<KeyCallback>>> keyCallbacks_;
  std::weak_ptr<platform::Rect> overlay_;
  SoundPlayer sound_;
};

}  // namespace tamsel::ui
