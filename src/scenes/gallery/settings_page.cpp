// Gallery host "settings_page": the older settings page to the right of a side column, as the
// peg puzzle's side menu opens it. The column opens the page (with or without its own close
// button) and closes it; closing the page also closes its parental gate.
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/components/settings/SettingsPage.hpp"

namespace scenes::gallery {

namespace {

using tamsel::components::settings::Settings;

constexpr float kColumn = 84;

class SettingsPageHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    area_ = area;
    float x = area.xMin + kColumn / 2 + 4;
    actionButton(run_, view, "gallery_open_page", "Open", x, area.yMin + 40, kColumn - 8, [this] { open(false); });
    actionButton(run_, view, "gallery_open_page_close", "Open with X", x, area.yMin + 90, kColumn - 8,
                 [this] { open(true); });
    actionButton(run_, view, "gallery_close_page", "Close", x, area.yMin + 140, kColumn - 8, [this] {
      if (page_) page_->destroy();
    }, "#C14A4A");
  }
  void start() override { open(false); }
  void cleanUp() override {
    if (page_) page_->destroy();
    page_.reset();
  }

 private:
  void open(bool closeButton) {
    if (page_ && page_->isOpen()) page_->destroy();
    tamsel::components::PageCallbacks callbacks;
    callbacks.destroy = [this] { note("page closed"); };
    tamsel::components::UIManager::Options options;
    options.descriptionName = Settings::kLayout;
    options.imageSheetName = Settings::kImage;
    float left = area_.xMin + kColumn;
    options.targetWidth = area_.xMax - left - 8;
    options.targetHeight = area_.height() - 40;
    options.centerPosX = left + options.targetWidth / 2;
    options.centerPosY = area_.yMin + 10 + options.targetHeight / 2;
    page_ = Settings::create(run_, "app_settings_popup", callbacks, options, closeButton);
    note(closeButton ? "page open, with its close button" : "page open");
  }

  platform::Bounds area_;
  std::shared_ptr<Settings> page_;
};

}  // namespace

GALLERY_DEFINE_HOST(settings_page, SettingsPageHost)

}  // namespace scenes::gallery
