#pragma once
// Image sheets: one packed texture and the numbered frame rectangles cut from it, given in the
// sheet's own units (the sheet record's `sheetContentWidth` x `sheetContentHeight`), whatever
// the texture's pixel size (a "@2x" file, or a whole picture standing in for its canvas).
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/display/image.hpp"
#include "platform/json.hpp"

namespace platform {

// A frame rectangle in sheet units.
struct SheetFrame {
  float x = 0, y = 0, width = 0, height = 0;
};

class ImageSheet {
 public:
  // Loads the image file from the folder and reads the sheet record (`frames` with x, y,
  // width, height; `sheetContentWidth`, `sheetContentHeight`). Answers nullptr with the reason
  // in *error when the file cannot be loaded or the record is malformed (a missing or
  // non-numeric field, a frame outside the sheet).
  static std::shared_ptr<ImageSheet> load(Display& display, const std::string& file, Folder folder,
                                          const Json& sheet, std::string* error = nullptr);

  // Frames are numbered from 1.
  int numFrames() const { return static_cast<int>(frames_.size()); }
  bool hasFrame(int number) const { return number >= 1 && number <= numFrames(); }
  // The frame's rectangle; requires hasFrame(number).
  const SheetFrame& frame(int number) const { return frames_.at(static_cast<size_t>(number - 1)); }
  // A new image of the frame at the frame's own size (sheet units), anchored at its centre, at
  // (0, 0), in no group; nullptr for a frame number the sheet lacks.
  std::shared_ptr<Image> newImage(int number) const;

  const TexturePtr& texture() const { return texture_; }
  const std::string& file() const { return file_; }
  // Texture pixels per sheet unit.
  float pixelsPerUnitX() const { return pxX_; }
  float pixelsPerUnitY() const { return pxY_; }

 private:
  TexturePtr texture_;
  std::string file_;
  std::vector<SheetFrame> frames_;
  float pxX_ = 1, pxY_ = 1;
};

using ImageSheetPtr = std::shared_ptr<ImageSheet>;

}  // namespace platform
