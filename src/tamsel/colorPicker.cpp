/*
 * Runs a modal colour picker and hands the chosen colour to a listener when it closes. On opening,
 * placeMarkers works back from the starting colour to the marker positions; after that the flow
 * turns round, and a touch moves a marker and updateColor computes the colour from the square's
 * marker and hue_. Positions along the square and both bars run from -b/2 to b/2 in the group's
 * coordinates, b being unit_. The handlers hold weak pointers to their opening, and touches on one
 * that is closing or replaced change nothing.
 */
#include "tamsel/colorPicker.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/capture.hpp"
#include "tamsel/logger.hpp"

namespace tamsel {

using platform::Color;
using platform::Event;
using platform::Gradient;
using platform::Paint;
using platform::Prop;

namespace {

// The hue bar from top to bottom: six segments, the hue angle falling from 360 to 0 degrees.
constexpr Color kHues[7] = {{1, 0, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}, {0, 1, 1, 1},
                            {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 0, 1}};
constexpr float kPanelGrey = 0.85f;
constexpr float kBackdropGrey = 0.4f;

Color mix(const Color& a, const Color& b, float f) {
  return {(1 - f) * a.r + f * b.r, (1 - f) * a.g + f * b.g, (1 - f) * a.b + f * b.b, 1};
}

bool swallow(Event&) { return true; }

// A marker's look: white at half opacity with a white outline.
void styleMarker(platform::Rect& r, float line) {
  r.fill = Paint::solid({1, 1, 1, 0.5f});
  r.setStrokeColor(1, 1, 1);
  r.strokeWidth = line;
}

bool isOne(float c) { return std::fabs(c - 1) < 0.001f; }

}  // namespace

ColorPicker::ColorPicker(platform::Run& run) : run_(run) {
  auto& d = run.runtime().display();
  cx_ = d.contentWidth() / 2;
  cy_ = d.contentHeight() / 2;
  screenH_ = d.actualContentHeight();
  unit_ = 0.4f * std::min(d.actualContentWidth(), d.actualContentHeight());
}

ColorPicker::~ColorPicker() { removeAll(); }

void ColorPicker::show(Listener listener, std::optional<float> r, std::optional<float> g, std::optional<float> b,
                       std::optional<float> a) {
  // This must come before the new colour is stored, since the old picker's listener is handed
  // red_, green_, blue_ and alpha_.
  if (isOpen()) close();
  red_ = r.value_or(1);
  green_ = g.value_or(0);
  blue_ = b.value_or(0);
  alpha_ = a.value_or(1);
  auto v = std::make_shared<View>();
  v->listener = std::move(listener);
  current_ = v;
  build(*v);
  placeMarkers(*v);

  std::weak_ptr<View> weak = v;
  v->backdrop->addEventListener(platform::EventType::Touch, swallow);
  v->backdrop->addEventListener(platform::EventType::Tap, [this, weak](Event&) {
    if (auto view = weak.lock()) closeView(view);
    return true;
  });
  v->square->addEventListener(platform::EventType::Touch, [this, weak](Event& e) { return onSquare(weak.lock(), e); });
  v->hueBar->addEventListener(platform::EventType::Touch, [this, weak](Event& e) { return onHue(weak.lock(), e); });
  v->opacityBar->addEventListener(platform::EventType::Touch, [this, weak](Event& e) { return onOpacity(weak.lock(), e); });
  // Taps on the panel and its controls end here; reaching the backdrop, they would close the
  // picker.
  for (auto& o : std::initializer_list<platform::ObjectPtr>{v->panel, v->square, v->hueBar, v->opacityBar})
    o->addEventListener(platform::EventType::Tap, swallow);
  v->panel->addEventListener(platform::EventType::Touch, swallow);

  auto& tweens = run_.runtime().tweens();
  platform::TweenParams in;
  in.time = kSlideMs;
  in.tag = kTweenTag;
  tweens.to(v->backdrop, platform::TweenParams(in).set(Prop::Alpha, 1));
  // The panel's centre lies 0.075 b right of and below the group's origin, so shifting the group
  // back by that amount centres the panel on the content area.
  tweens.to(v->group, platform::TweenParams(in).set(Prop::Y, cy_ - 0.075f * unit_).set(Prop::Alpha, 1));
}

void ColorPicker::build(View& v) {
  auto& rt = run_.runtime();
  auto& stage = rt.display().stage();
  const float b = unit_;
  if (auto shot = platform::captureScreen(rt, &stage)) {
    shot->tint = {kBackdropGrey, kBackdropGrey, kBackdropGrey, 1};
    shot->fillEffect = platform::FillEffect{"filter.blur"};
    v.backdrop = shot;
  } else {
    run_.use<Logger>().warning("colorPicker", "The screen could not be captured; the backdrop is plain grey");
    auto& d = rt.display();
    auto plain = platform::newRect(&stage, cx_, cy_, d.actualContentWidth(), d.actualContentHeight());
    plain->setFillColor(kBackdropGrey, kBackdropGrey, kBackdropGrey);
    v.backdrop = plain;
  }
  v.backdrop->name = "colorPicker_backdrop";
  v.backdrop->x = cx_;
  v.backdrop->y = cy_;
  v.backdrop->alpha = 0;
  // The backdrop starts at alpha 0 but has to catch touches from the start of the fade, so that
  // the scene below does not react.
  v.backdrop->isHitTestable = true;

  v.group = platform::newGroup(&stage);
  v.group->name = "colorPicker";
  v.group->x = cx_ - 0.075f * b;
  // Starts one screen height below its resting place, from where show slides it up.
  v.group->y = cy_ + screenH_;
  v.group->alpha = 0;
  platform::Group* g = v.group.get();

  v.panel = platform::newRoundedRect(g, 0.075f * b, 0.075f * b, 1.75f * b, 1.65f * b, b / 5);
  v.panel->setFillColor(kPanelGrey, kPanelGrey, kPanelGrey);
  v.panel->setStrokeColor(0, 0, 0, 0.6f);
  v.panel->strokeWidth = 0.04f * b;
  v.panel->name = "colorPicker_panel";

  v.square = platform::newRect(g, 0, 0, b, b);
  v.square->name = "colorPicker_square";
  // The shade multiplies the square by white at the top down to black at the bottom. Over the
  // square's white-to-hue gradient this gives white at top left, the hue at top right and black
  // along the bottom, the same colours updateColor computes.
  v.shade = platform::newRect(g, 0, 0, b, b);
  v.shade->fill = Paint::linear(Gradient{{1, 1, 1, 1}, {0, 0, 0, 1}, "down"});
  v.shade->blendMode = platform::BlendMode::Multiply;

  v.squareMarker = platform::newCircle(g, 0, 0, b / 30);
  v.squareMarker->fill = Paint::none();
  v.squareMarker->setStrokeColor(kPanelGrey, kPanelGrey, kPanelGrey);
  v.squareMarker->strokeWidth = b / 80;

  v.hueBar = platform::newGroup(g);
  v.hueBar->name = "colorPicker_hue";
  v.hueBar->x = 0.65f * b;
  // Each segment is b/6 high and starts with the colour the one above ends with, so the bar shows
  // no seams.
  for (int i = 0; i < 6; ++i) {
    auto seg = platform::newRect(v.hueBar.get(), 0, -b / 2 + (static_cast<float>(i) + 0.5f) * b / 6, 0.15f * b, b / 6);
    seg->fill = Paint::linear(Gradient{kHues[i], kHues[i + 1], "down"});
  }
  v.hueMarker = platform::newRect(g, 0.65f * b, 0, 0.16f * b, 0.03f * b);
  styleMarker(*v.hueMarker, b / 80);

  v.opacityBar = platform::newRect(g, 0, 0.65f * b, b, 0.15f * b);
  v.opacityBar->name = "colorPicker_opacity";
  v.opacityMarker = platform::newRect(g, 0, 0.65f * b, 0.03f * b, 0.16f * b);
  styleMarker(*v.opacityMarker, b / 80);

  v.preview = platform::newCircle(g, 0.65f * b, 0.65f * b, b / 12);
  v.preview->name = "colorPicker_preview";
}

// d is the distance from the bar's top, 0 to unit_. At d = 0.25 b, q is 1 and f is 0.5, halfway
// from magenta to blue: (0.5, 0, 1). The test on q keeps q + 1 inside the table; at d = unit_, q
// is 6 and hue_ keeps its value.
void ColorPicker::setHueAt(View& v, float d) {
  const float seg = unit_ / 6;
  int q = static_cast<int>(std::floor(d / seg));
  if (q >= 0 && q < 6) {
    float f = (d - static_cast<float>(q) * seg) / seg;
    hue_ = mix(kHues[q], kHues[q + 1], f);
  }
  v.square->fill = Paint::linear(Gradient{{1, 1, 1, 1}, hue_, "right"});
}

void ColorPicker::placeMarkers(View& v) {
  const float b = unit_;
  float p = 0, saturation = 0, u = 0;
  // A grey has no hue, and the divisions below would be by zero. It keeps p and saturation at 0,
  // so the hue marker goes to the top and only the height in the square varies: grey 0.3 gives u =
  // 0.7.
  if (red_ == green_ && green_ == blue_) {
    u = 1 - red_;
  } else {
    float c[3] = {red_, green_, blue_};
    int hi = 0, lo = 0;
    for (int i = 1; i < 3; ++i) {
      if (c[i] > c[hi]) hi = i;
      if (c[i] < c[lo]) lo = i;
    }
    // The components are not all equal, so hi and lo differ; the three indices add up to 3, which
    // leaves the middle one.
    int mid = 3 - hi - lo;
    saturation = (c[hi] - c[lo]) / c[hi];
    u = 1 - c[hi];
    // The same hue at full saturation and value. For (0.8, 0.4, 0.2), saturation is 0.75, u is 0.2
    // and pure is (1, 0.33, 0), which the branches below place at p = 5.67 / 6, about 0.94, in the
    // yellow-to-red segment.
    float pure[3];
    pure[hi] = 1;
    pure[lo] = 0;
    pure[mid] = (c[mid] - c[lo]) / (c[hi] - c[lo]);
    float pr = pure[0], pg = pure[1], pb = pure[2];
    if (isOne(pr)) p = pg > 0 ? (5 + 1 - pg) / 6 : pb / 6;
    else if (isOne(pg)) p = pb > 0 ? (3 + 1 - pb) / 6 : (4 + pr) / 6;
    else p = pr > 0 ? (1 + 1 - pr) / 6 : (2 + pg) / 6;
  }
  setHueAt(v, p * b);
  const float hm = v.hueMarker->height() / 2, om = v.opacityMarker->width() / 2;
  // The bar markers stop half their size short of the ends to stay inside the bar. The exact
  // values are therefore kept in hue_ and alpha_ and must not be read back from these markers.
  v.hueMarker->y = std::clamp(-b / 2 + p * b, -b / 2 + hm, b / 2 - hm);
  v.squareMarker->x = -b / 2 + saturation * b;
  v.squareMarker->y = -b / 2 + u * b;
  v.opacityMarker->x = std::clamp(-b / 2 + alpha_ * b, -b / 2 + om, b / 2 - om);
  v.opacityBar->fill = Paint::linear(Gradient{{red_, green_, blue_, 0}, {red_, green_, blue_, 1}, "right"});
  v.preview->fill = Paint::solid({red_, green_, blue_, alpha_});
}

// Saturation runs from left to right and value from bottom to top. With the marker at (b/4, -b/4),
// s and value are both 0.75, so grey is 0.1875 and t is 0.5625; a red hue then gives (0.75,
// 0.1875, 0.1875).
void ColorPicker::updateColor(View& v) {
  const float b = unit_;
  float dx = std::clamp(v.squareMarker->x + b / 2, 0.0f, b), dy = std::clamp(v.squareMarker->y + b / 2, 0.0f, b);
  float s = dx / b, value = 1 - dy / b;
  float grey = (1 - s) * value, t = s * value;
  red_ = grey + t * hue_.r;
  green_ = grey + t * hue_.g;
  blue_ = grey + t * hue_.b;
  v.opacityBar->fill = Paint::linear(Gradient{{red_, green_, blue_, 0}, {red_, green_, blue_, 1}, "right"});
  v.preview->fill = Paint::solid({red_, green_, blue_, alpha_});
}

bool ColorPicker::onSquare(const ViewPtr& v, Event& e) {
  // Touches on a closing picker are still consumed, so they do not fall through.
  if (!live(v)) return true;
  auto& input = run_.runtime().input();
  const float half = unit_ / 2;
  platform::Point l = v->square->contentToLocal(e.x, e.y);
  l.x = std::clamp(l.x, -half, half);
  l.y = std::clamp(l.y, -half, half);
  // Moves count only for the touch that began last on the square; a second finger that begins here
  // takes over from the first.
  if (e.phase == platform::TouchPhase::Began || (e.phase == platform::TouchPhase::Moved && e.id == v->squareTouch)) {
    if (e.phase == platform::TouchPhase::Began) {
      // With the focus set, the touch keeps coming after the finger leaves the square, and the
      // clamped position holds the marker at the edge.
      input.setFocus(v->square, e.id);
      v->squareTouch = e.id;
    }
    v->squareMarker->x = l.x;
    v->squareMarker->y = l.y;
    updateColor(*v);
  } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
    input.setFocus(nullptr, e.id);
    if (e.id == v->squareTouch) v->squareTouch = 0;
    updateColor(*v);
  }
  return true;
}

bool ColorPicker::onHue(const ViewPtr& v, Event& e) {
  if (!live(v)) return true;
  auto& input = run_.runtime().input();
  const float b = unit_, hm = v->hueMarker->height() / 2;
  platform::Point l = v->group->contentToLocal(e.x, e.y);
  float markerY = std::clamp(l.y, -b / 2 + hm, b / 2 - hm);
  if (e.phase == platform::TouchPhase::Began || (e.phase == platform::TouchPhase::Moved && e.id == v->hueTouch)) {
    if (e.phase == platform::TouchPhase::Began) {
      input.setFocus(v->hueBar, e.id);
      v->hueTouch = e.id;
    }
    v->hueMarker->y = markerY;
    // Uses the finger's position and not markerY, which stops short of the bar's ends.
    setHueAt(*v, std::clamp(l.y + b / 2, 0.0f, b));
    updateColor(*v);
  } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
    v->hueMarker->y = markerY;
    input.setFocus(nullptr, e.id);
    if (e.id == v->hueTouch) v->hueTouch = 0;
  }
  return true;
}

bool ColorPicker::onOpacity(const ViewPtr& v, Event& e) {
  if (!live(v)) return true;
  auto& input = run_.runtime().input();
  const float b = unit_, om = v->opacityMarker->width() / 2;
  platform::Point l = v->group->contentToLocal(e.x, e.y);
  bool ends = e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled;
  if (e.phase == platform::TouchPhase::Began || (e.phase == platform::TouchPhase::Moved && e.id == v->opacityTouch) || ends) {
    if (e.phase == platform::TouchPhase::Began) {
      input.setFocus(v->opacityBar, e.id);
      v->opacityTouch = e.id;
    }
    v->opacityMarker->x = std::clamp(l.x, -b / 2 + om, b / 2 - om);
    // Maps -b/2 to b/2 onto 0 to 1, so l.x = b/4 gives 0.75. Taken from the finger and not from
    // the marker, it can reach both 0 and 1.
    alpha_ = std::clamp((l.x + b / 2) / b, 0.0f, 1.0f);
    updateColor(*v);
    if (ends) {
      input.setFocus(nullptr, e.id);
      if (e.id == v->opacityTouch) v->opacityTouch = 0;
    }
  }
  return true;
}

void ColorPicker::close() {
  if (isOpen()) closeView(current_);
}

void ColorPicker::closeView(const ViewPtr& v) {
  if (!v || v->closing) return;
  // Set first, so that a second tap or a touch during the slide finds the picker no longer live.
  v->closing = true;
  // Owns the view until the slide ends, because a new show may replace current_ in the meantime.
  closing_.push_back(v);
  auto& tweens = run_.runtime().tweens();
  platform::TweenParams out;
  out.time = kSlideMs;
  out.tag = kTweenTag;
  tweens.to(v->backdrop, platform::TweenParams(out).set(Prop::Alpha, 0));
  std::weak_ptr<View> weak = v;
  // Set after the backdrop's tween got its copy of out, so the clean-up hangs on the group's tween
  // alone.
  out.onComplete = [this, weak](platform::DisplayObject&) {
    auto view = weak.lock();
    if (!view) return;
    view->group->removeSelf();
    view->backdrop->removeSelf();
    std::erase(closing_, view);
  };
  tweens.to(v->group, out.set(Prop::Y, cy_ + screenH_).set(Prop::Alpha, 0));
  // The colour goes out at once, before the panel has slid away.
  Listener listener = v->listener;
  // By now isOpen is false, and the local copy of the listener stays valid whatever the call does
  // to the view.
  if (listener) listener(red_, green_, blue_, alpha_);
}

void ColorPicker::removeAll() {
  auto all = closing_;
  // A closed picker that has not been replaced can be in both closing_ and current_, so removeSelf
  // must bear a second call.
  if (current_) all.push_back(current_);
  for (auto& v : all) {
    if (v->group) v->group->removeSelf();
    if (v->backdrop) v->backdrop->removeSelf();
  }
  // Releasing the views lets the weak pointers in the tween completions expire; a completion that
  // fires later returns before it uses this picker.
  closing_.clear();
  current_.reset();
}

}  // namespace tamsel
