// Gallery host "code_settings": the settings popup drawn in code, with its sound and parental
// gate toggles and its privacy-policy and rate links.
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/widgets/popup_settings.hpp"

namespace scenes::gallery {

namespace {

class CodeSettingsHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    float cx = (area.xMin + area.xMax) / 2;
    actionButton(run_, view, "gallery_open_settings", "Open settings", cx, area.yMin + 50, 200, [this] {
      run_.use<tamsel::widgets::PopupSettings>().openSettings();
      note("settings open");
    });
  }
  void start() override {
    run_.use<tamsel::widgets::PopupSettings>().openSettings();
    note("settings open");
  }
};

}  // namespace

GALLERY_DEFINE_HOST(code_settings, CodeSettingsHost)

}  // namespace scenes::gallery
