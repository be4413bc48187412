// Gallery host "colours": the colour picker on a button, with a swatch of the colour it answered,
// and the recent-colour panel over a small painting whose squares take the panel's selected
// colour when tapped (a random palette colour for the random slot).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/colorPicker.hpp"
#include "tamsel/color_select_overlay.hpp"
#include "tamsel/color_select_panel.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace scenes::gallery {

namespace {

constexpr int kSquares = 6;
constexpr float kSlot = 30;

std::string hexOf(float r, float g, float b) {
  char text[8];
  auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(r), byte(g), byte(b));
  return text;
}

class ColoursHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    float cx = (area.xMin + area.xMax) / 2;
    used_ = std::make_shared<std::vector<std::string>>();

    auto open = platform::newGroup(&view);
    open->name = "colours_picker";
    open->x = cx - 40;
    open->y = area.yMin + 30;
    auto plate = platform::newRoundedRect(open.get(), 0, 0, 150, 40, 10);
    plate->fill = platform::paintFromHex("#5B7DB1");
    platform::newText(open.get(), "pick a colour", 0, 0, fonts.defaultFont, 18);
    open->addEventListener(platform::EventType::Tap, [this](platform::Event&) {
      run_.use<tamsel::ColorPicker>().show(
          [this](float r, float g, float b, float a) {
            picked_ = {r, g, b, a};
            if (swatch_) swatch_->fill = platform::Paint::solid(picked_);
            char line[80];
            std::snprintf(line, sizeof line, "picked %.3f %.3f %.3f at %.3f", r, g, b, a);
            note(line);
          },
          picked_.r, picked_.g, picked_.b, picked_.a);
      return true;
    });
    swatch_ = platform::newCircle(&view, cx + 70, area.yMin + 30, 18);
    swatch_->name = "colours_picked";
    swatch_->fill = platform::Paint::solid(picked_);
    swatch_->setStrokeColor(0.2f, 0.2f, 0.2f);
    swatch_->strokeWidth = 2;

    // The paint button and eight slots across the screen.
    float slot = std::min(kSlot, (area.xMax - area.xMin - 20) / 9 - 10);
    auto& panel = run_.use<tamsel::ColorSelectPanel>();
    auto row = panel.newPanel(slot, area.xMin + 10 + slot / 2, area.yMin + 90, [this] { return used_; });
    view.insert(row);

    // The painting: a square of squares, each painted with the panel's colour on a tap.
    float side = std::min(area.xMax - area.xMin - 40, area.yMax - area.yMin - 160);
    float cell = side / kSquares, y0 = area.yMin + 130 + cell / 2, x0 = cx - side / 2 + cell / 2;
    for (int i = 0; i < kSquares * kSquares; ++i) {
      auto sq = platform::newRect(&view, x0 + static_cast<float>(i % kSquares) * cell,
                                  y0 + static_cast<float>(i / kSquares) * cell, cell - 2, cell - 2);
      sq->name = "colours_square_" + std::to_string(i + 1);
      sq->setFillColor(1, 1, 1);
      std::weak_ptr<platform::Rect> weak = sq;
      sq->addEventListener(platform::EventType::Tap, [this, weak](platform::Event&) {
        auto square = weak.lock();
        if (!square) return true;
        auto& panel = run_.use<tamsel::ColorSelectPanel>();
        auto c = panel.getSelectedColor();
        square->fill = platform::Paint::solid({c[0], c[1], c[2], c[3]});
        std::string hex = hexOf(c[0], c[1], c[2]);
        // The panel records into this list once its paint button has handed it over; keep it
        // up to date before that too.
        if (panel.usedColors() != used_) {
          std::erase(*used_, hex);
          used_->insert(used_->begin(), hex);
        }
        panel.addUsedColor(hex);
        note("painted " + square->name + " " + hex + "; " + std::to_string(panel.lastSelectedColors().size()) +
             " recent colours");
        return true;
      });
    }
    note("pick a colour, or choose one in the row and paint");
  }

  void cleanUp() override {
    run_.use<tamsel::ColorPicker>().removeAll();
    auto& panel = run_.use<tamsel::ColorSelectPanel>();
    panel.closeOverlay();
    panel.reset();
    run_.use<tamsel::ColorSelectOverlay>().removeOverlays();
    swatch_.reset();
  }

 private:
  platform::Color picked_{1, 0, 0, 1};
  std::shared_ptr<platform::Circle> swatch_;
  tamsel::ColorList used_;
};

}  // namespace

GALLERY_DEFINE_HOST(colours, ColoursHost)

}  // namespace scenes::gallery
