/*
 * Turns a JSON sheet record and a loaded texture into checked frame rectangles, then cuts images
 * from them. load settles the sheet's size in its own units first, because readFrames tests the
 * frames against it and the pixels-per-unit ratios come from it. newImage scales a frame by those
 * ratios, and the images it makes share the one texture.
 */
#include "platform/display/image_sheet.hpp"

#include <cmath>

namespace platform {

namespace {

// When this answers false, out may already hold a non-finite value, so read it only after true.
bool number(const Json& record, const char* key, float& out) {
  const Json* v = member(record, key);
  if (!v || !v->is_number()) return false;
  out = v->get<float>();
  return std::isfinite(out);
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool readFrames(const Json& sheet, std::vector<SheetFrame>& out, float contentW, float contentH, std::string* error) {
  const Json* frames = member(sheet, "frames");
  if (!frames || !frames->is_array()) return fail(error, "the sheet record has no frames list");
  for (size_t i = 0; i < frames->size(); ++i) {
    const Json& f = (*frames)[i];
    SheetFrame r;
    std::string which = "frame " + std::to_string(i + 1);
    if (!number(f, "x", r.x) || !number(f, "y", r.y) || !number(f, "width", r.width) || !number(f, "height", r.height))
      return fail(error, which + " lacks a numeric x, y, width or height");
    if (r.width <= 0 || r.height <= 0) return fail(error, which + " is empty");
    // Touching the far edge is allowed: in a sheet 128 units wide, x 96 with width 32 passes and x
    // 97 fails.
    if (r.x < 0 || r.y < 0 || r.x + r.width > contentW || r.y + r.height > contentH)
      return fail(error, which + " lies outside the sheet");
    out.push_back(r);
  }
  return true;
}

}  // namespace

std::shared_ptr<ImageSheet> ImageSheet::load(Display& display, const std::string& file, Folder folder,
                                             const Json& sheet, std::string* error) {
  bool hiRes = false;
  TexturePtr tex = display.loadTexture(file, folder, &hiRes);
  if (!tex || tex->width <= 0 || tex->height <= 0) {
    fail(error, "the image " + file + " cannot be loaded");
    return nullptr;
  }
  float density = hiRes ? 2.0f : 1.0f;
  float contentW = tex->width / density, contentH = tex->height / density;
  float w = 0, h = 0;
  // Unless both sizes are numeric, the units come from the texture: 512 pixels at density 2 make
  // 256 units.
  if (number(sheet, "sheetContentWidth", w) && number(sheet, "sheetContentHeight", h)) {
    if (w <= 0 || h <= 0) {
      fail(error, "the sheet of " + file + " has an empty content size");
      return nullptr;
    }
    contentW = w;
    contentH = h;
  }
  auto out = std::make_shared<ImageSheet>();
  std::string why;
  if (!readFrames(sheet, out->frames_, contentW, contentH, &why)) {
    fail(error, "the sheet of " + file + ": " + why);
    return nullptr;
  }
  out->texture_ = std::move(tex);
  out->file_ = file;
  out->pxX_ = out->texture_->width / contentW;
  out->pxY_ = out->texture_->height / contentH;
  return out;
}

std::shared_ptr<Image> ImageSheet::newImage(int number) const {
  if (!hasFrame(number)) return nullptr;
  const SheetFrame& f = frame(number);
  // Position and size are rounded apart, so together they can pass the texture's edge. At 1.5
  // pixels per unit on a 15-pixel texture, x 3 and width 7 become 5 and 11, and the width is then
  // cut to 10.
  PixelRect px{static_cast<int>(std::lround(f.x * pxX_)), static_cast<int>(std::lround(f.y * pxY_)),
               static_cast<int>(std::lround(f.width * pxX_)), static_cast<int>(std::lround(f.height * pxY_))};
  px.w = std::min(px.w, texture_->width - px.x);
  px.h = std::min(px.h, texture_->height - px.y);
  auto img = std::make_shared<Image>(texture_, f.width, f.height, px);
  img->file = file_;
  return img;
}

}  // namespace platform
