/*
 * Turns a loosely typed record into page options and lays a sheet's layers out on the stage. The
 * work is passed to SheetHandler in two steps, loading and then placing, with the optional touch
 * blocker created in between. The caller sees the results only through handleLayer, which may be
 * unset.
 */
#include "tamsel/scripts/ui/UIManager.hpp"

#include "platform/display/shapes.hpp"
#include "tamsel/scripts/ui/sheetHandler.hpp"

namespace tamsel::scripts::ui {

using platform::Json;

namespace {

// A missing or non-number value leaves out untouched, which is how the defaults in Options
// survive.
void readNumber(const Json& record, const char* key, float& out) {
  if (const Json* v = platform::member(record, key); v && v->is_number()) out = v->get<float>();
}

void readText(const Json& record, const char* key, std::string& out) {
  if (const Json* v = platform::member(record, key); v && v->is_string()) out = v->get<std::string>();
}

}  // namespace

UIManager::Options UIManager::Options::fromRecord(const Json& record) {
  Options o;
  // Read in this order so that descriptionName wins when a record holds both keys.
  readText(record, "luaName", o.descriptionName);
  readText(record, "descriptionName", o.descriptionName);
  readText(record, "imageSheetName", o.imageSheetName);
  readNumber(record, "targetWidth", o.targetWidth);
  readNumber(record, "targetHeight", o.targetHeight);
  readNumber(record, "centerPosX", o.centerPosX);
  readNumber(record, "centerPosY", o.centerPosY);
  o.blockTouch = platform::truthy(platform::member(record, "blockTouch"));
  return o;
}

void UIManager::createSheet(platform::Run& run, const Options& options) {
  auto& handler = run.use<SheetHandler>();
  // Load first: a missing sheet must not leave a blocker behind.
  Sheet sheet = handler.createSheet(options.descriptionName, options.imageSheetName);
  const auto& handleLayer = options.callbacks.handleLayer;
  if (options.blockTouch) {
    auto blocker = platform::newRect(&run.runtime().display().stage(), options.centerPosX, options.centerPosY,
                                     options.targetWidth, options.targetHeight);
    blocker->fill = platform::Paint::solid({0, 0, 0, 1});
    blocker->alpha = 0;
    // Needed because alpha is 0: the blocker must take touches although it is not seen.
    blocker->isHitTestable = true;
    // Touch and tap are separate events, so each needs its own listener that answers true.
    blocker->addEventListener(platform::EventType::Touch, [](platform::Event&) { return true; });
    blocker->addEventListener(platform::EventType::Tap, [](platform::Event&) { return true; });
    // The blocker is handed over before any sheet layer, so a caller that removes the page can
    // remove it too.
    if (handleLayer) handleLayer(blocker, "uiBackground");
  }
  // The returned group is dropped here; no mask is used.
  handler.createAllFrames(*sheet.imageSheet, sheet.info, options.targetWidth, options.targetHeight,
                          options.centerPosX, options.centerPosY, false, "", handleLayer);
}

}  // namespace tamsel::scripts::ui
