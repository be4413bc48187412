#pragma once
// tamsel.sprites.sheetHandler (`SheetHandler`): loads sprite-sheet descriptions with their
// packed images and lays the layers out in any box, the whole canvas fitted with its
// proportions kept and every layer at its place on it. No state of its own.
#include <functional>
#include <optional>
#include <string>

#include "platform/display/sheet.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "tamsel/sprites/sheet_layout.hpp"

namespace tamsel::sprites {

using platform::Json;

// Answers a mask image file for a layer name, or none for no mask.
using MaskHandler = std::function<std::optional<std::string>(const std::string& layer)>;

// A normalised copy of a description and the image sheet cut from its image.
struct Sheet {
  Json info;
  platform::ImageSheetPtr imageSheet;
};

class SheetHandler {
 public:
  explicit SheetHandler(platform::Run& run);

  // A fresh normalised copy of the description (the shared module is never changed) and the
  // image sheet of the image file in the folder. Throws AssertionError naming the module or
  // the image when either is missing or malformed; nothing is made then.
  Sheet createSheet(const std::string& loadName, const std::string& imageFile,
                    platform::Folder folder = platform::Folder::Resource, bool forPuzzle = false);
  // A new group at the top of the screen with one placed image per drawn layer, frame 1
  // lowest. Layers that cannot be placed are logged and left out.
  platform::GroupPtr createAllFrames(const platform::ImageSheet& sheet, const Json& info, float width, float height,
                                     float centerX, float centerY, bool useMask = false,
                                     const std::string& maskFile = "", const FrameHandler& handler = {});
  // As createAllFrames, each layer masked with the file the mask handler answers for its name.
  platform::GroupPtr createFramesWithMask(const platform::ImageSheet& sheet, const Json& info, float width,
                                          float height, float centerX, float centerY, const MaskHandler& masks,
                                          const FrameHandler& handler = {});
  // One placed image for a layer given by name (text) or frame number, in no group; nullptr
  // (with a warning) for any other value, a name without a frame or a frame the sheet lacks.
  std::shared_ptr<platform::Image> createImageRect(const platform::ImageSheet& sheet, const Json& info,
                                                   const Json& layer, float width, float height, float centerX,
                                                   float centerY, bool useMask = false,
                                                   const std::string& maskFile = "");

  // The factors and the fitted size of frame 1's canvas in the box; none without a frame 1.
  struct Scale {
    float xScale = 1, yScale = 1, width = 0, height = 0;
  };
  std::optional<Scale> getScale(const Json& info, float width, float height) const;

 private:
  platform::GroupPtr buildGroup(const platform::ImageSheet& sheet, const Json& info, float width, float height,
                                float centerX, float centerY, const MaskHandler& masks, const FrameHandler& handler);
  platform::Run& run_;
};

}  // namespace tamsel::sprites
