#pragma once
// tamsel.colorPicker: a modal picker for one colour with its opacity. `show` lays a blurred,
// darkened capture of the screen over everything and slides up a panel with a saturation and
// value square, a hue bar, an opacity bar and a round preview; a tap outside the panel closes
// it and hands the chosen red, green, blue and opacity (0 to 1) to the listener at once, while
// the panel still slides away for 500 ms.
//
// One picker is open at a time: `show` while one is open first closes it (its listener is
// called as a tap on the backdrop would), and each picker's removal takes only its own objects.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/run.hpp"

namespace tamsel {

class ColorPicker {
 public:
  using Listener = std::function<void(float r, float g, float b, float a)>;
  static constexpr const char* kTweenTag = "colorPicker";
  static constexpr double kSlideMs = 500;

  // The objects of one opening, in the order they are made.
  struct View {
    platform::ObjectPtr backdrop;  // on the stage, outside the group (a screen capture)
    platform::GroupPtr group;
    std::shared_ptr<platform::RoundedRect> panel;
    std::shared_ptr<platform::Rect> square, shade;
    std::shared_ptr<platform::Circle> squareMarker;
    platform::GroupPtr hueBar;
    std::shared_ptr<platform::Rect> hueMarker, opacityBar, opacityMarker;
    std::shared_ptr<platform::Circle> preview;
    Listener listener;
    bool closing = false;
    int squareTouch = 0, hueTouch = 0, opacityTouch = 0;  // the touch that began on each control
  };

  // Takes the content area's centre and the visible screen's size at this moment.
  explicit ColorPicker(platform::Run& run);
  ~ColorPicker();
  ColorPicker(const ColorPicker&) = delete;
  ColorPicker& operator=(const ColorPicker&) = delete;

  // Opens on r, g, b with opacity a (absent: 1, 0, 0 and 1, opaque red).
  void show(Listener listener, std::optional<float> r = std::nullopt, std::optional<float> g = std::nullopt,
            std::optional<float> b = std::nullopt, std::optional<float> a = std::nullopt);
  // Closes the open picker as a tap on its backdrop does; nothing when none is open.
  void close();
  // Takes every picker's objects off the stage at once, calling no listener (a host leaving).
  void removeAll();

  bool isOpen() const { return current_ && !current_->closing; }
  // The open (or last opened) picker's objects; nullptr before the first show.
  const View* view() const { return current_.get(); }
  // The chosen colour and opacity, and the hue colour (full saturation and value).
  std::array<float, 4> chosen() const { return {red_, green_, blue_, alpha_}; }
  platform::Color hue() const { return hue_; }
  // The picker's unit b: 0.4 of the smaller side of the visible screen (content units).
  float unit() const { return unit_; }

 private:
  using ViewPtr = std::shared_ptr<View>;
  void build(View& v);
  void placeMarkers(View& v);
  void updateColor(View& v);
  void setHueAt(View& v, float d);
  bool onSquare(const ViewPtr& v, platform::Event& e);
  bool onHue(const ViewPtr& v, platform::Event& e);
  bool onOpacity(const ViewPtr& v, platform::Event& e);
  void closeView(const ViewPtr& v);
  bool live(const ViewPtr& v) const { return v && v == current_ && !v->closing; }

  platform::Run& run_;
  float cx_, cy_, screenH_, unit_;
  float red_ = 1, green_ = 0, blue_ = 0, alpha_ = 1;
  platform::Color hue_{1, 0, 0, 1};
  ViewPtr current_;
  std::vector<ViewPtr> closing_;
};

}  // namespace tamsel
