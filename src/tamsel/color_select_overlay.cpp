/*
 * Builds a full-screen sheet of swatches and passes the colour text of the chosen one to the
 * callback. newOverlay lays out the sections row by row, and makeSwatch stores each colour in its
 * group's fields, where onSwatch reads it when the touch ends. A vertical drag that starts on a
 * swatch is handed to the scroll view instead. Overlays are held by weak pointers for later
 * removal, while callback_, swatches_ and scroll_ belong to the latest one.
 */
#include "tamsel/color_select_overlay.hpp"

#include <cmath>

#include "platform/display/shapes.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"

namespace tamsel {

using platform::Event;

namespace {

constexpr float kGap = 5;          // between swatches of a row
constexpr float kRowGap = 1;       // between rows
constexpr float kSectionGap = 10;  // added between sections
constexpr float kTop = 10;
// A move farther than this above or below the touch's start scrolls the sheet.
constexpr float kScrollSlop = 10;

bool swallow(Event&) { return true; }

}  // namespace

ColorSelectOverlay::ColorSelectOverlay(platform::Run& run) : run_(run), palette_(loadPalette(run, kTag)) {}

ColorSelectOverlay::~ColorSelectOverlay() { removeOverlays(); }

// Seven swatches and eight gaps share 80% of the width: w = 1000 gives (800 - 40) / 7, about
// 108.6.
float ColorSelectOverlay::swatchSize() const {
  return (0.8f * run_.use<Globals>().w - kGap * (kPerRow + 1)) / kPerRow;
}

platform::GroupPtr ColorSelectOverlay::makeSwatch(const std::string& color, float c) {
  auto& display = run_.runtime().display();
  auto swatch = platform::newGroup();
  swatch->name = "swatch_" + color;
  swatch->fields["color"] = color;
  display.newImageRect(swatch.get(), "assets/color_outline.png", c, c);
  if (color == kRandom) {
    display.newImageRect(swatch.get(), "assets/color_random.png", c, c);
  } else if (auto image = display.newImageRect(swatch.get(), "assets/color.png", c, c)) {
    auto value = platform::parseColor(color);
    if (!value) run_.use<Logger>().warning(kTag, "Not a colour: " + color);
    // A text that cannot be parsed shows as white, but the swatch still answers with that text
    // when chosen.
    image->tint = value.value_or(platform::Color{1, 1, 1, 1});
  }
  if (swatch->numChildren() == 0) {
    // Without its pictures a swatch would not take touches at all: draw a plain square.
    auto plain = platform::newRect(swatch.get(), 0, 0, c, c);
    plain->fill = platform::paintFromHex(color == kRandom ? "#808080" : color);
  }
  swatch->addEventListener(platform::EventType::Touch, [this](Event& e) { return onSwatch(e); });
  return swatch;
}

bool ColorSelectOverlay::onSwatch(Event& e) {
  auto swatch = e.target.lock();
  if (!swatch) return true;
  auto& input = run_.runtime().input();
  if (e.phase == platform::TouchPhase::Began) {
    input.setFocus(swatch, e.id);
  } else if (e.phase == platform::TouchPhase::Moved) {
    // Only vertical distance counts, so a sideways slide still chooses the colour on release. The
    // swatch gives up the focus before the scroll view takes it, and so the end of a scroll does
    // not choose a colour.
    if (std::fabs(e.y - e.yStart) > kScrollSlop) {
      input.setFocus(nullptr, e.id);
      if (auto view = scroll_.lock()) view->takeFocus(e);
    }
  } else if (e.phase == platform::TouchPhase::Ended) {
    input.setFocus(nullptr, e.id);
    std::string color = swatch->fields.value("color", "");
    // The handler usually removes this overlay; keep the callback alive while it runs.
    Callback callback = callback_;
    if (callback) callback(color);
  }
  return true;
}

platform::GroupPtr ColorSelectOverlay::newOverlay(Callback callback, const std::vector<std::string>& usedColors) {
  callback_ = std::move(callback);
  auto& g = run_.use<Globals>();
  auto& rt = run_.runtime();
  auto overlay = platform::newGroup(&rt.display().stage());
  overlay->name = "colorSelectOverlay";
  overlays_.push_back(overlay);

  auto dark = platform::newRect(overlay.get(), g.centerX, g.centerY, g.w, g.h);
  dark->setFillColor(0, 0, 0);
  dark->alpha = 0.7f;
  // The dark layer consumes touches and taps so that the scene underneath does not react.
  dark->addEventListener(platform::EventType::Touch, swallow);
  dark->addEventListener(platform::EventType::Tap, swallow);

  platform::widgets::ScrollViewOptions o;
  o.width = g.w;
  o.height = g.h;
  o.x = g.centerX;
  o.y = g.centerY;
  o.horizontalScrollDisabled = true;
  auto scroll = platform::widgets::newScrollView(rt, o, overlay.get());
  scroll->name = "colorSelectSheet";
  scroll_ = scroll;

  const float c = swatchSize(), step = c + kGap;
  // Centre of the first column, measured from the sheet's left edge: for w = 1000, a margin of 100
  // plus half a swatch, about 154.3.
  const float x0 = (g.w - 0.8f * g.w) / 2 + c / 2;
  float y = kTop + c / 2;
  swatches_.clear();
  auto section = [&](const std::vector<std::string>& colors) {
    if (colors.empty()) return;
    for (size_t i = 0; i < colors.size(); ++i) {
      // Starts a new row before the 8th, 15th and so on; the test on i keeps the first swatch on
      // the section's own row.
      if (i > 0 && i % kPerRow == 0) y += step + kRowGap;
      auto swatch = makeSwatch(colors[i], c);
      swatch->x = x0 + static_cast<float>(i % kPerRow) * step;
      swatch->y = y;
      scroll->insert(swatch);
      swatches_.push_back(swatch);
    }
    // Moves y to the first row of the next section, which leaves 16 units between sections against
    // 6 between rows. An empty section returns earlier and leaves no gap.
    y += step + kRowGap + kSectionGap;
  };
  section(usedColors);
  section({"#000000", "#ffffff", kRandom});
  for (auto& family : palette_) section(family.colors);

  auto close = rt.display().newImageRect(overlay.get(), "assets/close.png", g.h / 7.2f, g.h / 7.2f);
  if (!close) {
    run_.use<Logger>().warning(kTag, "Image assets/close.png not found");
  } else {
    close->name = "colorSelectClose";
    // The button's side is h / 7.2, so h / 14.4 is half of it and its edges lie 10 units from the
    // screen's corner.
    close->x = g.rightSide - g.h / 14.4f - 10;
    close->y = g.topSide + g.h / 14.4f + 10;
    // A strong pointer here would make the overlay own itself through its child's handler. Closing
    // this way calls no callback.
    std::weak_ptr<platform::Group> weak = overlay;
    close->addEventListener(platform::EventType::Tap, [this, weak](Event&) {
      run_.use<sound::Sound>().loadAndPlaySoundFile("assets/sounds/swish2.mp3");
      if (auto o = weak.lock()) o->removeSelf();
      return true;
    });
    close->addEventListener(platform::EventType::Touch, swallow);
  }
  return overlay;
}

void ColorSelectOverlay::removeOverlays() {
  // Overlays that are already gone fail to lock and are skipped.
  for (auto& weak : overlays_)
    if (auto o = weak.lock()) o->removeSelf();
  overlays_.clear();
}

}  // namespace tamsel
