// Gallery host "reward_notice": the reward notice popup. OK answers without closing it; its
// close button closes it.
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/PopupManager.hpp"
#include "tamsel/globals.hpp"

namespace scenes::gallery {

namespace {

// Shows one popup at start and again from a button, never two at once. show() builds a new popup
// each time, unless the last one is still on screen, and sizes it from the smaller side of the
// screen.
class RewardNoticeHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    float cx = (area.xMin + area.xMax) / 2;
    actionButton(run_, view, "gallery_show_notice", "Show the notice", cx, area.yMin + 50, 200, [this] { show(); });
  }
  void start() override { show(); }
  void cleanUp() override {
    // popup_ stays set after the popup's own button has closed it, so the pointer alone doesn't
    // tell whether there is anything to hide.
    if (popup_ && popup_->popup->isShown()) popup_->hide();
    popup_.reset();
  }

 private:
  void show() {
    if (popup_ && popup_->popup->isShown()) return;
    tamsel::PopupCallbacks callbacks;
    callbacks.layers["OkButton"] = [this](platform::Event&) { note("OK: the notice stays until closed"); };
    popup_ = run_.use<tamsel::PopupManager>().newPopup("PuzzleRewardPopup", "reward", callbacks);
    auto& g = run_.use<tamsel::Globals>();
    // The square takes 90 % of the shorter side, so it fits either way up: 320 by 480 gives 288.
    float side = std::min(g.w, g.h) * 0.9f;
    // newPopup() may give nothing; show() then leaves popup_ empty, and the next tap tries again.
    if (popup_) popup_->show(side, side, g.centerX, g.centerY);
  }

  std::shared_ptr<tamsel::Popup> popup_;
};

}  // namespace

GALLERY_DEFINE_HOST(reward_notice, RewardNoticeHost)

}  // namespace scenes::gallery
