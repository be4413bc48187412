// Gallery host "pause_menu": the older pause panel over a paused scene. Resume closes it, quit
// closes it and goes back to the gallery, "Pause" opens it again.
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/components/pause/PauseMenu.hpp"

namespace scenes::gallery {

namespace {

using tamsel::components::pause::PauseMenu;

// Shows a pause panel as soon as the host starts and offers a button that shows it again. build()
// keeps the area, because open() needs it later to size the panel. start() and the button both go
// through open(), which builds a new panel unless one is already showing. The panel's callbacks
// close it but leave pause_ set, so open() tests isOpen() and not just the pointer.
class PauseMenuHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    area_ = area;
    float cx = (area.xMin + area.xMax) / 2;
    actionButton(run_, view, "gallery_pause", "Pause", cx, area.yMin + 30, 140, [this] { open(); });
  }
  void start() override { open(); }
  void cleanUp() override {
    if (pause_) pause_->destroy();
    pause_.reset();
  }

 private:
  void open() {
    if (pause_ && pause_->isOpen()) return;
    tamsel::components::PageCallbacks callbacks;
    callbacks.resume = [this] {
      note("resumed");
      pause_->destroy();
    };
    callbacks.quit = [this] {
      note("quit");
      pause_->destroy();
      goBack();
    };
    tamsel::components::UIManager::Options options;
    options.descriptionName = PauseMenu::kLayout;
    options.imageSheetName = PauseMenu::kImage;
    options.targetWidth = area_.width() * 0.8f;
    // The panel's box starts 60 below the top, clear of the button's row, and ends 10 above the
    // bottom. For a height of 470 the box is 400, the target height 380 and the centre yMin + 260.
    options.targetHeight = (area_.height() - 70) * 0.95f;
    options.centerPosX = (area_.xMin + area_.xMax) / 2;
    options.centerPosY = area_.yMin + 60 + (area_.height() - 70) / 2;
    options.blockTouch = true;
    pause_ = PauseMenu::create(run_, "pause", callbacks, options);
    note("paused");
  }

  platform::Bounds area_;
  std::shared_ptr<PauseMenu> pause_;
};

}  // namespace

GALLERY_DEFINE_HOST(pause_menu, PauseMenuHost)

}  // namespace scenes::gallery
