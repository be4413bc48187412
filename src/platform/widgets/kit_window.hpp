#pragma once
// The widget kit's windows and the widgets that flow inside them: labels and buttons. A
// window lays its widgets out in lines under its caption and grows to hold them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/kit_theme.hpp"

namespace platform {
class Runtime;
}

namespace platform::widgets {

class Window;
class Button;

struct WindowOptions {
  std::string handle{};
  std::optional<float> x{}, y{};  // the window's centre; absent: the screen's centre
  float width = 300, minHeight = 50, margin = 20;  // units; margin: inside the frame
  std::string caption{};
  std::string captionAlign = "center";  // "left", "center" or "right"
  bool modal = true;  // a layer under the window takes every touch and tap
  bool closeButton = false;
  bool dragX = false, dragY = false;  // whether dragging the window moves it on each axis
  bool shadow = false;
  double fadeInTime = 0;  // ms
  std::function<void(Window&, const Event&)> onPress{}, onDrag{}, onRelease{};
  std::function<void(Window&)> onClose{};  // the close button; without it the button closes the window
};

struct LabelOptions {
  std::string handle{};  // may be empty
  std::string text{};
  float widthPercent = 100;  // of the window's inner width
  std::string align = "left";  // the text in its box, and the box in its line
  bool newLine = false;  // start a new line of the flow
};

struct ButtonOptions {
  std::string handle{};
  std::string caption{};
  std::string align = "left";  // in its line: "left", "center" or "right"
  bool newLine = false;
  float width = 0;  // 0: as wide as the caption needs
  std::function<void(Button&, const Event&)> onPress{}, onRelease{};  // onRelease: lifted over the button
};

// Something that flows in a window, with its origin at its centre.
class Widget : public Group {
 public:
  Widget(std::string type, std::string handle) : Group(std::move(type)), handle_(std::move(handle)) {}
  const std::string& handle() const { return handle_; }
  std::string align = "left";
  bool newLine = false;
  // The box the flow places, in units, once fitted to the window's inner width.
  virtual void fit(float innerWidth) = 0;
  virtual float boxWidth() const = 0;
  virtual float boxHeight() const = 0;

 private:
  std::string handle_;
};

class Label : public Widget {
 public:
  Label(const Theme& theme, const LabelOptions& o);
  const std::string& text() const { return text_->text(); }
  void setText(const std::string& t) { text_->setText(t); }
  void fit(float innerWidth) override;
  float boxWidth() const override { return text_->width(); }
  float boxHeight() const override { return text_->height(); }

 private:
  float percent_;
  std::shared_ptr<Text> text_;
};

class Button : public Widget {
 public:
  Button(Runtime& rt, const Theme& theme, const ButtonOptions& o);
  const std::string& caption() const { return caption_; }
  bool isPressed() const { return pressed_; }
  std::function<void(Button&, const Event&)> onPress, onRelease;
  void fit(float) override {}
  float boxWidth() const override { return plate_->width(); }
  float boxHeight() const override { return plate_->height(); }

 private:
  bool onTouch(Event& e);
  void setPressed(bool on);
  Runtime* rt_;
  Theme theme_;
  std::string caption_;
  std::shared_ptr<RoundedRect> plate_;
  bool pressed_ = false;
  int touchId_ = 0;  // the touch that pressed the button
};

class Window : public Group {
 public:
  // Builds the window; the kit puts it (and its modal layer) on the stage.
  Window(Runtime& rt, const Theme& theme, WindowOptions o);
  const std::string& handle() const { return options_.handle; }
  const WindowOptions& options() const { return options_; }
  // Appends a widget to the flow and lays the window out again.
  void add(const std::shared_ptr<Widget>& w);
  const std::vector<std::shared_ptr<Widget>>& widgets() const { return widgets_; }
  // Flows the widgets into lines and sets the height to hold them (at least minHeight),
  // keeping the centre.
  void layout();
  // Back to the screen's centre when no position was given; the modal layer covers the
  // visible screen again.
  void align();
  float windowWidth() const { return options_.width; }
  float windowHeight() const { return height_; }
  // The layer under a modal window (nullptr otherwise); it lies on the stage, not in the window.
  const std::shared_ptr<Rect>& modalLayer() const { return modal_; }
  // Hides the window at once and removes it (and its layer) at the next frame, so the rest of
  // the touch that closed it reaches nothing beneath. Idempotent.
  void close();
  bool isClosed() const { return closed_; }

 private:
  bool onFrameTouch(Event& e);
  void shapeFrame();
  Runtime* rt_;
  Theme theme_;
  WindowOptions options_;
  float height_;
  std::shared_ptr<RoundedRect> shadow_, frame_, bar_;
  std::shared_ptr<Rect> barBase_, modal_;
  std::shared_ptr<Text> caption_;
  GroupPtr close_;
  GroupPtr content_;
  std::vector<std::shared_ptr<Widget>> widgets_;
  Point dragStart_, fingerStart_;
  bool closed_ = false;
};

}  // namespace platform::widgets
