#pragma once
// tamsel.widgets.HorizontalBar: a horizontal scrolling tray (the jigsaw's piece tray). Objects
// are scaled to 0.9 of the tray's height and laid out left to right with the margin between
// them; taking one out slides the later ones towards the start over 200 ms and fits the scroll
// range. The last object out hides the tray (it slides down by its height and turns fully
// transparent). Log tag "H-BAR".
#include <memory>

#include "tamsel/widgets/tray.hpp"

namespace tamsel::widgets {

class HorizontalTray : public Tray {
 public:
  HorizontalTray(platform::Run& run, const platform::widgets::ScrollViewOptions& view, TraySettings settings)
      : Tray(run, Axis::Horizontal, view, settings) {}
  void hide() override;
  // Fits the scroll range to the objects and scrolls the content to fit (210 ms); after a
  // removal that leaves every object within the tray's width, the tray stops scrolling.
  void updateRightPadding(bool isPurge = false);

 protected:
  void place(platform::DisplayObject& obj, const platform::DisplayObject* previous) override;
  void afterAdd(platform::DisplayObject&) override { updateRightPadding(false); }
  void afterShift(platform::DisplayObject&, bool) override {}
  void onShiftComplete() override { updateRightPadding(true); }
  void logRemoval() override;
};

class HorizontalBar {
 public:
  static constexpr const char* kTag = "H-BAR";
  explicit HorizontalBar(platform::Run& run) : run_(run) {}
  // The tray: `height` + 1 high, its top edge at `bottom` minus that (else `top`), its left
  // edge at `left` (else `right` - `width`). Not inserted anywhere.
  std::shared_ptr<HorizontalTray> create(const TrayOptions& options);

 private:
  platform::Run& run_;
};

}  // namespace tamsel::widgets
