#pragma once
// The layout maths shared by both sheet handlers: reading a sheet description (`SheetInfo`),
// normalising its frames, fitting the canvas into a box and placing each layer on it.
//
// A description: {"sheet": {"frames": [{x, y, width, height, sourceX, sourceY, sourceWidth,
// sourceHeight}, ...], "sheetContentWidth", "sheetContentHeight"}, "frameIndex": {name: number}}.
// Frames are numbered from 1 in list order; the source fields are optional (untrimmed frames).
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/json.hpp"

namespace tamsel::sprites {

using platform::Json;

// The description's `sheet` record (null when it has none).
const Json& getSheet(const Json& info);
// The frame number of a layer name from `frameIndex`; none when the name is not there or maps
// to something other than a whole number.
std::optional<int> getFrameIndex(const Json& info, const std::string& name);
// The frame record of a number (from 1); nullptr when there is none.
const Json* frameRecord(const Json& info, int number);

// Adds srcX, srcY, srcWidth, srcHeight to every frame (from the source fields, else from x, y,
// width, height) and removes the source fields. With forPuzzle, x and y become srcX and srcY
// and the sheet's content size becomes the last frame's canvas size. No `frames`: unchanged.
void modifySpriteData(Json& info, bool forPuzzle);

// The canvas of ratio width / height fitted into a box, proportions kept.
struct FittedSize {
  float width = 0, height = 0;
};
FittedSize getWidthAndHeight(float boxWidth, float boxHeight, float ratio);

// Where a normalised frame lands in a box (all in the coordinates of the box's group).
struct Placement {
  float x = 0, y = 0;                // placed centre
  float scale = 1;                   // fitted canvas width / srcWidth (also the image's scale)
  float yFactor = 1;                 // fitted canvas height / srcHeight
  float offsetX = 0, offsetY = 0;    // layer centre relative to the canvas centre, canvas units
  FittedSize canvas;                 // the fitted canvas
  float width = 0, height = 0;       // placed size
};
// None when the frame lacks numeric fields or has an empty canvas.
std::optional<Placement> placeFrame(const Json& frame, float boxWidth, float boxHeight, float centerX, float centerY);

// The layers that are drawn: (frame number, layer name) in ascending frame order. Entries whose
// value is not a whole number are left out.
std::vector<std::pair<int, std::string>> drawnLayers(const Json& info);

// The frame number a layer argument stands for: a name through getFrameIndex, a whole number
// as it is; none for anything else (the caller warns "Invalid index number").
std::optional<int> layerNumber(const Json& info, const Json& layer, bool* invalidKind = nullptr);

// Called with each placed object and its layer name, before the object joins its group.
using FrameHandler = std::function<void(const platform::ObjectPtr& object, const std::string& layer)>;

// A new group in parent holding, for each drawn layer in ascending frame order, the image that
// make answers for its name (layers it answers nullptr for are left out), each handed to the
// handler before it joins the group. Should make or the handler throw, the group is removed.
platform::GroupPtr layOutLayers(platform::Group& parent, const Json& info,
                                const std::function<std::shared_ptr<platform::Image>(const std::string&)>& make,
                                const FrameHandler& handler);

// Puts a placed image at its place and sets its puzzle-piece fields (targetX ... isCompleted,
// index, id).
void applyPlacement(platform::Image& image, int number, const Placement& p);

}  // namespace tamsel::sprites
