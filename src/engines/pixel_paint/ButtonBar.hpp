#pragma once
// engines.pixel_paint.ButtonBar: the colour bar of pixel painting, a strip along the bottom of
// the screen that scrolls sideways with one numbered disc per colour of the level. Tapping a
// disc selects its colour; each disc counts the cells of its colour still to paint and shows a
// tick once none is left. Logs under "ButtonBar".
//
// One bar at a time: a new bar removes the old one and forgets its buttons, and the grid
// removes its bar when it goes, so no bar outlives its level.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/run.hpp"
#include "platform/widgets/scroll_view.hpp"

namespace engines::pixel_paint {

// One colour of a level: its colour text and how many cells carry it. A colour's number is
// its position in the list, counting from 1.
struct ColorRecord {
  std::string color;
  int numPixels = 0;
};

struct BarCallbacks {
  // Called with the colour value of a button whenever it is selected.
  std::function<void(const platform::Color&)> didSelectColor;
};

class ColorButton : public platform::Group {
 public:
  std::string targetColor;              // the colour text
  platform::Color targetColorTable;     // its colour value
  std::shared_ptr<platform::Circle> circle;
  std::shared_ptr<platform::Text> label;
  int remaining = 0;                    // cells of this colour still to paint
  bool isDisabled = false;              // the colour is finished
  std::shared_ptr<platform::Image> completeIcon;  // the tick, once finished
  platform::ListenerId touchListener = 0;
};

class ButtonBar {
 public:
  static constexpr const char* kTag = "ButtonBar";
  static constexpr const char* kTickImage = "assets/tick.png";

  explicit ButtonBar(platform::Run& run) : run_(run) {}
  ~ButtonBar();
  ButtonBar(const ButtonBar&) = delete;
  ButtonBar& operator=(const ButtonBar&) = delete;

  // Makes the bar on the stage (above every scene) with one button per record, in order,
  // after removing any bar made before. A colour text that does not parse is logged and drawn
  // white.
  void createColorBar(const std::vector<ColorRecord>& colors, BarCallbacks callbacks);
  // Every button of that colour value loses one from `remaining`; at 0 it is finished.
  void reduceColor(const platform::Color& clr);
  // Selects the button: an outline of width 3 on it (and any button of the same colour text),
  // 0 on the others, then didSelectColor with its colour value.
  void toggle(ColorButton& button);
  // Finishes the button: no more touches, number hidden, the tick in its place.
  void disable(ColorButton& button);
  // Takes the bar off the stage and forgets its buttons; nothing when there is none.
  void removeColorBar();

  const std::vector<std::shared_ptr<ColorButton>>& buttons() const { return buttons_; }
  std::shared_ptr<platform::widgets::ScrollView> bar() const { return bar_; }
  // The diameter of a button: min(w, h) / 10 of the screen at the bar's making.
  float buttonSize() const { return size_; }

  // Whether a colour takes a black number: 0.299 r + 0.587 g + 0.114 b above 186 on 0-255
  // components (exactly 186 takes white).
  static bool wantsBlackLabel(const platform::Color& c);

 private:
  std::shared_ptr<ColorButton> makeButton(int number, const ColorRecord& record);
  bool onTouch(const std::weak_ptr<ColorButton>& button, platform::Event& e);

  platform::Run& run_;
  std::shared_ptr<platform::widgets::ScrollView> bar_;
  std::vector<std::shared_ptr<ColorButton>> buttons_;
  BarCallbacks callbacks_;
  float size_ = 0;
};

}  // namespace engines::pixel_paint
