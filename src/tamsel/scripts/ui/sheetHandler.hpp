#pragma once
// tamsel.scripts.ui.sheetHandler (`SheetHandler`): the sheet handler of the older pages. The
// same normalising, fitting and placing as tamsel.sprites.sheetHandler; images always come
// from the resource folder, createSheet also answers the shared module (which gains `frames`,
// its own unnormalised frame list, for readers that expect the frames at the top), masks are
// set on the image only, and createImageRect logs each step at DUMP level.
#include <optional>
#include <string>

#include "platform/display/sheet.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "tamsel/sprites/sheet_layout.hpp"

namespace tamsel::scripts::ui {

using platform::Json;
using sprites::FrameHandler;

struct Sheet {
  Json info;                       // normalised copy
  platform::ImageSheetPtr imageSheet;
  Json* module = nullptr;          // the shared module, alive for the whole run
};

class SheetHandler {
 public:
  explicit SheetHandler(platform::Run& run);

  // As tamsel.sprites.sheetHandler's createSheet from the resource folder; throws
  // AssertionError naming the module or image when either is missing or malformed.
  Sheet createSheet(const std::string& loadName, const std::string& imageFile, bool forPuzzle = false);
  // A new group at the top of the screen with one placed image per drawn layer, frame 1 lowest.
  platform::GroupPtr createAllFrames(const platform::ImageSheet& sheet, const Json& info, float width, float height,
                                     float centerX, float centerY, bool useMask = false,
                                     const std::string& maskFile = "", const FrameHandler& handler = {});
  // One placed image for a layer name or frame number, in no group; nullptr (with a warning)
  // for any other value, a name without a frame or a frame the sheet lacks.
  std::shared_ptr<platform::Image> createImageRect(const platform::ImageSheet& sheet, const Json& info,
                                                   const Json& layer, float width, float height, float centerX,
                                                   float centerY, bool useMask = false,
                                                   const std::string& maskFile = "");
  // Canvas width / height of frame 1 of the loaded module (source fields, else src fields);
  // none when the module lacks them. Throws AssertionError for a missing module.
  std::optional<float> getWidthToHeightRatio(const std::string& loadName);

 private:
  platform::Run& run_;
};

}  // namespace tamsel::scripts::ui
