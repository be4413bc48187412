#pragma once
// engines.scratch.FilterEffects: what the cover over a scratch picture looks like. It holds the
// device's list of cover effects, keeps the current one for the whole run in the global
// `scratchMode` (1-based), and builds the cover layer of a picture: a tinted pattern
// ("solidColor") or a copy of the picture under a fill filter.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/run.hpp"

namespace engines::scratch {

using ImagePtr = std::shared_ptr<platform::Image>;

// A cover layer as getCurrentEffect answers it: centred on (0, 0) and in no group.
struct CoverLayer {
  ImagePtr layer;                      // nullptr when its image file could not be loaded (logged)
  std::string effect;                  // the effect name
  std::optional<platform::Color> tint; // only for "solidColor": red, green, blue 0..1
};

class FilterEffects {
 public:
  static constexpr const char* TAG = "SCRATCH EFFECTS";
  static constexpr const char* PATTERNS[3] = {"engines/scratch/assets/patterns_stars.jpg",
                                              "engines/scratch/assets/patterns_paws.jpg",
                                              "engines/scratch/assets/patterns_crosshairs.jpg"};

  // The effect list of the device; `scratchMode` becomes 1 unless it already holds a position
  // within the list.
  explicit FilterEffects(platform::Run& run);

  // The list for a device: seven effects with high-precision fragment shaders off iOS, else six
  // (no "crystallize").
  static std::vector<std::string> effectList(bool highPrecisionShaders, bool oniOS);

  const std::vector<std::string>& effects() const { return effects_; }
  // The next effect of the list, the first after the last; `scratchMode` follows.
  void nextEffect();
  const std::string& getCurrentEffectName() const { return current_; }

  // A new cover layer of the current effect for a picture shown at imageWidth x imageHeight.
  CoverLayer getCurrentEffect(const std::string& imagePath, float imageWidth, float imageHeight);

  // The "solidColor" layer: one of the three patterns at random, covering the box, with a
  // random tint multiplied on; the layer is nullptr when the pattern cannot be loaded.
  std::pair<ImagePtr, platform::Color> createColoredLayer(float imageWidth, float imageHeight);
  // Each puts one fill filter on the layer and answers it (nullptr stays nullptr).
  ImagePtr createBlackAndWhiteLayer(ImagePtr layer);
  ImagePtr createSwirlLayer(ImagePtr layer);
  ImagePtr createOpTileLayer(ImagePtr layer);
  ImagePtr createBulgeLayer(ImagePtr layer);
  ImagePtr createCrystallizeLayer(ImagePtr layer);
  ImagePtr createInvertLayer(ImagePtr layer);
  // Filters no effect list offers; they never serve a cover.
  ImagePtr createFrostedGlassLayer(ImagePtr layer);
  ImagePtr createSepiaLayer(ImagePtr layer);

 private:
  ImagePtr loadCovering(const std::string& path, float w, float h);
  ImagePtr filtered(const std::string& effect, ImagePtr layer);
  int randomInt(int lo, int hi);

  platform::Run& run_;
  std::vector<std::string> effects_;
  std::string current_;
};

}  // namespace engines::scratch
