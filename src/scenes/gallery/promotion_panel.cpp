// Gallery host "promotion_panel": the one-app promotion panel in the bottom-right corner, as a
// game screen would show it. Its action opens the focused app's store page or the more-games
// scene, behind the parental gate while the gate is on; a switch here turns the gate on and off.
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/crosspromo/CrossPromoWidget.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace scenes::gallery {

namespace {

class PromotionPanelHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    float cx = (area.xMin + area.xMax) / 2;
    gate_ = platform::newGroup(&view);
    gate_->name = "gallery_gate_switch";
    gate_->x = cx;
    gate_->y = area.yMin + 50;
    auto plate = platform::newRoundedRect(gate_.get(), 0, 0, 200, 44, 10);
    plate->fill = platform::paintFromHex("#4A7FC1");
    gateText_ = platform::newText(gate_.get(), "", 0, 0, fonts.defaultFont, 18);
    gate_->addEventListener(platform::EventType::Tap, [this](platform::Event&) {
      auto& state = run_.use<tamsel::configuration::State>();
      state.useParentGate(!platform::truthy(state.isUsingParentGate()));
      showGate();
      return true;
    });
    showGate();

    auto panel = run_.use<tamsel::crosspromo::CrossPromoWidget>().newPanel();
    panel->name = "promotion_panel";
    view.insert(panel);
    if (panel->numChildren() == 0)
      note("no house ad: no maker's server is set");
    else
      note("the panel opens a store page or more games");
  }

 private:
  void showGate() {
    bool on = platform::truthy(run_.use<tamsel::configuration::State>().isUsingParentGate());
    if (gateText_) gateText_->setText(on ? "parental gate: on" : "parental gate: off");
  }

  platform::GroupPtr gate_;
  std::shared_ptr<platform::Text> gateText_;
};

}  // namespace

GALLERY_DEFINE_HOST(promotion_panel, PromotionPanelHost)

}  // namespace scenes::gallery
