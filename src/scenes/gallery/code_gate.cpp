// Gallery host "code_gate": the parental gate drawn in code. "Open twice" asks for a second gate
// while the first is open, which answers the open one.
#include "scenes/gallery/host.hpp"
#include "scenes/gallery/toolkit_controls.hpp"
#include "tamsel/widgets/popup_parent_gate.hpp"

namespace scenes::gallery {

namespace {

using tamsel::widgets::PopupParentGate;

class CodeGateHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    float cx = (area.xMin + area.xMax) / 2;
    actionButton(run_, view, "gallery_open_gate", "Open the gate", cx, area.yMin + 50, 200, [this] { open(); });
    actionButton(run_, view, "gallery_open_gate_twice", "Open twice", cx, area.yMin + 110, 200, [this] {
      open();
      run_.runtime().timers().performWithDelay(300, [this](platform::TimerEvent&) { open(); });
    });
  }

 private:
  void open() {
    run_.use<PopupParentGate>().openParentGate([this] { note("passed"); });
    note("gate open: " + run_.use<PopupParentGate>().question());
  }
};

}  // namespace

GALLERY_DEFINE_HOST(code_gate, CodeGateHost)

}  // namespace scenes::gallery
