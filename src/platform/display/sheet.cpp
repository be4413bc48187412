/*
 * Turns an image and a sheet record into a checked list of frames, and shows single frames of it
 * as images. newImageSheet() loads the texture, settles the sheet's size in units, then lets
 * readFrameList() or readUniform() collect the frames; the first problem found ends up as the
 * reason for a null result. Frames stay in sheet units, and texturePixels() converts one to
 * texture pixels when SheetImage::setFrame() selects it.
 */
#include "platform/display/sheet.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

constexpr float kSlack = 0.01f;  // sheet units; frame tables are written by hand or with rounding

// Keeps only the first reason, so later failures cannot hide the cause. fail() answers false so
// that a reader can report and give up in one statement.
struct Parse {
  std::string error;
  bool fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }
};

// A number field: absent is no value; present but not a finite number (or negative) fails.
std::optional<float> number(const Json& rec, const char* key, const std::string& where, Parse& p, bool required) {
  const Json* v = member(rec, key);
  if (!v) {
    if (required) p.fail(where + " has no \"" + key + "\"");
    return std::nullopt;
  }
  // The type test comes first so that only numbers are converted. The upper limit is checked as a
  // double, before the value is narrowed to a float that could not hold it.
  if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0 ||
      v->get<double>() > std::numeric_limits<float>::max()) {
    p.fail(where + " has a bad \"" + key + "\": " + v->dump());
    return std::nullopt;
  }
  return v->get<float>();
}

// Fills `out` before the source fields are checked, so its content counts only when the answer is
// true.
bool readFrame(const Json& rec, int n, float cw, float ch, SheetFrame& out, Parse& p) {
  std::string where = "frame " + std::to_string(n);
  if (!rec.is_object()) return p.fail(where + " is not a record");
  auto x = number(rec, "x", where, p, true), y = number(rec, "y", where, p, true);
  auto w = number(rec, "width", where, p, true), h = number(rec, "height", where, p, true);
  if (!x || !y || !w || !h) return false;
  if (*w <= 0 || *h <= 0) return p.fail(where + " is empty");
  // On a sheet 100 wide, a frame at x 90 may be 10.005 wide but not 10.02.
  if (*x + *w > cw + kSlack || *y + *h > ch + kSlack) return p.fail(where + " lies outside the sheet");
  out = SheetFrame{*x, *y, *w, *h};
  const char* src[] = {"sourceX", "sourceY", "sourceWidth", "sourceHeight"};
  // The source fields come all together or not at all: none means an untrimmed frame, four a
  // trimmed one, and one to three are an error.
  int present = 0;
  for (auto* k : src) present += member(rec, k) ? 1 : 0;
  if (present == 0) return true;
  if (present != 4) return p.fail(where + " has only part of its source fields");
  auto sx = number(rec, "sourceX", where, p, true), sy = number(rec, "sourceY", where, p, true);
  auto sw = number(rec, "sourceWidth", where, p, true), sh = number(rec, "sourceHeight", where, p, true);
  if (!sx || !sy || !sw || !sh) return false;
  if (*sx + *w > *sw + kSlack || *sy + *h > *sh + kSlack) return p.fail(where + " lies outside its source size");
  out.trimmed = true;
  out.sourceX = *sx;
  out.sourceY = *sy;
  out.sourceWidth = *sw;
  out.sourceHeight = *sh;
  return true;
}

// Stops at the first bad frame. Reasons count frames from 1, as ImageSheet::frame() does.
bool readFrameList(const Json& list, float cw, float ch, std::vector<SheetFrame>& frames, Parse& p) {
  if (!list.is_array() || list.empty()) return p.fail("the sheet's \"frames\" is not a list of frames");
  for (size_t i = 0; i < list.size(); ++i) {
    SheetFrame f;
    if (!readFrame(list[i], static_cast<int>(i) + 1, cw, ch, f, p)) return false;
    frames.push_back(f);
  }
  return true;
}

bool readUniform(const Json& rec, float cw, float ch, std::vector<SheetFrame>& frames, Parse& p) {
  auto w = number(rec, "width", "the sheet", p, true), h = number(rec, "height", "the sheet", p, true);
  auto n = number(rec, "numFrames", "the sheet", p, true);
  if (!w || !h || !n) return false;
  if (*w <= 0 || *h <= 0 || *n < 1 || *n != std::floor(*n)) return p.fail("the sheet's frame size or count is bad");
  // Checked before the conversion to int, which also keeps the row and column arithmetic small.
  if (*n > kMaxSheetFrames) return p.fail("the sheet's frame count is over " + std::to_string(kMaxSheetFrames));
  int count = static_cast<int>(*n);
  // Here the slack is a fraction of a column: 300 / 100.001 is just under 3 and would otherwise
  // lose its third column. The quotient stays a double until it is capped by the count, since a
  // tiny width could make it too large for an int.
  double fitting = std::floor(static_cast<double>(cw) / *w + kSlack);
  if (fitting < 1) return p.fail("the sheet's frames are wider than the sheet");
  // Columns beyond the frame count stay empty.
  int columns = static_cast<int>(std::min(fitting, static_cast<double>(count)));
  // Rounds up: 10 frames in 4 columns need 3 rows, and index 5 then lies in column 1 of row 1.
  int rows = (count + columns - 1) / columns;
  if (rows * *h > ch + kSlack) return p.fail("the sheet holds fewer than " + std::to_string(count) + " frames");
  for (int i = 0; i < count; ++i) frames.push_back(SheetFrame{(i % columns) * *w, (i / columns) * *h, *w, *h});
  return true;
}

}  // namespace

ImageSheet::ImageSheet(TexturePtr texture, std::vector<SheetFrame> frames, float contentWidth, float contentHeight,
                       std::string file)
    : texture_(std::move(texture)), frames_(std::move(frames)), contentW_(contentWidth), contentH_(contentHeight),
      file_(std::move(file)) {}

// The pointer leads into the sheet's own list, so it must not outlive the sheet.
const SheetFrame* ImageSheet::frame(int number) const {
  if (number < 1 || number > frameCount()) return nullptr;
  return &frames_[static_cast<size_t>(number - 1)];
}

// Rounds both edges and subtracts, so frames that touch on the sheet also touch in pixels. With
// 150 pixels for 100 units, frames at 0 and 33, each 33 wide, cover pixels 0 to 50 and 50 to 99;
// rounding the second width by itself would give 50 and overrun. The clamp takes back what the
// slack let past the edge. The content size must not be zero.
PixelRect ImageSheet::texturePixels(int number) const {
  const SheetFrame* f = frame(number);
  if (!f || !texture_) return {};
  float sx = texture_->width / contentW_, sy = texture_->height / contentH_;
  auto px = [](float v, float s, int limit) { return std::clamp(static_cast<int>(std::lround(v * s)), 0, limit); };
  int x0 = px(f->x, sx, texture_->width), x1 = px(f->x + f->width, sx, texture_->width);
  int y0 = px(f->y, sy, texture_->height), y1 = px(f->y + f->height, sy, texture_->height);
  return {x0, y0, x1 - x0, y1 - y0};
}

ImageSheetPtr newImageSheet(Display& display, const std::string& file, Folder folder, const Json& record,
                            std::string* error) {
  auto fail = [&](const std::string& why) -> ImageSheetPtr {
    if (error) *error = "image sheet " + file + ": " + why;
    return nullptr;
  };
  if (!record.is_object()) return fail("the sheet record is not a record");
  bool hiRes = false;
  TexturePtr tex = display.loadTexture(file, folder, &hiRes);
  if (!tex || tex->width <= 0 || tex->height <= 0) return fail("the image cannot be loaded");
  Parse p;
  // Without a content size, a 512 pixel wide "@2x" image measures 256 units.
  float natural = hiRes ? 2.0f : 1.0f;
  auto cw = number(record, "sheetContentWidth", "the sheet", p, false);
  auto ch = number(record, "sheetContentHeight", "the sheet", p, false);
  // An absent side and a bad one both come back without a value; only the recorded error tells
  // them apart.
  if (!p.error.empty()) return fail(p.error);
  if (cw.has_value() != ch.has_value()) return fail("the sheet gives only one side of its content size");
  float w = cw ? *cw : tex->width / natural, h = ch ? *ch : tex->height / natural;
  if (w <= 0 || h <= 0) return fail("the sheet's content size is empty");
  std::vector<SheetFrame> frames;
  const Json* list = member(record, "frames");
  // A "frames" entry decides the layout, even if the record also has the fields of a uniform
  // sheet.
  bool ok = list ? readFrameList(*list, w, h, frames, p) : readUniform(record, w, h, frames, p);
  if (!ok) return fail(p.error);
  return std::make_shared<ImageSheet>(std::move(tex), std::move(frames), w, h, file);
}

// The base is built before the members, so it reads the texture before `sheet` is moved away. The
// sheet must not be null; with a number it lacks, number_ stays 0.
SheetImage::SheetImage(ImageSheetPtr sheet, int number, std::string type)
    : Image(sheet->texture(), 0, 0, {}, std::move(type)), sheet_(std::move(sheet)), number_(0) {
  file = sheet_->file();
  setFrame(number);
}

// Looks the frame up before touching anything, so a refused number leaves the current picture and
// size in place.
bool SheetImage::setFrame(int number) {
  const SheetFrame* f = sheet_->frame(number);
  if (!f) return false;
  number_ = number;
  setTexture(sheet_->texture(), sheet_->texturePixels(number));
  width_ = f->shownWidth();
  height_ = f->shownHeight();
  return true;
}

// For a frame 20 wide at sourceX 10 of a source 40 wide, shown on a box from -40 to 40, the scale
// is 2 and the picture spans -20 to 20.
Bounds SheetImage::drawBox() const {
  Bounds b = localBounds();
  const SheetFrame* f = sheet_->frame(number_);
  if (!f || !f->trimmed) return b;
  // The picture keeps its place on the untrimmed box however the object is sized.
  float kx = b.width() / f->sourceWidth, ky = b.height() / f->sourceHeight;
  return Bounds{b.xMin + f->sourceX * kx, b.yMin + f->sourceY * ky, b.xMin + (f->sourceX + f->width) * kx,
                b.yMin + (f->sourceY + f->height) * ky};
}

void SheetImage::describe(Json& out) const {
  Image::describe(out);
  out["frame"] = number_;
}

// Checks the frame first because the constructor cannot report a number the sheet lacks.
std::shared_ptr<SheetImage> newSheetImage(Group* parent, const ImageSheetPtr& sheet, int number) {
  if (!sheet || !sheet->frame(number)) return nullptr;
  auto img = std::make_shared<SheetImage>(sheet, number);
  if (parent) parent->insert(img);
  return img;
}

std::shared_ptr<SheetImage> newSprite(Group* parent, const ImageSheetPtr& sheet, int number) {
  if (!sheet || !sheet->frame(number)) return nullptr;
  auto img = std::make_shared<SheetImage>(sheet, number, "sprite");
  if (parent) parent->insert(img);
  return img;
}

// shared_from_this() needs a sheet already held by a shared_ptr, as newImageSheet() returns it.
// The image then keeps the sheet alive.
std::shared_ptr<Image> ImageSheet::newImage(int number) const {
  return newSheetImage(nullptr, shared_from_this(), number);
}

std::shared_ptr<const ImageSheet> ImageSheet::load(Display& display, const std::string& file, Folder folder,
                                                   const Json& record, std::string* error) {
  return newImageSheet(display, file, folder, record, error);
}

}  // namespace platform
