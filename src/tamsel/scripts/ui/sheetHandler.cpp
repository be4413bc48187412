/*
 * Loads a sheet description with its packed image, and turns layers into placed images.
 * createSheet prepares a private copy of the description and cuts the image by it; createAllFrames
 * then walks the layers, and createImageRect builds each one from the sheet and that same
 * description. Loading problems stop with an assertion, while a layer that cannot be built is
 * logged and answered as nullptr.
 */
#include "tamsel/scripts/ui/sheetHandler.hpp"

#include "platform/files.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/data_modules.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::scripts::ui {

using namespace tamsel::sprites;

namespace {

std::string pair(float a, float b) { return platform::textOf(Json(a)) + ", " + platform::textOf(Json(b)); }

}  // namespace

SheetHandler::SheetHandler(platform::Run& run) : run_(run) {}

Sheet SheetHandler::createSheet(const std::string& loadName, const std::string& imageFile, bool forPuzzle) {
  Sheet out;
  // A reference, not a copy: the sheet keeps a pointer to this module, and the frames are written
  // into it below.
  Json& module = run_.use<DataModules>().require(loadName);
  if (!platform::isSafeRelativePath(imageFile)) assertionFailure("Sheet image name " + imageFile + " is not a relative path");
  // Copied before modifySpriteData, so its changes stay in this sheet and do not pile up in the
  // module when the same name is loaded again.
  out.info = module;
  modifySpriteData(out.info, forPuzzle);
  std::string why;
  // The image is cut by the modified copy, so the call to modifySpriteData has to come first.
  out.imageSheet = platform::ImageSheet::load(run_.runtime().display(), imageFile, platform::Folder::Resource,
                                              getSheet(out.info), &why);
  if (!out.imageSheet) assertionFailure("Sheet " + loadName + ": " + why);
  // Lifts the frame list to the top level of the module itself, taken from its unmodified data.
  // Doing it again on a later load writes the same list.
  if (module.is_object())
    if (const Json* frames = platform::member(getSheet(module), "frames")) module["frames"] = *frames;
  out.module = &module;
  return out;
}

std::shared_ptr<platform::Image> SheetHandler::createImageRect(const platform::ImageSheet& sheet, const Json& info,
                                                               const Json& layer, float width, float height,
                                                               float centerX, float centerY, bool useMask,
                                                               const std::string& maskFile) {
  auto& logger = run_.use<Logger>();
  logger.dump("Creating puzzle piece for index " + platform::textOf(layer));
  bool invalid = false;
  // The invalid flag only picks the warning: a bad index number, or a layer that has no frame.
  auto number = layerNumber(info, layer, &invalid);
  if (!number) {
    if (invalid) logger.warning("Invalid index number");
    else logger.warning("No frame for layer " + platform::textOf(layer));
    return nullptr;
  }
  const Json* frame = frameRecord(info, *number);
  // Without a frame record there is no placement either, so one test below covers both, and frame
  // is not null once it has passed.
  auto p = frame ? placeFrame(*frame, width, height, centerX, centerY) : std::nullopt;
  auto image = sheet.newImage(*number);
  if (!p || !image) {
    logger.warning("Frame " + std::to_string(*number) + " cannot be placed");
    return nullptr;
  }
  logger.dump(*frame);
  logger.dump("frame number " + std::to_string(*number));
  logger.dump("offset " + pair(p->offsetX, p->offsetY));
  logger.dump("factors " + pair(p->scale, p->yFactor));
  logger.dump("box centre " + pair(centerX, centerY));
  logger.dump("box size " + pair(width, height));
  logger.dump("fitted canvas " + pair(p->canvas.width, p->canvas.height));
  logger.dump("placed centre " + pair(p->x, p->y));
  logger.dump("placed size " + pair(p->width, p->height));
  // Placement comes after all checks, so an image is never returned unplaced.
  applyPlacement(*image, *number, *p);
  // A mask that fails to load costs only the mask: the image is still returned, after a warning.
  if (useMask) {
    if (auto texture = run_.runtime().display().loadMaskTexture(maskFile, platform::Folder::Resource))
      image->mask = std::make_shared<platform::Mask>(platform::Mask{texture, maskFile});
    else
      logger.warning("Mask image " + maskFile + " cannot be loaded");
  }
  return image;
}

platform::GroupPtr SheetHandler::createAllFrames(const platform::ImageSheet& sheet, const Json& info, float width,
                                                 float height, float centerX, float centerY, bool useMask,
                                                 const std::string& maskFile, const FrameHandler& handler) {
  // Binds the box and mask settings, so the layout code needs to supply only a layer name.
  auto make = [&](const std::string& name) {
    return createImageRect(sheet, info, name, width, height, centerX, centerY, useMask, maskFile);
  };
  // The layers are laid out on the stage, and the handler is passed through unchanged.
  return layOutLayers(run_.runtime().display().stage(), info, make, handler);
}

// Uses the first frame's source size: 1024 x 768 gives about 1.33. It reads the description alone
// and loads no image.
std::optional<float> SheetHandler::getWidthToHeightRatio(const std::string& loadName) {
  const Json& module = run_.use<DataModules>().require(loadName);
  const Json* frame = frameRecord(module, 1);
  if (!frame) return std::nullopt;
  auto read = [&](const char* key, const char* fallback) -> std::optional<float> {
    const Json* v = platform::member(*frame, key);
    // The fallback key is tried only when the first is absent; a first key holding something other
    // than a number gives no ratio.
    if (!v) v = platform::member(*frame, fallback);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<float>();
  };
  auto w = read("sourceWidth", "srcWidth"), h = read("sourceHeight", "srcHeight");
  // A zero height is turned away here, before the division.
  if (!w || !h || *h == 0) return std::nullopt;
  return *w / *h;
}

}  // namespace tamsel::scripts::ui
