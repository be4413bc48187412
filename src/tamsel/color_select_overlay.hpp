#pragma once
// tamsel.color_select_overlay: a full-screen, vertically scrolling sheet of colour swatches
// (the colours already used, black, white, a random swatch, then every shade of every palette
// family) from which one tap chooses a colour. Logs under "COLOR SELECT OVERLAY".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/run.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "tamsel/material_palette.hpp"

namespace tamsel {

class ColorSelectOverlay {
 public:
  static constexpr const char* kTag = "COLOR SELECT OVERLAY";
  static constexpr const char* kRandom = "random";
  static constexpr int kPerRow = 7;
  // Called with the chosen swatch's colour text ("random" for the random swatch).
  using Callback = std::function<void(const std::string&)>;

  // Reads the palette.
  explicit ColorSelectOverlay(platform::Run& run);
  ~ColorSelectOverlay();
  ColorSelectOverlay(const ColorSelectOverlay&) = delete;
  ColorSelectOverlay& operator=(const ColorSelectOverlay&) = delete;

  // The overlay's group, made on the stage above every scene. It stays until the callback's
  // handler or the close button removes it. The module keeps only the latest callback.
  platform::GroupPtr newOverlay(Callback callback, const std::vector<std::string>& usedColors = {});
  // Takes every overlay this module made off the stage (a host leaving).
  void removeOverlays();

  const std::vector<PaletteFamily>& palette() const { return palette_; }
  // The swatches of the latest overlay, in order; each holds its colour text in fields["color"].
  const std::vector<platform::GroupPtr>& swatches() const { return swatches_; }
  std::shared_ptr<platform::widgets::ScrollView> scrollView() const { return scroll_.lock(); }
  // The side of a swatch: (0.8 w - 40) / 7.
  float swatchSize() const;

 private:
  platform::GroupPtr makeSwatch(const std::string& color, float c);
  bool onSwatch(platform::Event& e);

  platform::Run& run_;
  std::vector<PaletteFamily> palette_;
  Callback callback_;
  std::vector<platform::GroupPtr> swatches_;
  std::vector<std::weak_ptr<platform::Group>> overlays_;
  std::weak_ptr<platform::widgets::ScrollView> scroll_;
};

}  // namespace tamsel
