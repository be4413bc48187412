#pragma once
// Image sheets (one image file holding many frames, described by a sheet record) and the
// images and sprites that show one numbered frame of a sheet.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/display/image.hpp"

namespace platform {

// One frame in sheet units (the sheet's content-size pixels). A trimmed frame also knows
// where its rectangle lies on the untrimmed picture of sourceWidth x sourceHeight.
struct SheetFrame {
  float x = 0, y = 0, width = 0, height = 0;
  bool trimmed = false;
  float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  // The size the frame shows at: the untrimmed picture's for a trimmed frame.
  float shownWidth() const { return trimmed ? sourceWidth : width; }
  float shownHeight() const { return trimmed ? sourceHeight : height; }
};

class ImageSheet : public std::enable_shared_from_this<ImageSheet> {
 public:
  // Frames in sheet units on a sheet of contentWidth x contentHeight units; the texture may
  // have any pixel size (twice the content size for an "@2x" file).
  ImageSheet(TexturePtr texture, std::vector<SheetFrame> frames, float contentWidth, float contentHeight,
             std::string file);

  int frameCount() const { return static_cast<int>(frames_.size()); }
  // A frame by its number, counted from 1; nullptr out of range.
  const SheetFrame* frame(int number) const;
  // The frame's rectangle in texture pixels; empty out of range.
  PixelRect texturePixels(int number) const;
  const TexturePtr& texture() const { return texture_; }
  float contentWidth() const { return contentW_; }
  float contentHeight() const { return contentH_; }
  const std::string& file() const { return file_; }
  bool hasFrame(int number) const { return frame(number) != nullptr; }
  // A new image of a frame at its own size, in no group; nullptr for a frame the sheet lacks.
  std::shared_ptr<Image> newImage(int number) const;
  // The same as newImageSheet().
  static std::shared_ptr<const ImageSheet> load(Display& display, const std::string& file, Folder folder,
                                                const Json& record, std::string* error = nullptr);

 private:
  TexturePtr texture_;
  std::vector<SheetFrame> frames_;
  float contentW_, contentH_;
  std::string file_;
};

using ImageSheetPtr = std::shared_ptr<const ImageSheet>;

// The most frames a sheet of one frame size may declare.
inline constexpr int kMaxSheetFrames = 1 << 16;

// A sheet from an image file of a folder and a sheet record, either
//   {"frames": [{"x", "y", "width", "height"[, "sourceX", "sourceY", "sourceWidth",
//    "sourceHeight"]}, ...], "sheetContentWidth", "sheetContentHeight"}
// or frames of one size laid out row by row from the top-left corner:
//   {"width", "height", "numFrames"[, "sheetContentWidth", "sheetContentHeight"]}.
// Without a content size the sheet measures the image's natural size (half the pixels of an
// "@2x" file). nullptr, with the reason in `error`, for an image that cannot be loaded or a
// record that is malformed or names frames outside the sheet.
ImageSheetPtr newImageSheet(Display& display, const std::string& file, Folder folder, const Json& record,
                            std::string* error = nullptr);

// An image of one frame of a sheet, at the frame's own size in units; a trimmed frame takes
// its untrimmed size, with its picture at its place inside.
class SheetImage : public Image {
 public:
  SheetImage(ImageSheetPtr sheet, int number, std::string type = "image");
  const ImageSheetPtr& sheet() const { return sheet_; }
  int frameNumber() const { return number_; }
  // Shows another frame of the sheet at that frame's size; false (and no change) out of range.
  bool setFrame(int number);
  void describe(Json& out) const override;

 protected:
  Bounds drawBox() const override;

 private:
  ImageSheetPtr sheet_;
  int number_;
};

// An image of frame `number` (from 1), inserted into parent when given; nullptr when the sheet
// has no such frame.
std::shared_ptr<SheetImage> newSheetImage(Group* parent, const ImageSheetPtr& sheet, int number);
// The same as a sprite (type "sprite"): an image of a sheet whose frame changes with setFrame.
std::shared_ptr<SheetImage> newSprite(Group* parent, const ImageSheetPtr& sheet, int number = 1);

}  // namespace platform
