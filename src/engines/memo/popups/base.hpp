#pragma once
// engines.memo.popups.base: the builder of the memory game's full-screen popups, drawn in
// code: a blocking dark layer, a title, PLAY and HOME, the SIZE selector, the TODDLER MODE,
// MUSIC and SOUND toggles and, on the pause popup, CLOSE. Sizes come from the screen's shorter
// side at the first load and keep for the run. Logs under "POPUP BASE".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/run.hpp"

namespace engines::memo::popups {

// What the scene gives a popup. onToddlerModeChange is required; onSizeChange may be empty.
struct PopupCallbacks {
  std::function<void(platform::Event&)> onResume;  // PLAY; CLOSE on the pause popup
  std::function<void(platform::Event&)> onHome;    // HOME
  std::function<void()> onSizeChange;              // after SIZE changed the current board
  std::function<void(bool)> onToddlerModeChange;   // after TODDLER MODE stored the new value
};

// Two faces at one place over a caption: the title followed by " IS ON" or " IS OFF".
class Toggle : public platform::Group {
 public:
  std::string title;
  std::shared_ptr<platform::Text> text;
  platform::GroupPtr on, off;
  bool isOn = false;
  std::function<void(Toggle&)> callback;
  void toggle(bool toggleOn);
};

// The SIZE selector: caption on top, the plate with the count text and the cards picture,
// arrows beside the plate. Its origin is the caption's centre.
class SizeSelector : public platform::Group {
 public:
  std::shared_ptr<platform::Text> caption, count;
  std::shared_ptr<platform::RoundedRect> plate;
  platform::ObjectPtr cards;  // the cards picture (nullptr when it cannot be loaded)
  platform::GroupPtr content, left, right;
};

class PopupBase {
 public:
  static constexpr const char* TAG = "POPUP BASE";
  static constexpr const char* ICONS = "tamsel/ui/assets/vantrel/icons/";
  static constexpr float CAPTION_SIZE = 8, TITLE_SIZE = 40, CORNER_RADIUS = 4;

  explicit PopupBase(platform::Run& run);

  float BUTTON_SIZE = 0;  // an eighth of the screen's shorter side (sizingSide) at the first load
  float iconSide() const { return 0.8f * BUTTON_SIZE; }
  // The top of the title line: 10 below the screen's top; on a portrait screen, which is too
  // narrow for the title between the corner toggles, 10 below the toggles instead.
  float titleTop() const { return titleTop_; }
  int countFontSize() const { return countFontSize_; }

  // A rounded square of BUTTON_SIZE with a white stroke of 2, filled with the colour
  // (transparent without one).
  std::shared_ptr<platform::RoundedRect> createButtonBg(const std::optional<std::string>& bgColor);
  // Plate, icon and caption below it, inserted into group; a touch ending on it calls callback.
  platform::GroupPtr createActionBtn(platform::Group& group, const std::string& title, const std::string& icon,
                                     std::function<void(platform::Event&)> callback,
                                     const std::optional<std::string>& bgColor);
  std::shared_ptr<SizeSelector> createSizeButton(std::function<void()> callback);
  std::shared_ptr<Toggle> createToggleButton(const std::string& title, const std::string& offColor,
                                             const std::string& onColor, const std::string& offIcon,
                                             const std::string& onIcon, std::function<void(Toggle&)> callback,
                                             bool initialState);
  std::shared_ptr<Toggle> createMusicBtn();
  std::shared_ptr<Toggle> createSoundBtn();
  // Throws an AssertionError when callbacks has no onToddlerModeChange.
  std::shared_ptr<Toggle> createToddlerModeBtn(const PopupCallbacks& callbacks);
  // The whole popup, not inserted anywhere; without a title the layout keeps the title's line.
  platform::GroupPtr createPopup(const std::optional<std::string>& titleText, const PopupCallbacks& callbacks,
                                 bool enableClose);

 private:
  std::shared_ptr<platform::Text> caption(platform::Group& parent, const std::string& text, float plateBottom);
  platform::ObjectPtr icon(platform::Group& parent, const std::string& file, float side);
  platform::GroupPtr face(platform::Group& parent, const std::string& color, const std::string& iconFile);
  void layOutSizeSelector(SizeSelector& selector);
  void centreAt(platform::DisplayObject& o, float x);

  platform::Run& run_;
  int countFontSize_ = 0;
  float titleTop_ = 0;
  std::string font_;
};

}  // namespace engines::memo::popups
