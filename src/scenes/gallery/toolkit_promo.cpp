// Gallery host "toolkit_promo": the toolkit's promotion and gate builders: a banner of the
// maker's apps, a one-app card, the rating card, a gate frame, and the full-screen gate, which
// keeps taps from the store link beneath it.
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/globals.hpp"

namespace scenes::gallery {

namespace {

// Stacks the promotion cards from the top down, each placed from the one above, with a last row
// that holds a gate frame and two plates. Taps on the banner, cards and plates write to the status
// line and open no store. The full gate is created only when its plate is tapped, and the store
// link plate beneath it shows whether taps get through.
class ToolkitPromoHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& ui = run_.use<tamsel::ui::UI>();
    auto& g = run_.use<tamsel::Globals>();
    float cx = (area.xMin + area.xMax) / 2;
    // The unit of the whole column. With g.h at 480 it is 80, and from area.yMin = 40 the banner
    // lands at 86, the card at 134, the rating card at 222 and the last row at 338.
    float band = g.h / 6;

    std::vector<tamsel::ui::PromoEntry> apps;
    for (const char* pack : {"animals", "vehicles", "fruits", "music", "space", "sea", "shapes"})
      apps.push_back({std::string("Resource/packs/") + pack + "/icon.png", platform::Folder::Resource, pack,
                      std::string("com.pellomar.") + pack, ""});
    auto banner = ui.crossPromoBanner(apps, [this](platform::Event& e) {
      // One handler serves all the icons and reads the package from the one tapped. The event
      // holds its target weakly, so an icon already gone gives no note.
      if (auto icon = e.target.lock()) note("banner: " + platform::textOf(icon->fields["packageName"]));
    });
    banner->name = "gallery_banner";
    banner->x = cx;
    banner->y = area.yMin + band / 2 + 6;
    view.insert(banner);

    auto card = ui.crossPromoBait({"Resource/packs/space/icon.png", platform::Folder::Resource, "Pellomar Space",
                                   "com.pellomar.space", ""},
                                  [this](platform::Event&) { note("card: com.pellomar.space"); });
    card->name = "gallery_card";
    card->x = cx;
    card->y = banner->y + band / 2 + 8;
    view.insert(card);

    auto rate = ui.rateGame([this](platform::Event&) { note("rating card"); });
    rate->name = "gallery_rate_card";
    rate->x = cx;
    rate->y = card->y + band + 8;
    view.insert(rate);

    float rowY = rate->y + band + 36;
    auto frame = ui.parentGate(110, 56);
    frame->name = "gallery_gate_frame";
    // A margin of 12 plus half the frame's width of 110; the plates opposite use half of their 120
    // in the same way.
    frame->x = area.xMin + 12 + 55;
    frame->y = rowY;
    view.insert(frame);
    // The plates are 40 high and sit 24 above and below rowY, which leaves 8 between them.
    actionButton(run_, view, "gallery_full_gate", "Full gate", area.xMax - 12 - 60, rowY - 24, 120, [this] {
      run_.use<tamsel::ui::UI>().createParentGate([this] { note("gate passed"); });
      note("gate open");
    });
    actionButton(run_, view, "gallery_store_link", "Store link", area.xMax - 12 - 60, rowY + 24, 120,
                 [this] { note("store link opened"); }, "#3E9A52");
  }
};

}  // namespace

GALLERY_DEFINE_HOST(toolkit_promo, ToolkitPromoHost)

}  // namespace scenes::gallery
