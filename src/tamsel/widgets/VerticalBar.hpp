#pragma once
// tamsel.widgets.VerticalBar: a vertical scrolling tray (the tile puzzle's tile tray). Objects
// keep their size and are laid out top to bottom with the margin between them; taking one out
// slides the later ones up over 200 ms. The last object out hides the tray (it slides out to
// the right and stays visible).
#include <memory>

#include "tamsel/widgets/tray.hpp"

namespace tamsel::widgets {

class VerticalTray : public Tray {
 public:
  VerticalTray(platform::Run& run, const platform::widgets::ScrollViewOptions& view, TraySettings settings)
      : Tray(run, Axis::Vertical, view, settings) {}
  void hide() override;

 protected:
  void place(platform::DisplayObject& obj, const platform::DisplayObject* previous) override;
  void afterAdd(platform::DisplayObject& obj) override;
  void beforeRemove(platform::DisplayObject& obj, bool wasLast) override;
  void afterShift(platform::DisplayObject& removed, bool wasLast) override;
};

class VerticalBar {
 public:
  explicit VerticalBar(platform::Run& run) : run_(run) {}
  // The tray: `height` high, its top edge at `bottom` minus that (else `top`), its left edge at
  // `left` (else `right` - `width`). Not inserted anywhere.
  std::shared_ptr<VerticalTray> create(const TrayOptions& options);

 private:
  platform::Run& run_;
};

}  // namespace tamsel::widgets
