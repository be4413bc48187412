// Gallery host "consent": the consent popup with the string table's texts; either answer
// closes it here.
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/Translation.hpp"
#include "tamsel/popups/consent_popup.hpp"

namespace scenes::gallery {

namespace {

class ConsentHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    float cx = (area.xMin + area.xMax) / 2;
    actionButton(run_, view, "gallery_ask_consent", "Ask for consent", cx, area.yMin + 50, 200, [this] { ask(); });
  }
  void start() override { ask(); }

 private:
  void ask() {
    // popup_ still points to the last popup after it was closed, so a null check alone would allow
    // just one popup per host. While one is open, a further tap on the button changes nothing.
    if (popup_ && !popup_->isRemoved()) return;
    auto& strings = run_.use<tamsel::Translation>();
    // Makes one tap handler per answer, each with its own copy of the text to note. The handlers
    // are built before popup_ is assigned, so they read it through this at the time of the tap.
    auto answer = [this](const std::string& what) {
      return [this, what](platform::Event&) {
        note(what);
        if (popup_) popup_->removeSelf();
      };
    };
    popup_ = run_.use<tamsel::popups::ConsentPopup>().create(strings.getString(50), strings.getString(51),
                                                             strings.getString(52), strings.getString(53),
                                                             answer("accepted"), answer("learn more"));
    run_.runtime().display().stage().insert(popup_);
  }

  platform::GroupPtr popup_;
};

}  // namespace

GALLERY_DEFINE_HOST(consent, ConsentHost)

}  // namespace scenes::gallery
