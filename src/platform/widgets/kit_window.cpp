/*
 * Builds the kit's windows, labels and buttons and turns touches on them into presses, drags and
 * callbacks. Adding a widget runs layout(), which fits each widget to the inner width, breaks them
 * into lines, derives the height and then has shapeFrame() move the frame's parts to match;
 * align() separately sets the position and the modal layer. A window's origin is its centre, so it
 * grows up and down equally. close() only hides at first, and the removal follows from a timer.
 */
#include "platform/widgets/kit_window.hpp"

#include <algorithm>

#include "platform/runtime.hpp"

namespace platform::widgets {

namespace {

// Anything but "center" and "right" flows from the left.
std::string sideOf(const Widget& w) { return w.align == "center" || w.align == "right" ? w.align : "left"; }

// Takes every touch and tap on the object, so nothing beneath sees them.
void swallow(DisplayObject& o) {
  o.addEventListener(EventType::Touch, [](Event&) { return true; });
  o.addEventListener(EventType::Tap, [](Event&) { return true; });
}

bool inside(DisplayObject& o, const Event& e) {
  Point l = o.contentToLocal(e.x, e.y);
  return o.hitTestLocal(l.x, l.y);
}

}  // namespace

Label::Label(const Theme& theme, const LabelOptions& o) : Widget("label", o.handle), percent_(o.widthPercent) {
  align = o.align;
  newLine = o.newLine;
  text_ = std::make_shared<Text>(o.text, theme.font, theme.labelFontSize, 0, o.align);
  text_->color = theme.labelColor;
  Group::insert(text_);
}

void Label::fit(float innerWidth) {
  // Percentages outside 1 to 100 are clamped; 50 of an inner width of 260 gives 130.
  float w = innerWidth * std::clamp(percent_, 1.0f, 100.0f) / 100;
  if (std::fabs(text_->width() - w) > 1e-3f) text_->setWidth(w);
}

Button::Button(Runtime& rt, const Theme& theme, const ButtonOptions& o)
    : Widget("button", o.handle), onPress(o.onPress), onRelease(o.onRelease), rt_(&rt), theme_(theme),
      caption_(o.caption) {
  align = o.align;
  newLine = o.newLine;
  auto text = std::make_shared<Text>(o.caption, theme.font, theme.buttonFontSize);
  text->color = theme.buttonTextColor;
  // A given width is used as it is. Otherwise, with the stock theme, a caption 30 wide needs 30 +
  // 2 * 16 = 62 and gets the minimum 64, while one 100 wide gets 132.
  float w = o.width > 0 ? o.width : std::max(theme.buttonMinWidth, text->width() + 2 * theme.buttonPadding);
  plate_ = std::make_shared<RoundedRect>(w, theme.buttonHeight, theme.buttonCornerRadius);
  plate_->fill = Paint::solid(theme.buttonColor);
  Group::insert(plate_);
  Group::insert(text);
  plate_->addEventListener(EventType::Touch, [this](Event& e) { return onTouch(e); });
  plate_->addEventListener(EventType::Tap, [](Event&) { return true; });
}

void Button::setPressed(bool on) {
  pressed_ = on;
  plate_->fill = Paint::solid(on ? theme_.buttonPressedColor : theme_.buttonColor);
}

bool Button::onTouch(Event& e) {
  if (e.phase == TouchPhase::Began) {
    touchId_ = e.id;
    // With the focus, the plate keeps getting this touch when the finger leaves it, which the
    // Moved and release cases need.
    rt_->input().setFocus(plate_, e.id);
    setPressed(true);
    if (onPress) onPress(*this, e);
    return true;
  }
  if (e.id != touchId_) return true;
  if (e.phase == TouchPhase::Moved) {
    setPressed(inside(*plate_, e));
    return true;
  }
  // The focus, the touch id and the look are all reset before onRelease runs, so the callback
  // finds the button at rest. A cancelled touch or one lifted outside resets them without calling
  // it.
  rt_->input().setFocus(nullptr, e.id);
  touchId_ = 0;
  bool released = e.phase == TouchPhase::Ended && inside(*plate_, e);
  setPressed(false);
  if (released && onRelease) onRelease(*this, e);
  return true;
}

// height_ is read from options_ because o has been moved from by then; this relies on options_
// being declared before height_.
Window::Window(Runtime& rt, const Theme& theme, WindowOptions o)
    : Group("window"), rt_(&rt), theme_(theme), options_(std::move(o)), height_(options_.minHeight) {
  name = options_.handle;
  float w = options_.width;
  if (options_.modal) {
    // The size is provisional; align() below stretches the layer over the screen.
    modal_ = std::make_shared<Rect>(1, 1);
    modal_->fill = Paint::solid(theme.modalColor);
    swallow(*modal_);
  }
  if (options_.shadow) {
    shadow_ = newRoundedRect(this, theme.shadowOffset, theme.shadowOffset, w, height_, theme.cornerRadius);
    shadow_->fill = Paint::solid(theme.shadowColor);
  }
  frame_ = newRoundedRect(this, 0, 0, w, height_, theme.cornerRadius);
  frame_->fill = Paint::solid(theme.windowColor);
  frame_->strokeColor = theme.borderColor;
  frame_->strokeWidth = theme.borderWidth;
  frame_->addEventListener(EventType::Touch, [this](Event& e) { return onFrameTouch(e); });
  frame_->addEventListener(EventType::Tap, [](Event&) { return true; });
  bar_ = newRoundedRect(this, 0, 0, w, theme.captionHeight, theme.cornerRadius);
  bar_->fill = Paint::solid(theme.captionColor);
  barBase_ = newRect(this, 0, 0, w, theme.captionHeight / 2);  // squares the bar's lower corners
  barBase_->fill = bar_->fill;
  caption_ = newText(this, options_.caption, 0, 0, theme.font, theme.captionFontSize);
  caption_->color = theme.captionTextColor;
  if (options_.closeButton) {
    close_ = newGroup(this);
    auto disc = newCircle(close_.get(), 0, 0, theme.closeSize / 2);
    disc->fill = Paint::solid(theme.closeColor);
    disc->addEventListener(EventType::Touch, [](Event&) { return true; });
    // The tap ends the touch, so nothing of it is left to reach what lies beneath.
    disc->addEventListener(EventType::Tap, [this](Event&) {
      if (options_.onClose) options_.onClose(*this);
      else close();
      return true;
    });
    newText(close_.get(), "X", 0, 0, theme.font, theme.closeSize * 0.6f)->color = theme.closeTextColor;
  }
  content_ = newGroup(this);
  align();
  layout();
}

void Window::add(const std::shared_ptr<Widget>& w) {
  if (!w) return;
  widgets_.push_back(w);
  content_->insert(w);
  layout();
}

void Window::layout() {
  const float w = options_.width, m = options_.margin, gap = theme_.spacing;
  const float inner = std::max(0.0f, w - 2 * m);
  std::vector<std::vector<Widget*>> lines;
  float used = 0;
  for (auto& wd : widgets_) {
    wd->fit(inner);
    float bw = wd->boxWidth();
    // The small tolerance forgives rounding. With width 300, margin 20 and spacing 10 the inner
    // width is 260: two widgets of 125 use exactly 260 and share a line, while 126 and 125 break.
    if (lines.empty() || wd->newLine || used + gap + bw > inner + 1e-3f) {
      lines.emplace_back();
      used = bw;
    } else {
      used += gap + bw;
    }
    lines.back().push_back(wd.get());
  }
  float total = 0;
  for (auto& line : lines) {
    float lh = 0;
    for (auto* wd : line) lh = std::max(lh, wd->boxHeight());
    total += lh;
  }
  if (!lines.empty()) total += gap * static_cast<float>(lines.size() - 1);
  height_ = std::max(options_.minHeight, theme_.captionHeight + 2 * m + total);
  float y = -height_ / 2 + theme_.captionHeight + m;
  for (auto& line : lines) {
    float lh = 0;
    for (auto* wd : line) lh = std::max(lh, wd->boxHeight());
    // Each alignment packs its widgets side by side: left ones from the left edge, right ones
    // against the right edge, centred ones as one block in the middle.
    for (std::string side : {"left", "center", "right"}) {
      // Starting at minus one gap cancels the gap counted after the last widget and, with a
      // spacing above 0, leaves an empty side negative, so it is skipped.
      float span = -gap;
      for (auto* wd : line)
        if (sideOf(*wd) == side) span += wd->boxWidth() + gap;
      if (span < 0) continue;
      float x = side == "left" ? -inner / 2 : side == "right" ? inner / 2 - span : -span / 2;
      for (auto* wd : line) {
        if (sideOf(*wd) != side) continue;
        wd->x = x + wd->boxWidth() / 2;
        wd->y = y + lh / 2;
        x += wd->boxWidth() + gap;
      }
    }
    y += lh + gap;
  }
  shapeFrame();
}

void Window::shapeFrame() {
  const float w = options_.width, ch = theme_.captionHeight, top = -height_ / 2;
  frame_->setHeight(height_);
  if (shadow_) shadow_->setHeight(height_);
  bar_->y = top + ch / 2;
  barBase_->y = top + ch * 3 / 4;
  caption_->y = bar_->y;
  // A right-aligned caption leaves room for the close button, as wide as the bar is high: at width
  // 300, margin 20 and height 42 it ends at 150 - 20 - 42 = 88.
  float closeRoom = close_ ? ch : 0;
  if (options_.captionAlign == "left") {
    caption_->anchorX = 0;
    caption_->x = -w / 2 + options_.margin;
  } else if (options_.captionAlign == "right") {
    caption_->anchorX = 1;
    caption_->x = w / 2 - options_.margin - closeRoom;
  } else {
    caption_->anchorX = 0.5f;
    caption_->x = 0;
  }
  if (close_) {
    close_->x = w / 2 - ch / 2;
    close_->y = bar_->y;
  }
}

void Window::align() {
  auto& d = rt_->display();
  float cx = d.screenOriginX() + d.actualContentWidth() / 2, cy = d.screenOriginY() + d.actualContentHeight() / 2;
  // A given position wins on its own axis; without one the window returns to the centre, also
  // after a drag.
  x = options_.x.value_or(cx);
  y = options_.y.value_or(cy);
  if (modal_) {
    modal_->x = cx;
    modal_->y = cy;
    modal_->setWidth(d.actualContentWidth());
    modal_->setHeight(d.actualContentHeight());
  }
}

bool Window::onFrameTouch(Event& e) {
  if (closed_) return true;
  if (e.phase == TouchPhase::Began) {
    rt_->input().setFocus(frame_, e.id);
    // Moves are measured from the press and not from the last event: a window at 160 pressed at
    // 200 stands at 190 once the finger is at 230.
    dragStart_ = {x, y};
    fingerStart_ = {e.x, e.y};
    if (options_.onPress) options_.onPress(*this, e);
  } else if (e.phase == TouchPhase::Moved) {
    if (options_.dragX) x = dragStart_.x + (e.x - fingerStart_.x);
    if (options_.dragY) y = dragStart_.y + (e.y - fingerStart_.y);
    if (options_.onDrag) options_.onDrag(*this, e);
  } else {
    // Whatever is neither Began nor Moved comes here, so onRelease also runs for a cancelled
    // touch.
    rt_->input().setFocus(nullptr, e.id);
    if (options_.onRelease) options_.onRelease(*this, e);
  }
  return true;
}

void Window::close() {
  if (closed_) return;
  closed_ = true;
  isVisible = false;
  // Lets the hidden window go on taking touches until the timer removes it.
  isHitTestable = true;
  if (modal_) {
    modal_->isVisible = false;
    modal_->isHitTestable = true;
  }
  // Weak pointers, since the window or its layer may be gone before the timer fires.
  std::weak_ptr<DisplayObject> self = weak_from_this(), layer = modal_;
  rt_->timers().performWithDelay(0, [self, layer](TimerEvent&) {
    if (auto o = self.lock()) o->removeSelf();
    if (auto o = layer.lock()) o->removeSelf();
  });
}

}  // namespace platform::widgets
