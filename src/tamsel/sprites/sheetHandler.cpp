/*
 * Joins sprite-sheet descriptions to their images and builds placed pictures from them.
 * createSheet yields the normalised description and the image sheet that the other methods take as
 * arguments. createAllFrames and createFramesWithMask differ only in how a mask is chosen: both go
 * through buildGroup, which has layOutLayers call createImageRect for each drawn layer. The
 * placement itself is computed in sheet_layout from the srcX to srcHeight fields, so a description
 * that has not been normalised cannot be placed.
 */
#include "tamsel/sprites/sheetHandler.hpp"

#include "platform/files.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/data_modules.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sprites/sheet_layout.hpp"

namespace tamsel::sprites {

using platform::Folder;

SheetHandler::SheetHandler(platform::Run& run) : run_(run) {}

Sheet SheetHandler::createSheet(const std::string& loadName, const std::string& imageFile, Folder folder,
                                bool forPuzzle) {
  Sheet out;
  out.info = run_.use<DataModules>().require(loadName);
  // Has to precede the load: getSheet below passes on the normalised frames and, for a puzzle, the
  // changed content size.
  modifySpriteData(out.info, forPuzzle);
  if (!platform::isSafeRelativePath(imageFile)) assertionFailure("Sheet image name " + imageFile + " is not a relative path");
  std::string why;
  out.imageSheet = platform::ImageSheet::load(run_.runtime().display(), imageFile, folder, getSheet(out.info), &why);
  if (!out.imageSheet) assertionFailure("Sheet " + loadName + ": " + why);
  return out;
}

std::shared_ptr<platform::Image> SheetHandler::createImageRect(const platform::ImageSheet& sheet, const Json& info,
                                                               const Json& layer, float width, float height,
                                                               float centerX, float centerY, bool useMask,
                                                               const std::string& maskFile) {
  auto& logger = run_.use<Logger>();
  logger.dump("Create image rect for layer " + platform::textOf(layer));
  // Separates two failures that both give no number: a value that is neither text nor a whole
  // number sets the flag, while a name without a frame leaves it false.
  bool invalid = false;
  auto number = layerNumber(info, layer, &invalid);
  if (!number) {
    if (invalid) logger.warning("Invalid index number");
    else logger.warning("No frame for layer " + platform::textOf(layer));
    return nullptr;
  }
  const Json* frame = frameRecord(info, *number);
  if (frame) logger.dump(*frame);
  // The record gives the position and the sheet gives the picture. Either can be missing for a
  // number, for instance one beyond the end of the frame list, so both are checked before the
  // image is touched.
  auto placement = frame ? placeFrame(*frame, width, height, centerX, centerY) : std::nullopt;
  auto image = sheet.newImage(*number);
  if (!placement || !image) {
    logger.warning("Frame " + std::to_string(*number) + " cannot be placed");
    return nullptr;
  }
  applyPlacement(*image, *number, *placement);
  if (useMask) {
    logger.dump("Creating mask", maskFile);
    // A mask that does not load costs only the masking: the image is still returned, unmasked.
    auto texture = run_.runtime().display().loadMaskTexture(maskFile, Folder::Resource);
    if (texture) {
      image->mask = std::make_shared<platform::Mask>(platform::Mask{texture, maskFile});
      image->maskX = 0;
      image->maskY = 0;
    } else {
      logger.warning("Mask image " + maskFile + " cannot be loaded");
    }
  }
  return image;
}

// An empty masks function means no masks at all. Otherwise it is asked once per drawn layer, and
// an answer of none leaves just that layer unmasked. A null image from createImageRect is skipped
// by layOutLayers, so one bad layer does not stop the rest.
platform::GroupPtr SheetHandler::buildGroup(const platform::ImageSheet& sheet, const Json& info, float width,
                                            float height, float centerX, float centerY, const MaskHandler& masks,
                                            const FrameHandler& handler) {
  auto make = [&](const std::string& name) {
    std::optional<std::string> maskFile = masks ? masks(name) : std::nullopt;
    return createImageRect(sheet, info, name, width, height, centerX, centerY, maskFile.has_value(),
                           maskFile.value_or(""));
  };
  return layOutLayers(run_.runtime().display().stage(), info, make, handler);
}

platform::GroupPtr SheetHandler::createAllFrames(const platform::ImageSheet& sheet, const Json& info, float width,
                                                 float height, float centerX, float centerY, bool useMask,
                                                 const std::string& maskFile, const FrameHandler& handler) {
  MaskHandler masks;
  // Wraps the single file as a handler that gives the same answer for every layer name.
  if (useMask) masks = [maskFile](const std::string&) { return std::optional<std::string>(maskFile); };
  return buildGroup(sheet, info, width, height, centerX, centerY, masks, handler);
}

platform::GroupPtr SheetHandler::createFramesWithMask(const platform::ImageSheet& sheet, const Json& info,
                                                      float width, float height, float centerX, float centerY,
                                                      const MaskHandler& masks, const FrameHandler& handler) {
  return buildGroup(sheet, info, width, height, centerX, centerY, masks, handler);
}

std::optional<SheetHandler::Scale> SheetHandler::getScale(const Json& info, float width, float height) const {
  const Json* frame = frameRecord(info, 1);
  // The centre is irrelevant here, as only factors and sizes are read. A 200 x 100 canvas in a 400
  // x 400 box gives factors of 2 and a fitted size of 400 x 200.
  auto placement = frame ? placeFrame(*frame, width, height, 0, 0) : std::nullopt;
  if (!placement) return std::nullopt;
  return Scale{placement->scale, placement->yFactor, placement->canvas.width, placement->canvas.height};
}

}  // namespace tamsel::sprites
