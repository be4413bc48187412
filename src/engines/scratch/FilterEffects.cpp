/*
 * Builds cover layers by effect name: getCurrentEffect loads either a random pattern or the
 * picture itself, and filtered passes the picture to the method that sets its filter. The
 * constructor takes the name from the global position, and nextEffect writes the new position
 * back, so an instance made later starts with the same effect. The names in effectList and the
 * branches of filtered have to agree, because an unmatched name is logged and leaves the layer
 * unfiltered.
 */
#include "engines/scratch/FilterEffects.hpp"

#include <random>

#include "tamsel/ui/ui.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::scratch {

using platform::FillEffect;
using platform::Json;

namespace {

// The null check lets a failed load pass through every create method. The effect is assigned, not
// added, so a second filter on the same layer replaces the first.
ImagePtr withEffect(ImagePtr layer, const char* name, Json params = Json::object()) {
  if (layer) layer->fillEffect = FillEffect{name, std::move(params)};
  return layer;
}

}  // namespace

// The order matters, because the global setting stores a position and not a name: "invert" is 7 in
// the longer list and 6 in the shorter.
std::vector<std::string> FilterEffects::effectList(bool highPrecisionShaders, bool oniOS) {
  if (highPrecisionShaders && !oniOS)
    return {"solidColor", "blackAndWhite", "swirl", "opTile", "bulge", "crystallize", "invert"};
  return {"solidColor", "blackAndWhite", "swirl", "opTile", "bulge", "invert"};
}

FilterEffects::FilterEffects(platform::Run& run) : run_(run) {
  auto& g = run.use<tamsel::Globals>();
  bool precise = platform::truthy(run.runtime().system().getInfo("gpuSupportsHighPrecisionFragmentShaders"));
  effects_ = effectList(precise, g.oniOS);
  const auto& mode = g.scratchMode;
  // Both bounds are needed: 0 would pass the size test and then index before the first entry, and
  // a 7 kept for the longer list does not fit one of six.
  bool usable = mode && *mode >= 1 && static_cast<size_t>(*mode) <= effects_.size();
  // Storing the fallback also ensures that the next line has a value to read.
  if (!usable) g.scratchMode = 1;
  current_ = effects_[static_cast<size_t>(*g.scratchMode) - 1];
}

void FilterEffects::nextEffect() {
  size_t position = 0;  // 1-based; 0 when the current name is not in the list
  for (size_t i = 0; i < effects_.size(); ++i)
    if (effects_[i] == current_) position = i + 1;
  // With six effects, position 6 gives 7, which is past the end, so next becomes 1. An unlisted
  // name leaves position at 0 and also leads to 1.
  size_t next = position + 1 <= effects_.size() ? position + 1 : 1;
  current_ = effects_[next - 1];
  run_.use<tamsel::Globals>().scratchMode = static_cast<int>(next);
}

// Both bounds are included, and the numbers come from the run's shared generator.
int FilterEffects::randomInt(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(run_.runtime().random());
}

ImagePtr FilterEffects::loadCovering(const std::string& path, float w, float h) {
  auto image = run_.runtime().display().newImage(nullptr, path);
  if (!image) {
    run_.use<tamsel::Logger>().error(TAG, "cannot load the cover image", path);
    return nullptr;
  }
  tamsel::ui::UI::resize(*image, w, h, true);
  image->x = 0;
  image->y = 0;
  return image;
}

std::pair<ImagePtr, platform::Color> FilterEffects::createColoredLayer(float imageWidth, float imageHeight) {
  ImagePtr layer = loadCovering(PATTERNS[randomInt(1, 3) - 1], imageWidth, imageHeight);
  // Each channel is a whole percentage, so a draw of 37 gives 0.37. The braces fix the order of
  // the draws as red, green, blue, after the one for the pattern. The tint is returned even when
  // no layer could be loaded.
  platform::Color tint{randomInt(0, 100) / 100.0f, randomInt(0, 100) / 100.0f, randomInt(0, 100) / 100.0f, 1};
  if (layer) layer->tint = tint;
  return {layer, tint};
}

CoverLayer FilterEffects::getCurrentEffect(const std::string& imagePath, float imageWidth, float imageHeight) {
  if (current_.empty()) current_ = "solidColor";
  // This effect covers the box with a pattern, so imagePath is not used and the picture is not
  // loaded.
  if (current_ == "solidColor") {
    auto [layer, tint] = createColoredLayer(imageWidth, imageHeight);
    return {layer, current_, tint};
  }
  return {filtered(current_, loadCovering(imagePath, imageWidth, imageHeight)), current_, std::nullopt};
}

ImagePtr FilterEffects::filtered(const std::string& effect, ImagePtr layer) {
  if (effect == "blackAndWhite") return createBlackAndWhiteLayer(layer);
  if (effect == "swirl") return createSwirlLayer(layer);
  if (effect == "opTile") return createOpTileLayer(layer);
  if (effect == "bulge") return createBulgeLayer(layer);
  if (effect == "crystallize") return createCrystallizeLayer(layer);
  if (effect == "invert") return createInvertLayer(layer);
  run_.use<tamsel::Logger>().error(TAG, "unknown cover effect", effect);
  return layer;
}

ImagePtr FilterEffects::createBlackAndWhiteLayer(ImagePtr layer) { return withEffect(layer, "filter.grayscale"); }
ImagePtr FilterEffects::createSwirlLayer(ImagePtr layer) {
  return withEffect(layer, "filter.swirl", {{"intensity", 0.4}});
}
ImagePtr FilterEffects::createOpTileLayer(ImagePtr layer) {
  return withEffect(layer, "filter.opTile", {{"tileSize", 20}, {"angle", 0}, {"scale", 5}});
}
ImagePtr FilterEffects::createBulgeLayer(ImagePtr layer) {
  return withEffect(layer, "filter.bulge", {{"intensity", 1.7}});
}
ImagePtr FilterEffects::createCrystallizeLayer(ImagePtr layer) {
  return withEffect(layer, "filter.crystallize", {{"tiles", 32}});
}
ImagePtr FilterEffects::createInvertLayer(ImagePtr layer) { return withEffect(layer, "filter.invert"); }
ImagePtr FilterEffects::createFrostedGlassLayer(ImagePtr layer) { return withEffect(layer, "filter.frostedGlass"); }
ImagePtr FilterEffects::createSepiaLayer(ImagePtr layer) {
  return withEffect(layer, "filter.sepia", {{"intensity", 1}});
}

}  // namespace engines::scratch
