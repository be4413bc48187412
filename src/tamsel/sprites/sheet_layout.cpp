/*
 * Reads sheet descriptions, normalises their frames and turns them into positions on the screen.
 * modifySpriteData comes first, since placeFrame needs the src fields it writes. placeFrame then
 * fits the canvas into the box with getWidthAndHeight and scales the layer's offset from the
 * canvas centre, and applyPlacement copies the result to an image. layOutLayers walks the layers
 * from drawnLayers and leaves the making of each image to its caller. Frame numbers start at 1
 * throughout, and frameRecord alone converts them to list positions.
 */
#include "tamsel/sprites/sheet_layout.hpp"

#include <cmath>
#include <map>

namespace tamsel::sprites {

namespace {

// A static null lets getSheet return a reference even when there is no sheet; a temporary would be
// gone by the time the caller read it.
const Json& nullJson() {
  static const Json n;
  return n;
}

std::optional<float> numberAt(const Json& record, const char* key) {
  const Json* v = platform::member(record, key);
  if (!v || !v->is_number()) return std::nullopt;
  float f = v->get<float>();
  // Infinite or NaN values count as missing, so they cannot spread through the arithmetic in
  // placeFrame.
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// The first of the keys that the record holds (copied), else null.
Json firstOf(const Json& record, const char* preferred, const char* fallback) {
  // Copies the value because modifySpriteData goes on to overwrite and erase keys of the same
  // record.
  if (const Json* v = platform::member(record, preferred)) return *v;
  if (const Json* v = platform::member(record, fallback)) return *v;
  return Json();
}

}  // namespace

const Json& getSheet(const Json& info) {
  const Json* sheet = platform::member(info, "sheet");
  return sheet ? *sheet : nullJson();
}

std::optional<int> getFrameIndex(const Json& info, const std::string& name) {
  const Json* index = platform::member(info, "frameIndex");
  const Json* number = index ? platform::member(*index, name) : nullptr;
  return number ? platform::wholeNumber<int>(*number) : std::nullopt;
}

const Json* frameRecord(const Json& info, int number) {
  const Json* frames = platform::member(getSheet(info), "frames");
  // The test for number < 1 comes before the cast, which would turn a negative number into a huge
  // one. Number 1 is element 0, and a number equal to the size is the last element.
  if (!frames || !frames->is_array() || number < 1 || static_cast<size_t>(number) > frames->size()) return nullptr;
  return &(*frames)[static_cast<size_t>(number - 1)];
}

// Meant for one pass per description. A frame with x 10 and sourceX 4 gets srcX 4 and loses
// sourceX; a second pass would fall back to x and set srcX to 10.
void modifySpriteData(Json& info, bool forPuzzle) {
  if (!info.is_object() || !info.contains("sheet") || !info["sheet"].is_object()) return;
  Json& sheet = info["sheet"];
  if (!sheet.contains("frames") || !sheet["frames"].is_array()) return;
  Json& frames = sheet["frames"];
  for (Json& frame : frames) {
    if (!frame.is_object()) continue;
    Json srcX = firstOf(frame, "sourceX", "x"), srcY = firstOf(frame, "sourceY", "y");
    Json srcW = firstOf(frame, "sourceWidth", "width"), srcH = firstOf(frame, "sourceHeight", "height");
    frame["srcX"] = srcX;
    frame["srcY"] = srcY;
    frame["srcWidth"] = srcW;
    frame["srcHeight"] = srcH;
    if (forPuzzle) {
      frame["x"] = srcX;
      frame["y"] = srcY;
    }
    for (const char* key : {"sourceX", "sourceY", "sourceWidth", "sourceHeight"}) frame.erase(key);
  }
  // Reads the srcWidth and srcHeight that the loop has just written, so it must follow the loop.
  if (forPuzzle && !frames.empty() && frames.back().is_object()) {
    sheet["sheetContentWidth"] = frames.back()["srcWidth"];
    sheet["sheetContentHeight"] = frames.back()["srcHeight"];
  }
}

FittedSize getWidthAndHeight(float boxWidth, float boxHeight, float ratio) {
  // The tighter side decides. A 400 x 300 box has ratio 1.33: a canvas of ratio 2 fills the width
  // and becomes 400 x 200, one of ratio 1 fills the height and becomes 300 x 300. boxHeight and
  // ratio must not be zero.
  float boxRatio = boxWidth / boxHeight;
  if (boxRatio < ratio) return {boxWidth, boxWidth / ratio};
  if (boxRatio > ratio) return {boxHeight * ratio, boxHeight};
  return {boxWidth, boxHeight};
}

std::optional<Placement> placeFrame(const Json& frame, float boxWidth, float boxHeight, float centerX, float centerY) {
  auto srcX = numberAt(frame, "srcX"), srcY = numberAt(frame, "srcY");
  auto srcW = numberAt(frame, "srcWidth"), srcH = numberAt(frame, "srcHeight");
  auto width = numberAt(frame, "width"), height = numberAt(frame, "height");
  if (!srcX || !srcY || !srcW || !srcH || !width || !height || *srcW <= 0 || *srcH <= 0) return std::nullopt;
  // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
  if (!(boxWidth > 0) || !(boxHeight > 0)) return std::nullopt;
  Placement p;
  p.canvas = getWidthAndHeight(boxWidth, boxHeight, *srcW / *srcH);
  p.scale = p.canvas.width / *srcW;
  p.yFactor = p.canvas.height / *srcH;
  // From the layer's left edge to its centre, then relative to the canvas centre. With srcX 10,
  // width 20 and srcWidth 100 the offset is 10 + 10 - 50 = -30; at scale 2 the layer's centre
  // lands 60 to the left of centerX.
  p.offsetX = *srcX + *width / 2 - *srcW / 2;
  p.offsetY = *srcY + *height / 2 - *srcH / 2;
  p.x = centerX + p.offsetX * p.scale;
  p.y = centerY + p.offsetY * p.yFactor;
  p.width = *width * p.scale;
  p.height = *height * p.yFactor;
  return p;
}

std::vector<std::pair<int, std::string>> drawnLayers(const Json& info) {
  // The map sorts by frame number and keeps one name per number: if two names share a number, the
  // one met last is drawn.
  std::map<int, std::string> byNumber;
  if (const Json* index = platform::member(info, "frameIndex"); index && index->is_object()) {
    for (auto it = index->begin(); it != index->end(); ++it)
      if (auto n = platform::wholeNumber<int>(it.value())) byNumber[*n] = it.key();
  }
  return {byNumber.begin(), byNumber.end()};
}

std::optional<int> layerNumber(const Json& info, const Json& layer, bool* invalidKind) {
  if (invalidKind) *invalidKind = false;
  if (layer.is_string()) return getFrameIndex(info, layer.get<std::string>());
  // A number is passed on without a range check; frameRecord answers nullptr for one outside the
  // list.
  if (auto n = platform::wholeNumber<int>(layer)) return n;
  if (invalidKind) *invalidKind = true;
  return std::nullopt;
}

platform::GroupPtr layOutLayers(platform::Group& parent, const Json& info,
                                const std::function<std::shared_ptr<platform::Image>(const std::string&)>& make,
                                const FrameHandler& handler) {
  // The group joins the parent before it has any layers, which is why a failure further down has
  // to remove it.
  auto group = platform::newGroup(&parent);
  try {
    for (auto& [number, name] : drawnLayers(info)) {
      auto image = make(name);
      if (!image) continue;
      image->name = name;
      if (handler) handler(image, name);
      group->insert(image);
    }
  } catch (...) {
    // A failing layer leaves no half-built picture on the screen.
    group->removeSelf();
    throw;
  }
  return group;
}

void applyPlacement(platform::Image& image, int number, const Placement& p) {
  // The image is the frame at its own size, so its scale is placed width / own width.
  float s = image.width() > 0 ? p.width / image.width() : p.scale;
  // Both axes take the factor derived from the width, so the picture is not distorted. An image 40
  // wide that is placed 60 wide gets 1.5.
  image.xScale = s;
  image.yScale = s;
  image.x = p.x;
  image.y = p.y;
  Json& f = image.fields;
  // Keeps the intended place apart from x and y, so it is still known after the image has been
  // moved.
  f["targetX"] = p.x;
  f["targetY"] = p.y;
  f["targetScale"] = s;
  f["targetWidth"] = p.width;
  f["targetHeight"] = p.height;
  f["isTouched"] = false;
  f["isDragEnabled"] = true;
  f["isActive"] = false;
  f["isCompleted"] = false;
  f["index"] = number;
  f["id"] = number;
}

}  // namespace tamsel::sprites
